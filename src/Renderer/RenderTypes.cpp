/*
 * Starts from the image's own size and corners and lets each flagged field replace its default.
 */
#include "Renderer/RenderTypes.h"

namespace Kit {

ResolvedDraw ResolveDrawParams(float imageW, float imageH, const FQuad& imageCorners,
                               const DrawParams* params) {
  ResolvedDraw out;
  out.width = imageW;
  out.height = imageH;
  out.corners = imageCorners;
  if (!params) return out;

  const std::uint32_t flags = params->flags;
  if (flags & DrawParams::kSourcePixels) {
    // Pixels become fractions of the image, so srcX 16 in a 64 wide image gives 0.25. The image
    // size must not be zero here.
    const FQuad unit(params->srcX / imageW, params->srcY / imageH, params->srcW / imageW,
                     params->srcH / imageH);
    out.corners = imageCorners.MapInto(unit);
  } else if (flags & DrawParams::kSourceTexCoords) {
    // Replaces the image's corners outright, without mapping through them.
    out.corners = FQuad(params->srcX, params->srcY, params->srcW, params->srcH);
  }
  if (flags & DrawParams::kWidth) out.width = params->width;
  if (flags & DrawParams::kHeight) out.height = params->height;
  if (flags & DrawParams::kColor) out.color = params->color;
  if (flags & DrawParams::kBlend) out.blend = params->blend;
  return out;
}

}  // namespace Kit
