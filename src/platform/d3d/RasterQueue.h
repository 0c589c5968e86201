#pragma once
// The software device records every clear and primitive of a scene here, in
// screen space, and draws them later in horizontal bands on several threads.
// Each band walks the whole list in order, so the result is the same as
// drawing one primitive after another.

#include <cstdint>
#include <memory>
#include <vector>

namespace Kit {

class Direct3DSurface9;

struct RasterSampler {
  const uint32_t* texels = nullptr;  // null: the stage has no texture (reads as white)
  int width = 1;
  int height = 1;
  bool linear = false;
  bool wrapU = false;
  bool wrapV = false;
  bool opaque = false;  // every texel's alpha is 255
  // Every texel is uniformTexel: any filter at any place samples it.
  bool uniform = false;
  uint32_t uniformTexel = 0;
  // The surface the texels belong to, for when they last changed (never
  // read through here otherwise).
  const Direct3DSurface9* surface = nullptr;
};

struct RasterStage {
  uint32_t colorOp, colorArg1, colorArg2;
  uint32_t alphaOp, alphaArg1, alphaArg2;
};

// Everything a pixel needs to know of the device state, snapshotted when a
// primitive is recorded.
struct RasterState {
  int stageCount = 0;  // stages before the first disabled one
  RasterStage stages[8];
  RasterSampler samplers[8];
  bool blend = false;
  uint32_t srcBlend = 0, destBlend = 0;
  uint32_t blendFactor = 0;
  bool alphaTest = false;
  uint32_t alphaFunc = 0;
  uint32_t alphaRef = 0;
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // viewport, exclusive end
};

// Attributes carried across a primitive: u, v, then blue, green, red, alpha
// (0..255).
constexpr int kRasterAttributes = 6;

struct RasterVertex {
  float x, y;
  float attr[kRasterAttributes];
};

struct RasterPrim {
  enum Kind : uint8_t { Clear, Triangle, Rect, Line, Point };
  Kind kind;
  bool flatColor;  // colour attributes are the same everywhere
  uint32_t state;
  uint32_t clearColor;
  float minY, maxY;  // rows touched, for band rejection
  RasterVertex v[3];
  // attr(x, y) = plane[k][0] + plane[k][1] * x + plane[k][2] * y
  float plane[kRasterAttributes][3];
  int rect[4];  // clear rectangle: x0, y0, x1, y1 (exclusive)
  // Rows of a clear that a later primitive overwrites across the whole
  // rectangle: the clear leaves them alone. Empty when equal.
  int overwrittenY0, overwrittenY1;
};

struct RasterTarget {
  uint32_t* pixels = nullptr;
  int pitchWords = 0;
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // X8R8G8B8 reads destination alpha as 1
  // The surface drawn into, whose history lets bands drawn from the same
  // primitives again be recognised (none: every band is drawn).
  Direct3DSurface9* surface = nullptr;
};

// Pixels of a rectangle, exclusive ends.
struct RasterArea {
  int x0, y0, x1, y1;
};

// Per band of a scene about to be drawn: whether it is drawn. A band left
// undrawn holds its pixels already, and its rows keep their change stamps.
struct BandPlan {
  std::vector<uint8_t> draw;
  int drawn = 0;
  bool planned = false;  // against the history; else every band is drawn
};

class RasterQueue {
 public:
  std::vector<RasterState> states;
  std::vector<RasterPrim> prims;
  std::vector<std::shared_ptr<Direct3DSurface9>> keepAlive;
  RasterTarget target;
  // How many pixels (of EstimatedPixels) make each thread that draws them
  // worth waking; at least kMinPixelsPerThread.
  double pixelsPerThread = kMinPixelsPerThread;
  // Waking a thread costs about as much as drawing some tens of thousands
  // of pixels: each thread gets a share worth several times that, so a
  // small scene wakes few.
  static constexpr double kMinPixelsPerThread = 262144.0;

  bool Empty() const { return prims.empty(); }
  void Clear();
  // Marks the rows of each clear that a later clear or opaque rectangle
  // writes over whole (Execute does this first).
  void SkipOverwrittenClears();
  // Draws every recorded primitive into the target and empties the queue.
  void Execute();
  // Draws the rows y0..y1-1 of every primitive (one band).
  void ExecuteBand(int y0, int y1) const;
  // Bands of a target of the given height, each drawn by one job.
  static int BandCount(int height);
  // Against the target's history (RasterHistory.h): which of the bands
  // (BandCount of them, bandHeight rows each) must be drawn. Execute does
  // this and keeps the scene as the new history.
  void PlanBands(int bands, int bandHeight, BandPlan& plan);
  // How many bands the last Execute drew, for tests.
  int BandsDrawn() const { return mBandsDrawn; }
  // The pixels a primitive writes whatever lies beneath them (a clear, or a
  // rectangle that replaces the target and does not read it), as drawing
  // covers them; false for any other.
  bool Overwrites(const RasterPrim& p, RasterArea& a) const;
  // Whether the rows y0..y1-1 of one band draw anything of p.
  bool Touches(const RasterPrim& p, int y0, int y1) const;
  // About how many pixels the recorded primitives cover (their bounding
  // boxes'), to choose how many threads draw them.
  double EstimatedPixels() const;

 private:
  void RememberBands(int bands, int bandHeight, const BandPlan& plan);
  void DrawPrim(const RasterPrim& p, int y0, int y1) const;
  // Draws one of the planned bands (all primitives when not planned).
  void DrawBand(int band, int y0, int y1) const;

  // The primitives touching each band, in order: band b's are
  // mBandPrims[mBandStart[b] .. mBandStart[b + 1]).
  std::vector<int> mBandStart, mBandPrims;
  // Per primitive while planning: what it overwrites, and whether it is the
  // same as the history's at its index (-1 not yet known).
  std::vector<RasterArea> mAreas;
  std::vector<uint8_t> mOverwrites;
  std::vector<int8_t> mSameAsBefore;
  BandPlan mPlan;
  int mBandsDrawn = 0;
};

// Sets up the attribute planes of a triangle from its three vertices.
void ComputePlanes(RasterPrim& prim);

}  // namespace Kit
