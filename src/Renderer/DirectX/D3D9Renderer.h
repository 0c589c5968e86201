#pragma once

#include "Renderer/RendererCommon.h"
#include "app/core/CriticalSectionLock.h"
#include "platform/d3d/Direct3D9.h"

#include <memory>
#include <vector>

namespace Kit {

class D3D9Image;
class D3DImage;

class D3D9Texture;

// The default drawing backend, on the (software) Direct3D 9 device. Every
// state setter is filtered through a cache and sent only when it changes.
class D3D9Renderer : public RendererCommon, public std::enable_shared_from_this<D3D9Renderer> {
 public:
  D3D9Renderer();
  ~D3D9Renderer() override;

  void RestoreDeviceState() override;
  void SetVirtualSize(float, float) override {}
  void SetVirtualScale(float sx, float sy) override;
  KitVector2 GetVirtualSize() override { return {0.0f, 0.0f}; }
  KitVector2 GetVirtualScale() override { return mVirtualScale; }
  void SetScreenRotation(int) override {}
  void SetViewport(int x, int y, int w, int h) override;
  void SetFullscreen(bool fullscreen, int w, int h) override;
  bool IsFullscreen() override { return !mPresent.Windowed; }
  bool GetVSync() override { return mVSync; }
  void SetVSync(bool on) override;
  bool BeginFrame() override;
  bool EndFrame() override;
  bool Init(OsData* data, int w, int h) override;
  bool Shutdown() override;
  void DrawLines(LineVertex* vertices, int count) override;
  void DrawLines3D(LineVertex* vertices, int count) override;
  bool SetRenderTarget(Image* image) override;
  std::uint32_t GetClearColor() override { return mClearColor; }
  void SetClearColor(std::uint32_t color) override { mClearColor = color; }
  void ClearColorBuffer() override;
  void ClearDepthBuffer() override;
  void SetBlendColor(std::uint32_t color) override;
  std::uint32_t GetBlendColor() override { return mBlendColor; }
  void SetAlphaFunc(int compare) override;
  void SetAlphaRef(std::uint8_t ref) override;
  std::uint8_t GetAlphaRef() override { return mAlphaRef; }
  void SetLighting(bool on) override;
  void SetBlendEnable(bool on) override;
  void SetAlphaTestEnable(bool on) override;
  void SetBlendFunc(int src, int dst) override;
  void GetBlendFunc(int& src, int& dst) override;
  void SetFillMode(int mode) override;
  bool SetTextureStage(int stage) override;
  void SetMinFilter(int filter) override;
  void SetMagFilter(int filter) override;
  void SetAddressU(int mode) override;
  void SetAddressV(int mode) override;
  void SetColorOp(int op) override;
  void SetAlphaOp(int op) override;
  void SetForceLinearFilter(bool) override {}
  void BindMaterial(Material* material) override;
  void UnbindTextures(int firstStage) override;
  void PopWorldMatrix() override;
  void PushWorldMatrix() override;
  cMatrix4x4* GetViewMatrix() override { return &mView; }
  cMatrix4x4* GetWorldMatrix() override { return &mWorld[mWorldIndex]; }
  void SetViewMatrix(const cMatrix4x4* matrix) override;
  void SetProjectionMatrix(const cMatrix4x4* matrix) override;
  void SetWorldMatrix(const cMatrix4x4* matrix) override;
  std::shared_ptr<Image> CreateImage() override;
  std::shared_ptr<Combiner> CreateCombiner() override;
  std::shared_ptr<ImageTexture> CreateTexture() override;
  int GetRendererKind() override { return RendererKind::Direct3D; }
  int GetFillMode() override { return mFillMode; }
  int GetMaxTextureSize() override;
  bool SupportsNonPowerOfTwo() override;
  bool SupportsRenderTargets() override { return true; }
  void ResetDevice() override;
  void Lock() override { mLock.Enter(); }
  void Unlock() override { mLock.Leave(); }

  void ApplyDefaultMaterial() override;
  void DrawFilledQuad(float x, float y, float w, float h, std::uint32_t color) override;
  void DrawFilledQuadTransformed(const KitMatrix3* matrix, float w, float h,
                                 std::uint32_t color) override;
  void DrawTexturedQuad(Image* image, float x, float y, float w, float h, std::uint32_t color,
                        const FQuad* corners) override;
  void DrawTexturedQuadTransformed(Image* image, const KitMatrix3* matrix, float w, float h,
                                   std::uint32_t color, const FQuad* corners) override;
  void DrawInstanceQuads(const FQuad* corners, const ImageInstance* records, int count) override;
  void DrawRectQuads(const FQuad* corners, const ImageRect* records, int count) override;
  void DrawMaterialQuad(float x, float y, float w, float h, std::uint32_t color,
                        const FQuad* corners) override;
  void DrawMaterialQuadTransformed(const KitMatrix3* matrix, float w, float h, std::uint32_t color,
                                   const FQuad* corners) override;

  void SetDeviceTexture(const std::shared_ptr<Direct3DTexture9>& texture);
  void SetTexCoordIndex(int index);
  void RegisterRenderTarget(const std::weak_ptr<D3D9Texture>& texture);
  void UnregisterRenderTarget(const std::weak_ptr<D3D9Texture>& texture);

  // The device, for the images and textures of this backend; null until
  // Init has made it.
  const std::shared_ptr<Direct3DDevice9>& GetDevice() const { return mDevice; }
  bool IsDeviceLost() const { return mDeviceLost; }
  const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return mPresent; }
  int GetStageCount() const { return static_cast<int>(mCaps.MaxSimultaneousTextures); }

  // Sets render target 0 and the depth surface: two calls here, one under
  // Direct3D 8. The result is that of setting the target.
  virtual HRESULT SetTargetSurfaces(const std::shared_ptr<Direct3DSurface9>& target,
                                    const std::shared_ptr<Direct3DSurface9>& depth);

 protected:
  // The render-target image while it lives; null for the screen.
  std::shared_ptr<D3D9Image> CurrentRenderTarget();
  // Makes the Direct3D object through the named entry point of the loaded
  // device library and the device on the window; presentationInterval is
  // the interval a windowed device starts with.
  bool InitDevice(OsData* data, int w, int h, const char* entryName, std::uint32_t sdkVersion,
                  std::uint32_t presentationInterval);
  // Sets the caches to their defaults and sends them.
  virtual void ResetStateCache();
  // A full-screen reset failed: what the windowed second attempt changes.
  virtual void PrepareWindowedRetry(D3DPRESENT_PARAMETERS& params) const { params.Windowed = 1; }
  virtual void SendVertexFormat(std::uint32_t fvf) { mDevice->SetFVF(fvf); }
  virtual void SetSampler(int stage, D3DSAMPLERSTATETYPE type, std::uint32_t value);
  // Sets one of the current stage's sampler values (0..last) or operations,
  // skipping the device call where the stage already holds it.
  void SetStageSampler(int (&cache)[8], int value, int last, D3DSAMPLERSTATETYPE type, int apiBase);
  void SetStageOp(int (&cache)[8], int op, D3DTEXTURESTAGESTATETYPE type, int apiBase);
  void SendViewport(int x, int y, int w, int h);
  // The orthographic and perspective projections for a w x h target, the
  // orthographic one in use.
  void ResetProjections(int w, int h);
  // Resets the device with the stored parameters; after a successful reset
  // the device-lost flag is clear and every cached state has been sent again.
  bool ResetWithParameters();
  void RestoreAfterReset();
  void SubmitTriangles(RenderVertex* vertices, int count);
  void DrawTriangles(RenderVertex* vertices, int count);
  void SetVertexFormat(std::uint32_t fvf);
  void SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value);
  void SetStageState(int stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t value);
  bool Usable() const { return mDevice && !mDeviceLost; }

  KitVector2 mVirtualScale{1.0f, 1.0f};
  std::unique_ptr<Direct3D9> mD3D;
  std::shared_ptr<Direct3DDevice9> mDevice;
  // The image frames are drawn into; empty for the screen. A target freed
  // while set sends the next frame to the screen.
  std::weak_ptr<D3DImage> mRenderTarget;
  bool mHasRenderTarget = false;
  bool mVSync = false;
  bool mRenderTargetChanged = false;
  std::int16_t mWorldIndex = 0;
  std::uint32_t mClearColor = 0xFF000000u;
  cMatrix4x4 mView;
  cMatrix4x4 mWorld[64];
  int mMinFilter[8] = {};
  int mMagFilter[8] = {};
  int mTexCoordIndex[8] = {};
  int mColorOp[8] = {};
  int mAlphaOp[8] = {};
  Direct3DTexture9* mBoundTexture[8] = {};
  int mAddressU[8] = {};
  int mAddressV[8] = {};
  const D3DMATERIAL9* mCurrentMaterial = nullptr;
  int mBlendSrc = BlendFactor::SrcAlpha;
  int mBlendDst = BlendFactor::InvSrcAlpha;
  int mFillMode = FillMode::Solid;
  bool mBlendEnable = true;
  bool mLighting = false;
  bool mAlphaTestEnable = false;
  bool mDeviceLost = false;
  std::uint8_t mCurrentStage = 0;
  std::uint32_t mBlendColor = 0;
  std::uint32_t mVertexFormat = 0;
  std::uint8_t mAlphaRef = 0;
  int mAlphaFunc = AlphaCompare::Always;
  std::uint32_t mApiValues[35] = {};
  D3DPRESENT_PARAMETERS mPresent{};
  D3DCAPS9 mCaps{};
  std::vector<std::weak_ptr<D3D9Texture>> mRenderTargets;
  CriticalSectionLock mLock;
};

// Frees any device library held, loads "d3d9.dll"; empty when it is missing.
std::shared_ptr<Renderer> CreateD3D9Renderer();
// The same with "d3d8.dll" and the Direct3D 8 backend.
std::shared_ptr<Renderer> CreateD3D8Renderer();
// Direct3D 9, else Direct3D 8, else the null renderer; never empty.
std::shared_ptr<Renderer> CreateDefaultRenderer();

}  // namespace Kit
