#pragma once

#include <cstdint>
#include <memory>

#include "Renderer/RenderTypes.h"
#include "app/core/KitMatrix3.h"
#include "app/core/KitVector2.h"
#include "app/core/KitVector3.h"
#include "app/core/TRect.h"
#include "app/core/cMatrix4x4.h"

namespace Kit {

class Combiner;
class Image;
class ImageTexture;
class Material;
class OsData;

// The one drawing device of the program. The backends derive from it; the
// order of the operations is the order of the backends' slots. Colours are
// packed 0xAARRGGBB words; the codes are those of RenderTypes.h.
class Renderer {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  virtual ~Renderer() = default;

  // Re-sends every cached device state to the device.
  virtual void RestoreDeviceState() {}
  // Holds a slot that no backend uses.
  virtual void ReservedOperation() {}

  virtual void SetVirtualSize(float w, float h) = 0;
  virtual void SetVirtualScale(float sx, float sy) = 0;
  virtual KitVector2 GetVirtualSize() = 0;
  virtual KitVector2 GetVirtualScale() = 0;
  // Quarter turns, taken modulo 4.
  virtual void SetScreenRotation(int quarterTurns) = 0;
  virtual void SetViewport(int x, int y, int w, int h) = 0;
  virtual void GetViewport(int& x, int& y, int& w, int& h) = 0;
  virtual void SetFullscreen(bool fullscreen, int w, int h) = 0;
  virtual bool IsFullscreen() = 0;
  virtual bool GetVSync() = 0;
  virtual void SetVSync(bool on) = 0;
  virtual bool GetPixelSnap() { return false; }
  virtual void SetPixelSnap(bool) {}
  virtual void SetClipRect(float x, float y, float w, float h) = 0;
  virtual TRect<float> GetClipRect() = 0;
  virtual void ResetClipRect() = 0;

  // BeginFrame takes the renderer lock, EndFrame releases it.
  virtual bool BeginFrame() = 0;
  virtual bool EndFrame() = 0;
  virtual bool Init(OsData* data, int w, int h) = 0;
  virtual bool Shutdown() = 0;

  virtual void DrawLines(LineVertex* vertices, int count) = 0;
  virtual void DrawLine(float x1, float y1, float x2, float y2, std::uint32_t color) = 0;
  virtual void DrawLine(KitVector2 from, KitVector2 to, std::uint32_t color) = 0;
  virtual void DrawLines3D(LineVertex* vertices, int count) = 0;
  virtual void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                          std::uint32_t color) = 0;
  virtual void DrawLine3D(KitVector3 from, KitVector3 to, std::uint32_t color) = 0;
  virtual void DrawRect(const KitMatrix3* matrix, float w, float h, std::uint32_t color) = 0;
  virtual void DrawRect(float x, float y, float w, float h, std::uint32_t color) = 0;
  virtual void FillRect(const KitMatrix3* matrix, float w, float h, std::uint32_t color) = 0;
  virtual void FillRect(float x, float y, float w, float h, std::uint32_t color) = 0;
  virtual void DrawImageInstances(Image* image, ImageInstance* records, int count) = 0;
  virtual void DrawImageRects(Image* image, ImageRect* records, int count) = 0;
  virtual void DrawImage(Image* image, const KitMatrix3* matrix, std::uint32_t color) = 0;
  virtual void DrawImage(Image* image, const KitMatrix3* matrix, const DrawParams* params) = 0;
  virtual void DrawImage(Image* image, float x, float y, std::uint32_t color) = 0;
  virtual void DrawImage(Image* image, float x, float y, const DrawParams* params) = 0;
  virtual void DrawMaterial(Material* material, const KitMatrix3* matrix, std::uint32_t color) = 0;
  virtual void DrawMaterial(Material* material, float x, float y, std::uint32_t color) = 0;
  // Null draws into the back buffer.
  virtual bool SetRenderTarget(Image* image) = 0;
  virtual void DrawDebugGrid() = 0;

  virtual std::uint32_t GetClearColor() = 0;
  virtual void SetClearColor(std::uint32_t color) = 0;
  virtual void ClearColorBuffer() = 0;
  virtual void ClearDepthBuffer() = 0;
  virtual void SetBlendColor(std::uint32_t color) = 0;
  virtual std::uint32_t GetBlendColor() = 0;
  virtual void SetAlphaFunc(int compare) = 0;
  virtual void SetAlphaRef(std::uint8_t ref) = 0;
  virtual std::uint8_t GetAlphaRef() = 0;
  virtual void SetLighting(bool on) = 0;
  virtual void SetBlendEnable(bool on) = 0;
  virtual void SetAlphaTestEnable(bool on) = 0;
  virtual void SetBlendFunc(int src, int dst) = 0;
  virtual void GetBlendFunc(int& src, int& dst) = 0;
  virtual void SetFillMode(int mode) = 0;

  // Selects the stage the following texture calls address.
  virtual bool SetTextureStage(int stage) = 0;
  virtual void SetMinFilter(int filter) = 0;
  virtual void SetMagFilter(int filter) = 0;
  virtual void SetAddressU(int mode) = 0;
  virtual void SetAddressV(int mode) = 0;
  virtual void SetColorOp(int op) = 0;
  virtual void SetAlphaOp(int op) = 0;
  virtual void SetForceLinearFilter(bool on) = 0;
  virtual void BindMaterial(Material* material) = 0;
  virtual void UnbindTextures(int firstStage) = 0;

  virtual void PopWorldMatrix() = 0;
  virtual void PushWorldMatrix() = 0;
  virtual cMatrix4x4* GetViewMatrix() = 0;
  virtual cMatrix4x4* GetProjectionMatrix() = 0;
  virtual cMatrix4x4* GetWorldMatrix() = 0;
  virtual void SetViewMatrix(const cMatrix4x4* matrix) = 0;
  virtual void SetProjectionMatrix(const cMatrix4x4* matrix) = 0;
  // Replaces the top of the world stack.
  virtual void SetWorldMatrix(const cMatrix4x4* matrix) = 0;

  virtual std::shared_ptr<Image> CreateImage() = 0;
  virtual std::shared_ptr<Combiner> CreateCombiner() = 0;
  virtual std::shared_ptr<ImageTexture> CreateTexture() = 0;
  // An image that counts as loaded and that no draw operation ever draws.
  virtual std::shared_ptr<Image> CreateHiddenImage();

  virtual int GetRendererKind() = 0;
  virtual int GetFillMode() = 0;
  virtual int GetMaxTextureSize() = 0;
  virtual int GetFrameTextureBytes() = 0;
  virtual int GetFrameSharedTextures() = 0;
  virtual void ResetFrameStats() = 0;
  virtual bool SupportsNonPowerOfTwo() = 0;
  virtual bool SupportsRenderTargets() = 0;
  virtual void ResetDevice() = 0;
  // The renderer lock: recursive, held for a whole frame and around every
  // piece of texture work.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

}  // namespace Kit
