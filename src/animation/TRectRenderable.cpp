/*
 * Draws a plain or outlined rectangle around the clip's origin. Both Draw methods first ask
 * FillColor for the colour and stop if it refuses, so a hidden or faded-out frame loses its
 * outline as well as its fill. The frame paints its fill first and then the edges and corners over
 * it.
 */
#include "animation/TRectRenderable.h"

#include "Renderer/Image.h"
#include "animation/TFader.h"
#include "app/core/System.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"

namespace Kit {
namespace {

Image* LookUpImagePtr(const std::string& id) {
  return System::GetResourceManager() ? System::GetResourceManager()->GetImagePtr(id) : nullptr;
}

}  // namespace

bool TRectRenderable::FillColor(Color& out) const {
  if (!mbVisible) return false;
  // Below 5% the draw is skipped altogether, and the caller's colour stays untouched.
  if (mAlphaSource && mAlphaSource->GetAlpha() < 0.05f) return false;
  out = mOwnColor * mInheritedColor;
  if (mAlphaSource) {
    // Only alpha is scaled, and the fraction is cut off: alpha 170 with a source at 0.5 gives 85.
    out.mAlpha = static_cast<int>(static_cast<float>(out.mAlpha) * mAlphaSource->GetAlpha());
  }
  return true;
}

void TRectRenderable::Draw(Graphics* g, const KitTransform2D& world) {
  Color color;
  if (!FillColor(color)) return;
  g->SetColor(color);
  g->SetDrawMode(0);
  g->SetBlending(true);
  g->FillRectTransformed(world, mWidth, mHeight);
}

TFrameRenderable::TFrameRenderable(float width, float height, const std::string& borderImageId,
                                   const std::string& cornerImageId)
    : TRectRenderable(width, height),
      mBorderImage(LookUpImagePtr(borderImageId)),
      mCornerImage(LookUpImagePtr(cornerImageId)) {}

void TFrameRenderable::Draw(Graphics* g, const KitTransform2D& world) {
  Color color;
  if (!FillColor(color)) return;
  g->SetColor(color);
  g->SetDrawMode(0);
  g->SetImageColorFlag(false);
  g->SetBlending(true);
  g->SetLinearFilter(true);
  g->SetPixelSnap(false);
  g->SetTextureWrapMode(1);
  g->FillRectTransformed(world, mWidth, mHeight);
  // Replaces the fill colour still set on the graphics, which would otherwise tint the outline.
  g->SetColor(Color(255, 255, 255, 255) * mInheritedColor);
  // A frame whose outline images are missing shows its fill alone.
  if (mBorderImage) DrawEdges(g, world);
  if (mCornerImage) DrawCorners(g, world);
}

void TFrameRenderable::DrawEdges(Graphics* g, const KitTransform2D& world) {
  const float bw = mBorderImage->GetWidth();
  const float bh = mBorderImage->GetHeight();
  // Only the middle half of the border image is stretched. With an image 64 wide the part starts
  // at 16 and is 32 wide, so a rectangle 320 wide scales it by 10.
  const TRect<float> middle(bw / 4.0f, 0.0f, bw / 2.0f, bh);
  KitTransform2D left;
  left.Scale(mHeight / (bw / 2.0f), 1.0f);
  left.RotateDeg(90.0f);
  left.Translate(-mWidth / 2.0f, 0.0f);
  KitTransform2D right = left;
  // The half turn is about the clip's centre, so it also carries the edge to the opposite side.
  right.RotateDeg(180.0f);
  KitTransform2D top;
  top.Scale(mWidth / (bw / 2.0f), 1.0f);
  top.Translate(0.0f, -mHeight / 2.0f);
  KitTransform2D bottom = top;
  bottom.RotateDeg(180.0f);
  for (const KitTransform2D* edge : {&left, &right, &top, &bottom}) {
    g->DrawImageTransformedPart(mBorderImage, *edge * world, middle, 0.0f, 0.0f);
  }
}

void TFrameRenderable::DrawCorners(Graphics* g, const KitTransform2D& world) {
  KitTransform2D corner;
  corner.Translate(mWidth / 2.0f, -mHeight / 2.0f);
  g->DrawImageTransformed(mCornerImage, corner * world, 0.0f, 0.0f);
  // The moves add up, going from top right to bottom right, bottom left and top left, while each
  // rotation is set outright.
  corner.Translate(0.0f, mHeight);
  corner.SetRotationDeg(-90.0f);
  g->DrawImageTransformed(mCornerImage, corner * world, 0.0f, 0.0f);
  corner.Translate(-mWidth, 0.0f);
  corner.SetRotationDeg(-180.0f);
  g->DrawImageTransformed(mCornerImage, corner * world, 0.0f, 0.0f);
  corner.Translate(0.0f, -mHeight);
  corner.SetRotationDeg(-270.0f);
  g->DrawImageTransformed(mCornerImage, corner * world, 0.0f, 0.0f);
}

}  // namespace Kit
