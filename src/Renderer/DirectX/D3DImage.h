#pragma once

#include "Renderer/Image.h"

#include <memory>

namespace Kit {

class RendererCommon;

// The image base shared by the Direct3D backends: it holds the texture.
// The renderer keeps a render-target image by a weak pointer, so an image
// freed while set is simply no longer drawn into.
class D3DImage : public Image, public std::enable_shared_from_this<D3DImage> {
 public:
  void Reset() override;
  bool Bind(int stage) override;
  std::shared_ptr<ImageTexture> CreateTexture(int w, int h) override;
  std::shared_ptr<ImageTexture> GetTexture() override;
  bool SetTexture(std::shared_ptr<ImageTexture> texture) override;
  bool IsLoaded() override { return mLoaded; }
  bool HoldsTexture() override { return mTexture != nullptr; }
  int EchoArgument(int value) override { return value; }

  std::shared_ptr<ImageTexture> NewTexture();
  // Counts the texture's bytes in the renderer's statistics once a frame.
  bool CountTextureUse(RendererCommon& renderer);

 protected:
  std::shared_ptr<ImageTexture> mTexture;
};

}  // namespace Kit
