/*
 * Implements the renderer interface with empty bodies and constants, so callers can go through
 * their usual start-up, frame and drawing calls with no device behind them. The class keeps no
 * state of its own: setters discard their arguments, and getters do not reflect earlier calls. No
 * order of calls is therefore needed, not even Init before BeginFrame. The objects it creates
 * follow the same pattern, since its images and combiners accept their calls without doing any
 * work.
 */
#pragma once

#include "Renderer/Renderer.h"

namespace Kit {

// The backend that draws nothing: every operation succeeds at once with a
// fixed answer, so the whole program runs without a graphics device.
class NullRenderer : public Renderer {
 public:
  void SetVirtualSize(float, float) override {}
  void SetVirtualScale(float, float) override {}
  // Stays 1 by 1 whatever SetVirtualSize received, so code that divides by the virtual size still
  // gets finite results.
  KitVector2 GetVirtualSize() override { return {1.0f, 1.0f}; }
  KitVector2 GetVirtualScale() override { return {1.0f, 1.0f}; }
  void SetScreenRotation(int) override {}
  void SetViewport(int, int, int, int) override {}
  // The caller's variables are left as they were.
  void GetViewport(int&, int&, int&, int&) override {}
  void SetFullscreen(bool, int, int) override {}
  bool IsFullscreen() override { return false; }
  bool GetVSync() override { return false; }
  void SetVSync(bool) override {}
  void SetClipRect(float, float, float, float) override {}
  // A value-initialised rectangle, not the one last passed to SetClipRect.
  TRect<float> GetClipRect() override { return {}; }
  void ResetClipRect() override {}

  bool BeginFrame() override { return true; }
  bool EndFrame() override { return true; }
  // The OsData pointer is not read, so it may be null, and the requested size is not kept.
  bool Init(OsData*, int, int) override { return true; }
  bool Shutdown() override { return true; }

  // None of the drawing calls reads its pointers or counts, so null images and empty arrays are
  // accepted here, though another backend may need valid ones.
  void DrawLines(LineVertex*, int) override {}
  void DrawLine(float, float, float, float, std::uint32_t) override {}
  void DrawLine(KitVector2, KitVector2, std::uint32_t) override {}
  void DrawLines3D(LineVertex*, int) override {}
  void DrawLine3D(float, float, float, float, float, float, std::uint32_t) override {}
  void DrawLine3D(KitVector3, KitVector3, std::uint32_t) override {}
  void DrawRect(const KitMatrix3*, float, float, std::uint32_t) override {}
  void DrawRect(float, float, float, float, std::uint32_t) override {}
  void FillRect(const KitMatrix3*, float, float, std::uint32_t) override {}
  void FillRect(float, float, float, float, std::uint32_t) override {}
  void DrawImageInstances(Image*, ImageInstance*, int) override {}
  void DrawImageRects(Image*, ImageRect*, int) override {}
  void DrawImage(Image*, const KitMatrix3*, std::uint32_t) override {}
  void DrawImage(Image*, const KitMatrix3*, const DrawParams*) override {}
  void DrawImage(Image*, float, float, std::uint32_t) override {}
  void DrawImage(Image*, float, float, const DrawParams*) override {}
  void DrawMaterial(Material*, const KitMatrix3*, std::uint32_t) override {}
  void DrawMaterial(Material*, float, float, std::uint32_t) override {}
  // True only means the call was accepted; SupportsRenderTargets still answers false, and that is
  // the answer to test before relying on a target.
  bool SetRenderTarget(Image*) override { return true; }
  void DrawDebugGrid() override {}

  // Opaque white, regardless of SetClearColor; the blend colour below behaves the same way. Code
  // that saves a state and restores it later therefore saves this constant.
  std::uint32_t GetClearColor() override { return 0xFFFFFFFFu; }
  void SetClearColor(std::uint32_t) override {}
  void ClearColorBuffer() override {}
  void ClearDepthBuffer() override {}
  void SetBlendColor(std::uint32_t) override {}
  std::uint32_t GetBlendColor() override { return 0xFFFFFFFFu; }
  void SetAlphaFunc(int) override {}
  void SetAlphaRef(std::uint8_t) override {}
  std::uint8_t GetAlphaRef() override { return 255; }
  void SetLighting(bool) override {}
  void SetBlendEnable(bool) override {}
  void SetAlphaTestEnable(bool) override {}
  void SetBlendFunc(int, int) override {}
  // The caller's variables are left as they were.
  void GetBlendFunc(int&, int&) override {}
  void SetFillMode(int) override {}

  bool SetTextureStage(int) override { return true; }
  void SetMinFilter(int) override {}
  void SetMagFilter(int) override {}
  void SetAddressU(int) override {}
  void SetAddressV(int) override {}
  void SetColorOp(int) override {}
  void SetAlphaOp(int) override {}
  void SetForceLinearFilter(bool) override {}
  void BindMaterial(Material*) override {}
  void UnbindTextures(int) override {}

  // There is no stack behind push and pop, so unbalanced pairs have no effect.
  void PopWorldMatrix() override {}
  void PushWorldMatrix() override {}
  cMatrix4x4* GetViewMatrix() override;
  cMatrix4x4* GetProjectionMatrix() override;
  cMatrix4x4* GetWorldMatrix() override;
  // The three setters leave the shared matrix alone, so a matrix set here does not come back from
  // its getter. Only a write through a returned pointer changes it, and that shows in all three
  // getters.
  void SetViewMatrix(const cMatrix4x4*) override {}
  void SetProjectionMatrix(const cMatrix4x4*) override {}
  void SetWorldMatrix(const cMatrix4x4*) override {}

  // Each call makes a new NullImage, whose loads report success while its size stays 1 by 1.
  std::shared_ptr<Image> CreateImage() override;
  std::shared_ptr<Combiner> CreateCombiner() override;
  // Callers must cope with a null texture. NullImage has none either, so GetTextureSize on it
  // gives 0, 0 and false.
  std::shared_ptr<ImageTexture> CreateTexture() override { return {}; }

  int GetRendererKind() override { return RendererKind::Null; }
  int GetFillMode() override { return FillMode::Solid; }
  int GetMaxTextureSize() override { return 2048; }
  int GetFrameTextureBytes() override { return 0; }
  int GetFrameSharedTextures() override { return 0; }
  void ResetFrameStats() override {}
  // With true, Image::TextureSizeFor keeps a picture's own size: a width of 300 stays 300 instead
  // of growing to 512.
  bool SupportsNonPowerOfTwo() override { return true; }
  bool SupportsRenderTargets() override { return false; }
  void ResetDevice() override {}
  // No texture work ever happens here, so no lock is needed.
  void Lock() override {}
  void Unlock() override {}
};

}  // namespace Kit
