#pragma once

#include "Renderer/DirectX/D3DImage.h"

namespace Kit {

class D3D9Texture;

// An image drawn from a Direct3D 9 texture; it can also be a render target.
class D3D9Image : public D3DImage {
 public:
  bool LoadFromFiles(const std::string& colorPath, const std::string& alphaPath) override;
  bool Create(int w, int h, int unused) override;
  bool CreateFromPixels(int w, int h, const std::uint32_t* pixels) override;
  bool ReadPixels(int x, int y, int w, int h, std::uint32_t* out) override;
  bool BeginRenderTarget();
  bool EndRenderTarget();

 private:
  D3D9Texture* Texture() const;
  // Records the loaded size and source once the pixels are in the texture.
  void FinishLoad(int w, int h, const std::string& colorPath, const std::string& alphaPath);
};

}  // namespace Kit
