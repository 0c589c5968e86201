#pragma once

// What a frame drew for a clip, read back from the frame's draw records
// and the pictures' own pixels: the box and the middle of its opaque
// pixels on the screen, and how much of it stands apart from what was
// drawn behind it. The clickable things of the hotel are held against it.
#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "graphics/GuiGraphics.h"
#include "Renderer/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DrawnArea {

// How far outside its picture a press may still be taken: a sixth of the
// picture's size that way, and at least 10 pixels. A character is taken
// by the box of its cel, which holds a little room around the figure.
inline int Margin(int extent) { return std::max(10, extent / 6); }

// A picture's pixels as a frame draws them, by its logical coordinates.
class Pixels {
 public:
  explicit Pixels(Kit::Image* image) {
    if (!image || !image->GetTextureSize(mColumns, mRows) || mColumns <= 0 || mRows <= 0) return;
    mBits.resize(static_cast<std::size_t>(mColumns) * mRows);
    if (!image->GetBits(mBits.data(), static_cast<int>(mBits.size() * 4))) mBits.clear();
    mWidth = image->GetWidth();
    mHeight = image->GetHeight();
  }
  bool Empty() const { return mBits.empty(); }
  float Width() const { return mWidth; }
  float Height() const { return mHeight; }
  // ARGB at a logical point; 0 (transparent) outside the picture.
  std::uint32_t At(int x, int y) const {
    if (mBits.empty() || x < 0 || y < 0 || x >= static_cast<int>(mWidth) ||
        y >= static_cast<int>(mHeight))
      return 0;
    const int column = static_cast<int>(static_cast<float>(x) / mWidth * mColumns);
    const int row = static_cast<int>(static_cast<float>(y) / mHeight * mRows);
    return mBits[static_cast<std::size_t>(row) * mColumns + column];
  }

 private:
  std::vector<std::uint32_t> mBits;
  int mColumns = 0, mRows = 0;
  float mWidth = 0.0f, mHeight = 0.0f;
};

inline bool Opaque(std::uint32_t argb) { return (argb >> 24) > 128; }
inline int Luminance(std::uint32_t argb) {
  return static_cast<int>(0.299 * ((argb >> 16) & 0xff) + 0.587 * ((argb >> 8) & 0xff) +
                          0.114 * (argb & 0xff));
}

// Where a draw record put its picture: the top-left corner on the screen
// and the part of the picture drawn (a sheet of cels draws one cel).
struct Placement {
  int x0 = 0, y0 = 0, sx = 0, sy = 0, w = 0, h = 0;
};
inline bool DrawsPicture(const Kit::GuiDrawRecord& record) {
  return record.mImage && (record.mKind == Kit::GuiDrawRecord::kImage ||
                           record.mKind == Kit::GuiDrawRecord::kImageMatrix);
}
inline Placement PlacementOf(const Kit::GuiDrawRecord& record, const Pixels& pixels) {
  const Kit::DrawParams& params = record.mParams;
  const bool cel = (params.flags & Kit::DrawParams::kSourcePixels) != 0;
  Placement at;
  at.sx = cel ? static_cast<int>(params.srcX) : 0;
  at.sy = cel ? static_cast<int>(params.srcY) : 0;
  at.w = cel ? static_cast<int>(params.srcW) : static_cast<int>(pixels.Width());
  at.h = cel ? static_cast<int>(params.srcH) : static_cast<int>(pixels.Height());
  if (record.mKind == Kit::GuiDrawRecord::kImage) {
    at.x0 = static_cast<int>(record.mX);
    at.y0 = static_cast<int>(record.mY);
    return at;
  }
  // A drawing through a matrix is centred on its translation.
  const Kit::KitVector2 centre = record.mMatrix.GetTranslation();
  at.x0 = static_cast<int>(centre.x) - at.w / 2;
  at.y0 = static_cast<int>(centre.y) - at.h / 2;
  return at;
}

struct Box {
  bool drawn = false;
  int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
  int cx = 0, cy = 0;
  long sumX = 0, sumY = 0, count = 0;
  // Opaque pixels whose brightness is far from what was drawn behind them.
  long standOut = 0;
};

class Frame {
 public:
  explicit Frame(const Kit::GuiGraphics& graphics) : mRecords(graphics.GetRecords()) {}

  // Every shown picture of the clip's tree, where the frame drew it.
  Box Drawn(const std::shared_ptr<Kit::ClipBase>& clip) {
    Box box;
    Add(clip, box);
    if (box.count == 0) return box;
    box.drawn = true;
    box.cx = static_cast<int>(box.sumX / box.count);
    box.cy = static_cast<int>(box.sumY / box.count);
    return box;
  }

 private:
  const Pixels& PixelsOf(Kit::Image* image) {
    auto found = mPixels.find(image);
    if (found == mPixels.end()) found = mPixels.emplace(image, Pixels(image)).first;
    return found->second;
  }
  void Add(const std::shared_ptr<Kit::ClipBase>& clip, Box& box) {
    if (!clip || !clip->IsVisible()) return;
    AddPicture(clip, box);
    for (int i = 0; i < clip->GetChildCount(); ++i) Add(clip->GetChild(i), box);
  }
  // A picture several clips share (the doors) is told apart by where it
  // was drawn: the drawing nearest the clip is the clip's.
  void AddPicture(const std::shared_ptr<Kit::ClipBase>& clip, Box& box) {
    const auto content = std::dynamic_pointer_cast<Kit::TImageExRenderable>(clip->GetContent());
    Kit::Image* picture = content ? content->GetImage() : nullptr;
    if (!picture) return;
    const Kit::KitVector2 at = clip->GetWorldPosition();
    std::size_t turn = mRecords.size();
    float best = 0.0f;
    for (std::size_t i = 0; i < mRecords.size(); ++i) {
      if (mRecords[i].mImage != picture || !DrawsPicture(mRecords[i])) continue;
      const Kit::KitVector2 drawn = mRecords[i].mMatrix.GetTranslation();
      const float distance = std::hypot(drawn.x - at.x, drawn.y - at.y);
      if (turn == mRecords.size() || distance < best) {
        turn = i;
        best = distance;
      }
    }
    const Pixels& pixels = PixelsOf(picture);
    if (turn == mRecords.size() || pixels.Empty()) return;
    const Placement place = PlacementOf(mRecords[turn], pixels);
    for (int y = 0; y < place.h; ++y)
      for (int x = 0; x < place.w; ++x) {
        const std::uint32_t colour = pixels.At(place.sx + x, place.sy + y);
        if (!Opaque(colour)) continue;
        const int sx = place.x0 + x;
        const int sy = place.y0 + y;
        box.left = std::min(box.left, sx);
        box.right = std::max(box.right, sx);
        box.top = std::min(box.top, sy);
        box.bottom = std::max(box.bottom, sy);
        box.sumX += sx;
        box.sumY += sy;
        ++box.count;
        if (std::abs(Luminance(colour) - Luminance(Behind(turn, sx, sy))) >= kStandOut)
          ++box.standOut;
      }
  }
  // The opaque pixel the last picture drawn before that turn put at the
  // point; black where nothing was.
  std::uint32_t Behind(std::size_t turn, int x, int y) {
    for (std::size_t i = turn; i-- > 0;) {
      Kit::Image* image = mRecords[i].mImage;
      if (!DrawsPicture(mRecords[i])) continue;
      const Pixels& pixels = PixelsOf(image);
      if (pixels.Empty()) continue;
      const Placement place = PlacementOf(mRecords[i], pixels);
      if (x < place.x0 || y < place.y0 || x >= place.x0 + place.w || y >= place.y0 + place.h)
        continue;
      const std::uint32_t colour = pixels.At(place.sx + x - place.x0, place.sy + y - place.y0);
      if (Opaque(colour)) return colour;
    }
    return 0xff000000u;
  }

  // A brightness step of a sixth of the scale is one the eye picks out.
  static constexpr int kStandOut = 42;
  const std::vector<Kit::GuiDrawRecord>& mRecords;
  std::map<Kit::Image*, Pixels> mPixels;
};

// A press at the middle of what is drawn is taken; one clearly outside it
// on any side is not.
enum Side : unsigned { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8, kAll = 15 };
inline void ExpectClickableAsDrawn(const std::string& what, const Box& box,
                                   const std::function<bool(int, int)>& hit,
                                   unsigned sides = kAll) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(box.drawn) << "its picture is drawn";
  // How far the area reaches from the middle along its two lines, for the
  // log.
  int top = box.cy, bottom = box.cy, left = box.cx, right = box.cx;
  while (top > 0 && hit(box.cx, top - 1)) --top;
  while (bottom < 2000 && hit(box.cx, bottom + 1)) ++bottom;
  while (left > 0 && hit(left - 1, box.cy)) --left;
  while (right < 2000 && hit(right + 1, box.cy)) ++right;
  const int share = static_cast<int>(100 * box.standOut / box.count);
  std::printf("%-18s drawn %4d..%4d x %4d..%4d, taken %4d..%4d x %4d..%4d, %3d%% stands out\n",
              what.c_str(), box.left, box.right, box.top, box.bottom, left, right, top, bottom,
              share);
  EXPECT_TRUE(hit(box.cx, box.cy)) << "a press at " << box.cx << "," << box.cy;
  const int across = Margin(box.right - box.left + 1);
  const int down = Margin(box.bottom - box.top + 1);
  if (sides & kLeft) {
    EXPECT_FALSE(hit(box.left - across, box.cy)) << across << " px left of " << box.left;
  }
  if (sides & kRight) {
    EXPECT_FALSE(hit(box.right + across, box.cy)) << across << " px right of " << box.right;
  }
  if (sides & kAbove) {
    EXPECT_FALSE(hit(box.cx, box.top - down)) << down << " px above " << box.top;
  }
  if (sides & kBelow) {
    EXPECT_FALSE(hit(box.cx, box.bottom + down)) << down << " px below " << box.bottom;
  }
}

// A quarter of the picture's pixels differ from what is behind them by a
// brightness step the eye picks out. The building's own doors and fixtures
// are told apart by their colours and frames instead.
inline void ExpectStandsOut(const std::string& what, const Box& box) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(box.drawn) << "its picture is drawn";
  EXPECT_GE(100 * box.standOut / box.count, 25) << "the picture stands out against the building";
}

}  // namespace DrawnArea
