#pragma once

#include "Renderer/DirectX/D3D9Renderer.h"

namespace Kit {

// The Direct3D 8 backend. It is the Direct3D 9 backend on the Direct3D 8
// calls: the vertex layout sent as the vertex shader, filters and
// addressing as texture-stage states, the presentation interval that only
// full screen has, no constant blend colour, the render target and depth
// surface changed in one call, and every stage re-sent on restore.
class D3D8Renderer : public D3D9Renderer {
 public:
  D3D8Renderer();

  bool Init(OsData* data, int w, int h) override;
  void RestoreDeviceState() override;
  void SetVSync(bool on) override;
  // Direct3D 8 has no constant blend colour; the stored value stays 0.
  void SetBlendColor(std::uint32_t) override {}
  void SetBlendFunc(int src, int dst) override;
  std::shared_ptr<Image> CreateImage() override;
  std::shared_ptr<Combiner> CreateCombiner() override;
  std::shared_ptr<ImageTexture> CreateTexture() override;
  HRESULT SetTargetSurfaces(const std::shared_ptr<Direct3DSurface9>& target,
                            const std::shared_ptr<Direct3DSurface9>& depth) override;

 protected:
  void ResetStateCache() override;
  void PrepareWindowedRetry(D3DPRESENT_PARAMETERS& params) const override;
  void SendVertexFormat(std::uint32_t fvf) override { mDevice->SetVertexShader(fvf); }
  void SetSampler(int stage, D3DSAMPLERSTATETYPE type, std::uint32_t value) override;
};

}  // namespace Kit
