#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/RenderTypes.h"
#include "app/core/Color.h"
#include "app/core/KitMatrix3.h"
#include "app/core/TRect.h"
#include "clip/transform/KitTransform2D.h"
#include "graphics/GraphicsState.h"

namespace Kit {

class IFont;
class Image;
class Renderer;

// The draw context every draw operation receives. The drawing operations
// apply the state and hand each finished primitive to a virtual submit
// operation; the base submits straight to the renderer, a recording context
// overrides the submits. Without a renderer every submit and every state
// push does nothing.
class Graphics {
 public:
  Graphics() = default;
  // Copies the state; the saved-state stack starts empty.
  Graphics(const Graphics& other) : mState(other.mState) {}
  Graphics& operator=(const Graphics&) = delete;
  virtual ~Graphics() = default;

  // Justification codes of text: 0 centred, 1 right-aligned, -1 left.
  virtual void SubmitText(const std::wstring& text, float x, float y, int justification,
                          const KitTransform2D* transform);
  virtual void SubmitImageTransformed(Image* image, const KitMatrix3* matrix,
                                      const DrawParams* params);
  virtual void SubmitImage(Image* image, float x, float y, const DrawParams* params);
  virtual void SubmitFillRect(const KitMatrix3* matrix, float w, float h, std::uint32_t color);
  virtual void SubmitRect(float x, float y, float w, float h, std::uint32_t color);
  virtual void SubmitLine(float x1, float y1, float x2, float y2, std::uint32_t color);
  virtual void SubmitImageInstances(Image* image, ImageInstance* records, int count);
  virtual void SubmitImageRects(Image* image, ImageRect* records, int count);
  // True: state changes go to the renderer at once.
  virtual bool IsImmediate() { return true; }

  std::unique_ptr<Graphics> Clone() const { return std::make_unique<Graphics>(*this); }

  void SetColor(const Color& color) { mState.color = color; }
  const Color& GetColor() const { return mState.color; }
  // The state colour as 0xAARRGGBB, each channel taken modulo 256.
  std::uint32_t GetPackedColor() const { return mState.color.ToInt(); }
  void SetFont(IFont* font) { mState.font = font; }
  IFont* GetFont() const { return mState.font; }
  void SetTranslation(float x, float y) {
    mState.translationX = x;
    mState.translationY = y;
  }
  void Translate(float dx, float dy) {
    mState.translationX += dx;
    mState.translationY += dy;
  }
  float GetTranslationX() const { return mState.translationX; }
  float GetTranslationY() const { return mState.translationY; }
  void SetDrawMode(int mode);
  void SetBlending(bool on) { mState.blending = on; }
  void SetImageColorFlag(bool on) { mState.imageColor = on; }
  void SetLinearFilter(bool on);
  void SetPixelSnap(bool on);
  void SetTextureWrapMode(int mode);
  void SetClipRect(float x, float y, float w, float h);
  void SetClipRect(const TRect<float>& rect) { SetClipRect(rect.x, rect.y, rect.w, rect.h); }
  void SetClipRectFrom(const TRect<float>& rect) { SetClipRect(rect); }
  const TRect<float>& GetClipRect() const { return mState.clip; }
  // Narrows the clip to the translated rectangle.
  void ClipRect(float x, float y, float w, float h);
  const GraphicsState& GetState() const { return mState; }

  void PushState() { mStack.push_back(mState); }
  // Restores the newest saved state and, when immediate, sends it back to
  // the renderer; an empty stack changes nothing.
  void PopState();

  void DrawImage(Image* image, float x, float y);
  void DrawImageScaled(Image* image, float x, float y, float w, float h);
  void DrawImageTransformed(Image* image, const KitTransform2D& transform, float x, float y);
  void DrawImageTransformedPart(Image* image, const KitTransform2D& transform,
                                const TRect<float>& source, float x, float y);
  // Translates the caller's records in place before submitting them.
  void DrawImageRects(Image* image, ImageRect* records, int count);
  void DrawImageInstances(Image* image, ImageInstance* records, int count);
  void FillRect(float x, float y, float w, float h);
  void FillRectTransformed(const KitTransform2D& transform, float w, float h);
  void DrawRect(float x, float y, float w, float h);
  void DrawLine(float x1, float y1, float x2, float y2);
  // Line i of the wrapped text is submitted at (x, y + i x line spacing).
  void WriteWordWrapped(const std::wstring& text, float x, float y, float wrapWidth,
                        int justification, const KitTransform2D* transform);

 protected:
  // The one renderer, or null.
  static std::shared_ptr<Renderer> CurrentRenderer();

  GraphicsState mState;

 private:
  // The renderer when state changes must reach it now, else null.
  std::shared_ptr<Renderer> ImmediateRenderer();
  DrawParams ImageParams(std::uint32_t flags) const;
  KitMatrix3 MatrixAt(const KitTransform2D& transform, float x, float y) const;

  std::vector<GraphicsState> mStack;
};

// The lines a text breaks into at wrapWidth, measured with font.
std::vector<std::wstring> SplitWordWrapped(IFont& font, const std::wstring& text, float wrapWidth);
// 0 without a font.
float GetWordWrappedHeight(IFont* font, const std::wstring& text, float wrapWidth);

}  // namespace Kit
