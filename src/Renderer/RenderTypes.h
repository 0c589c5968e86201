#pragma once

#include <cstdint>
#include <vector>

#include "app/core/FQuad.h"
#include "app/core/KitMatrix3.h"

namespace Kit {

// Codes of the value tables every backend translates into device constants.

// Source and destination factors of SetBlendFunc; codes of Count and above
// make the call do nothing.
namespace BlendFactor {
enum : int {
  Zero = 0,
  One = 1,
  SrcColor = 2,
  InvSrcColor = 3,
  SrcAlpha = 4,
  InvSrcAlpha = 5,
  DestAlpha = 6,
  InvDestAlpha = 7,
  DestColor = 8,
  InvDestColor = 9,
  BlendColor = 10,
  InvBlendColor = 11,
  Count = 12,
};
inline bool IsValid(int code) { return code >= 0 && code < Count; }
}  // namespace BlendFactor

namespace AlphaCompare {
enum : int {
  Never = 0,
  Less = 1,
  Equal = 2,
  LessEqual = 3,
  Greater = 4,
  NotEqual = 5,
  GreaterEqual = 6,
  Always = 7
};
}

// 0 and 1 both pick the nearest texel.
namespace TextureFilter {
enum : int { Point = 0, Nearest = 1, Linear = 2 };
}

namespace AddressMode {
enum : int { Wrap = 0, Clamp = 1 };
}

// The first input of a stage is the running result of the stages before it,
// the second the stage's texture.
namespace StageOp {
enum : int { Modulate = 0, Add = 1, Subtract = 2, SelectFirst = 3, SelectSecond = 4 };
}

namespace FillMode {
enum : int { Points = 0, Wireframe = 1, Solid = 2 };
}

namespace TextureFormat {
enum : int { Raw = 0, DXT1 = 2, DXT3 = 4, DXT5 = 6 };
}

namespace RendererKind {
enum : int { Null = -1, Direct3D = 0, OpenGL = 1 };
}

// Draw modes kept by Graphics. Besides these two, a value 0xFFssdd00 is a
// custom mode carrying the source (ss) and destination (dd) factor codes;
// every other value means normal.
namespace DrawMode {
enum : int { Normal = 0, Additive = 1 };

// The blend factors a draw mode selects.
inline void Decode(int mode, int& src, int& dst) {
  const auto bits = static_cast<std::uint32_t>(mode);
  if ((bits & 0xFF0000FFu) == 0xFF000000u) {
    src = static_cast<int>((bits >> 16) & 0xFFu);
    dst = static_cast<int>((bits >> 8) & 0xFFu);
  } else if (mode == Additive) {
    src = BlendFactor::SrcAlpha;
    dst = BlendFactor::One;
  } else {
    src = BlendFactor::SrcAlpha;
    dst = BlendFactor::InvSrcAlpha;
  }
}

inline int MakeCustom(int src, int dst) {
  return static_cast<int>(0xFF000000u | (static_cast<std::uint32_t>(src & 0xFF) << 16) |
                          (static_cast<std::uint32_t>(dst & 0xFF) << 8));
}
}  // namespace DrawMode

// Optional parameters of an image draw; a field counts only with its flag.
struct DrawParams {
  enum : std::uint32_t {
    kWidth = 0x01,
    kHeight = 0x02,
    kColor = 0x04,
    kSourcePixels = 0x08,     // source rectangle in pixels of the image
    kSourceTexCoords = 0x10,  // source rectangle in texture coordinates
    kBlend = 0x20,
  };

  std::uint32_t flags = 0;
  float width = 0.0f;
  float height = 0.0f;
  std::uint32_t color = 0xFFFFFFFFu;
  float srcX = 0.0f;
  float srcY = 0.0f;
  float srcW = 0.0f;
  float srcH = 0.0f;
  bool blend = true;
};

// What an image draw comes to once its DrawParams are applied.
struct ResolvedDraw {
  float width = 0.0f;
  float height = 0.0f;
  std::uint32_t color = 0xFFFFFFFFu;
  FQuad corners;
  bool blend = true;
};

// Applies params (may be null) to an image of imageW by imageH whose texture
// coordinates are imageCorners. A pixel source rectangle wins over a
// texture-coordinate one, and is carried through the image's corners so
// that it also works inside atlas regions and rotated regions.
ResolvedDraw ResolveDrawParams(float imageW, float imageH, const FQuad& imageCorners,
                               const DrawParams* params);

// One end of a line.
struct LineVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  std::uint32_t color = 0;         // ARGB, read by the Direct3D backends
  std::uint32_t colorSwapped = 0;  // ABGR, read by the OpenGL backend
};

// One corner of a textured triangle; the graphics API reads it with a stride
// of seven 32-bit values.
struct RenderVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  std::uint32_t color = 0;  // ARGB
  float u = 0.0f;
  float v = 0.0f;
  std::uint32_t colorSwapped = 0;  // ABGR
};

// One axis-aligned quad of a batched image draw: the destination in pixels,
// the source in the 0..1 space of the image, and the colour.
struct ImageRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float srcX = 0.0f;
  float srcY = 0.0f;
  float srcW = 0.0f;
  float srcH = 0.0f;
  std::uint32_t color = 0xFFFFFFFFu;
};

// One transformed quad of a batched image draw; the quad spans -width/2 to
// width/2 and -height/2 to height/2 about the transform's origin.
struct ImageInstance {
  KitMatrix3 transform;
  float width = 0.0f;
  float height = 0.0f;
  float srcX = 0.0f;
  float srcY = 0.0f;
  float srcW = 0.0f;
  float srcH = 0.0f;
  std::uint32_t color = 0xFFFFFFFFu;
};

static_assert(sizeof(LineVertex) == 20);
static_assert(sizeof(RenderVertex) == 28);
static_assert(sizeof(ImageRect) == 36);
static_assert(sizeof(ImageInstance) == 64);

}  // namespace Kit

// The names the animation and GUI-recording code uses for instance records.
using QuadVertex = Kit::ImageInstance;

class QuadVertexList : public std::vector<Kit::ImageInstance> {
 public:
  // Added records are default-constructed (identity, zero source).
  void Resize(std::size_t n) { resize(n); }
};
