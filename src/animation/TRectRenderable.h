#pragma once

#include <memory>
#include <string>

#include "app/core/Color.h"
#include "clip/transform/TClipContent.h"

namespace Kit {

class Image;
class TFader;

// A filled rectangle centred on its clip, black at alpha 170 by default.
class TRectRenderable : public TRenderable {
 public:
  TRectRenderable() = default;
  TRectRenderable(float width, float height) : mWidth(width), mHeight(height) {}

  TClipContent* Clone() override { return new TRectRenderable(*this); }
  void Draw(Graphics* g, const KitTransform2D& world) override;
  void SetInheritedColor(const Color& color) override { mInheritedColor = color; }

  void SetColor(const Color& color) { mOwnColor = color; }
  void SetVisible(bool visible) { mbVisible = visible; }
  void SetAlphaSource(std::shared_ptr<TFader> source) { mAlphaSource = std::move(source); }
  const Color& GetColor() const { return mOwnColor; }
  float GetWidth() const { return mWidth; }
  float GetHeight() const { return mHeight; }

 protected:
  // The fill colour of this draw; false when nothing is drawn.
  bool FillColor(Color& out) const;

  Color mOwnColor{0xAA000000u};
  Color mInheritedColor{255, 255, 255, 255};
  std::shared_ptr<TFader> mAlphaSource;
  bool mbVisible = true;
  float mWidth = 1.0f;
  float mHeight = 1.0f;
};

// A filled rectangle outlined by a border image stretched along its edges
// and a corner image, authored for the top-right corner, at each corner.
// The outline carries the inherited colour only.
class TFrameRenderable : public TRectRenderable {
 public:
  TFrameRenderable(float width, float height, const std::string& borderImageId,
                   const std::string& cornerImageId);

  TClipContent* Clone() override { return new TFrameRenderable(*this); }
  void Draw(Graphics* g, const KitTransform2D& world) override;

  Image* GetBorderImage() const { return mBorderImage; }
  Image* GetCornerImage() const { return mCornerImage; }

 private:
  void DrawEdges(Graphics* g, const KitTransform2D& world);
  void DrawCorners(Graphics* g, const KitTransform2D& world);

  // Owned by the resource manager.
  Image* mBorderImage = nullptr;
  Image* mCornerImage = nullptr;
};

}  // namespace Kit
