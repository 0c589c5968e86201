/*
 * A test hands this renderer to the code it exercises, then reads either the list of calls or the
 * remembered state. Logging runs through the private Record into one list, so draws, state changes
 * and locks keep their order relative to each other. ClearCalls empties that list alone: clip,
 * blend factors, matrices and lock depth carry over. Questions about the device's abilities get
 * fixed answers, which keeps the callers' choices the same on every machine.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer.h"

namespace KitTest {

// One call that reached the renderer, with its arguments: plain numbers in
// order (ints, floats, bools and colours alike), the pointers it was handed,
// and copies of the records behind them.
struct RendererCall {
  // The method's name, with a suffix on some overloads: M for a matrix, P for parameters, MP for
  // both, V for vectors.
  std::string op;
  // Empty for calls without plain values, such as Lock. Bools are stored as 0 or 1.
  std::vector<double> numbers;
  // Good for comparing addresses only: the type is lost and nothing here keeps the object alive.
  // Init puts its data pointer here too.
  const void* object = nullptr;  // image, material or render target
  // False when null was passed and also for calls that take no matrix; check it before reading
  // matrix.
  bool hasMatrix = false;
  Kit::KitMatrix3 matrix;
  // Works as hasMatrix does, for the overloads that take DrawParams.
  bool hasParams = false;
  Kit::DrawParams params;
  // At most one of these three lists is filled by a call, and it stays empty if the array was null
  // or the count not positive.
  std::vector<Kit::ImageRect> rects;
  std::vector<Kit::ImageInstance> instances;
  std::vector<Kit::LineVertex> lines;
};

// A renderer that draws nothing and records every call. Its getters answer
// what the setters last stored (clip, blend factors, colours, matrices, ...),
// so code that reads state back sees a consistent device. Getters are not
// recorded; only operations that change something or draw.
class RecordingRenderer : public Kit::Renderer {
 public:
  // A live view of the log, not a snapshot: recording another call may move the entries, so do not
  // hold iterators or element pointers across renderer calls.
  const std::vector<RendererCall>& Calls() const { return mCalls; }
  // Useful after set-up, so that later checks see only the calls of the step under test.
  void ClearCalls() { mCalls.clear(); }
  // The op names in order, for comparing whole sequences.
  std::vector<std::string> Ops() const;
  int CountOf(const std::string& op) const;
  // The last call of that op, or null.
  const RendererCall* Last(const std::string& op) const;
  // Zero once each Lock, including the one inside BeginFrame, has been matched by an Unlock.
  int LockDepth() const { return mLockDepth; }

  // Logged only; the stored state keeps its values.
  void RestoreDeviceState() override { Record("RestoreDeviceState", {}); }
  void ReservedOperation() override { Record("ReservedOperation", {}); }
  void SetVirtualSize(float w, float h) override;
  void SetVirtualScale(float sx, float sy) override;
  Kit::KitVector2 GetVirtualSize() override { return mVirtualSize; }
  Kit::KitVector2 GetVirtualScale() override { return mVirtualScale; }
  // The rotation is not stored, and the virtual size and viewport are not swapped for odd quarter
  // turns.
  void SetScreenRotation(int quarterTurns) override {
    Record("SetScreenRotation", {double(quarterTurns)});
  }
  void SetViewport(int x, int y, int w, int h) override;
  void GetViewport(int& x, int& y, int& w, int& h) override;
  void SetFullscreen(bool fullscreen, int w, int h) override;
  bool IsFullscreen() override { return mFullscreen; }
  bool GetVSync() override { return mVSync; }
  void SetVSync(bool on) override;
  bool GetPixelSnap() override { return mPixelSnap; }
  void SetPixelSnap(bool on) override;
  void SetClipRect(float x, float y, float w, float h) override;
  Kit::TRect<float> GetClipRect() override { return mClip; }
  void ResetClipRect() override;
  bool BeginFrame() override;
  bool EndFrame() override;
  bool Init(Kit::OsData* data, int w, int h) override;
  bool Shutdown() override;

  void DrawLines(Kit::LineVertex* vertices, int count) override;
  void DrawLine(float x1, float y1, float x2, float y2, std::uint32_t color) override;
  void DrawLine(Kit::KitVector2 from, Kit::KitVector2 to, std::uint32_t color) override;
  void DrawLines3D(Kit::LineVertex* vertices, int count) override;
  void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                  std::uint32_t color) override;
  void DrawLine3D(Kit::KitVector3 from, Kit::KitVector3 to, std::uint32_t color) override;
  void DrawRect(const Kit::KitMatrix3* matrix, float w, float h, std::uint32_t color) override;
  void DrawRect(float x, float y, float w, float h, std::uint32_t color) override;
  void FillRect(const Kit::KitMatrix3* matrix, float w, float h, std::uint32_t color) override;
  void FillRect(float x, float y, float w, float h, std::uint32_t color) override;
  void DrawImageInstances(Kit::Image* image, Kit::ImageInstance* records, int count) override;
  void DrawImageRects(Kit::Image* image, Kit::ImageRect* records, int count) override;
  void DrawImage(Kit::Image* image, const Kit::KitMatrix3* matrix, std::uint32_t color) override;
  void DrawImage(Kit::Image* image, const Kit::KitMatrix3* matrix,
                 const Kit::DrawParams* params) override;
  void DrawImage(Kit::Image* image, float x, float y, std::uint32_t color) override;
  void DrawImage(Kit::Image* image, float x, float y, const Kit::DrawParams* params) override;
  void DrawMaterial(Kit::Material* material, const Kit::KitMatrix3* matrix,
                    std::uint32_t color) override;
  void DrawMaterial(Kit::Material* material, float x, float y, std::uint32_t color) override;
  bool SetRenderTarget(Kit::Image* image) override;
  void DrawDebugGrid() override { Record("DrawDebugGrid", {}); }

  std::uint32_t GetClearColor() override { return mClearColor; }
  void SetClearColor(std::uint32_t color) override;
  void ClearColorBuffer() override { Record("ClearColorBuffer", {}); }
  void ClearDepthBuffer() override { Record("ClearDepthBuffer", {}); }
  void SetBlendColor(std::uint32_t color) override;
  std::uint32_t GetBlendColor() override { return mBlendColor; }
  // The comparison can be checked only through the log, unlike the reference value, which
  // GetAlphaRef gives back.
  void SetAlphaFunc(int compare) override { Record("SetAlphaFunc", {double(compare)}); }
  void SetAlphaRef(std::uint8_t ref) override;
  std::uint8_t GetAlphaRef() override { return mAlphaRef; }
  void SetLighting(bool on) override { Record("SetLighting", {double(on)}); }
  void SetBlendEnable(bool on) override { Record("SetBlendEnable", {double(on)}); }
  void SetAlphaTestEnable(bool on) override { Record("SetAlphaTestEnable", {double(on)}); }
  void SetBlendFunc(int src, int dst) override;
  void GetBlendFunc(int& src, int& dst) override;
  void SetFillMode(int mode) override;

  bool SetTextureStage(int stage) override;
  // These entries carry no stage number; a test that cares has to look back to the SetTextureStage
  // entry before them.
  void SetMinFilter(int filter) override { Record("SetMinFilter", {double(filter)}); }
  void SetMagFilter(int filter) override { Record("SetMagFilter", {double(filter)}); }
  void SetAddressU(int mode) override { Record("SetAddressU", {double(mode)}); }
  void SetAddressV(int mode) override { Record("SetAddressV", {double(mode)}); }
  void SetColorOp(int op) override { Record("SetColorOp", {double(op)}); }
  void SetAlphaOp(int op) override { Record("SetAlphaOp", {double(op)}); }
  void SetForceLinearFilter(bool on) override { Record("SetForceLinearFilter", {double(on)}); }
  void BindMaterial(Kit::Material* material) override;
  void UnbindTextures(int firstStage) override { Record("UnbindTextures", {double(firstStage)}); }

  void PopWorldMatrix() override;
  void PushWorldMatrix() override;
  // Hands out the stored matrix itself, so a write through the pointer changes the state without
  // leaving a log entry.
  cMatrix4x4* GetViewMatrix() override { return &mView; }
  cMatrix4x4* GetProjectionMatrix() override { return &mProjection; }
  // The top of the stack. The pointer lasts until a push, which may move the storage, or until the
  // pop that removes this matrix.
  cMatrix4x4* GetWorldMatrix() override { return &mWorld.back(); }
  void SetViewMatrix(const cMatrix4x4* matrix) override;
  void SetProjectionMatrix(const cMatrix4x4* matrix) override;
  void SetWorldMatrix(const cMatrix4x4* matrix) override;

  // Images and combiners of the null renderer: 1 by 1, no texture.
  std::shared_ptr<Kit::Image> CreateImage() override;
  std::shared_ptr<Kit::Combiner> CreateCombiner() override;
  std::shared_ptr<Kit::ImageTexture> CreateTexture() override;

  // Code that branches on the kind takes its path for the null renderer.
  int GetRendererKind() override { return Kit::RendererKind::Null; }
  int GetFillMode() override { return mFillMode; }
  int GetMaxTextureSize() override { return 2048; }
  int GetFrameTextureBytes() override { return 0; }
  int GetFrameSharedTextures() override { return 0; }
  void ResetFrameStats() override { Record("ResetFrameStats", {}); }
  bool SupportsNonPowerOfTwo() override { return true; }
  // Callers that ask first, as the shared pixel check for render targets does, will skip that
  // work.
  bool SupportsRenderTargets() override { return false; }
  void ResetDevice() override { Record("ResetDevice", {}); }
  void Lock() override;
  void Unlock() override;

 private:
  RendererCall& Record(const std::string& op, std::vector<double> numbers);

  std::vector<RendererCall> mCalls;
  // One rather than zero, so code that divides by the size or scale before setting it gets a
  // finite result.
  Kit::KitVector2 mVirtualSize{1.0f, 1.0f};
  Kit::KitVector2 mVirtualScale{1.0f, 1.0f};
  // In the order x, y, width, height; GetViewport answers four zeros until SetViewport is called.
  int mViewport[4] = {0, 0, 0, 0};
  bool mFullscreen = false;
  bool mVSync = false;
  bool mPixelSnap = false;
  Kit::TRect<float> mClip;
  // Opaque black, with alpha in the top byte.
  std::uint32_t mClearColor = 0xFF000000u;
  std::uint32_t mBlendColor = 0xFFFFFFFFu;
  std::uint8_t mAlphaRef = 0;
  // With InvSrcAlpha below, the usual transparency blend is what GetBlendFunc reports before any
  // SetBlendFunc.
  int mSrcBlend = Kit::BlendFactor::SrcAlpha;
  int mDstBlend = Kit::BlendFactor::InvSrcAlpha;
  int mFillMode = Kit::FillMode::Solid;
  cMatrix4x4 mView;
  cMatrix4x4 mProjection;
  // Must never be empty: it starts with one matrix, a push adds a copy of the top, and a pop stops
  // at the last one.
  std::vector<cMatrix4x4> mWorld{cMatrix4x4()};
  // Signed, so that surplus unlocks show as a negative depth.
  int mLockDepth = 0;
};

}  // namespace KitTest
