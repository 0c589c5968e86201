#pragma once

#include "Renderer/Image.h"

#include <memory>

namespace Kit {

class GlTexture;

// An image drawn from a GL texture; it can also be a render target, which
// it reads upside down because framebuffers store the bottom row first.
class GlImage : public Image {
 public:
  // Images reach the texture units through the renderer's BindMaterial.
  bool Bind(int) override { return false; }
  void Reset() override;
  std::shared_ptr<ImageTexture> CreateTexture(int w, int h) override;
  std::shared_ptr<ImageTexture> GetTexture() override;
  bool SetTexture(std::shared_ptr<ImageTexture> texture) override;
  bool IsLoaded() override { return mLoaded; }
  bool HoldsTexture() override { return mTexture != nullptr; }
  bool LoadFromFiles(const std::string& colorPath, const std::string& alphaPath) override;
  bool Create(int w, int h, int unused) override;
  // pixels are 0xAARRGGBB words, as everywhere above the renderer.
  bool CreateFromPixels(int w, int h, const std::uint32_t* pixels) override;
  bool ReadPixels(int x, int y, int w, int h, std::uint32_t* out) override;
  int EchoArgument(int value) override { return value; }

  std::shared_ptr<GlTexture> NewTexture();
  const std::shared_ptr<GlTexture>& GetGlTexture() const { return mTexture; }
  void BeginRenderTarget();
  void EndRenderTarget();
  void SetSelf(const std::weak_ptr<Image>& self) { mSelf = self; }
  const std::weak_ptr<Image>& GetSelf() const { return mSelf; }

 private:
  std::shared_ptr<GlTexture> mTexture;
  std::weak_ptr<Image> mSelf;
};

}  // namespace Kit
