#pragma once

#include "Renderer/Renderer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Kit {

// What the Direct3D and OpenGL backends share: the clip rectangle and the
// triangle clipper, the viewport, the projections and the 2-D/3-D switch,
// the quad and batch buffers, the frame statistics, and the translation of
// every line, rectangle, image and material draw into a few primitives the
// backends implement.
class RendererCommon : public Renderer {
 public:
  static constexpr int kPoolCapacity = 1152;
  static constexpr int kBatchQuads = 191;

  RendererCommon();
  ~RendererCommon() override;

  void GetViewport(int& x, int& y, int& w, int& h) override;
  void SetClipRect(float x, float y, float w, float h) override;
  TRect<float> GetClipRect() override { return mClipRect; }
  void ResetClipRect() override;
  void DrawLine(float x1, float y1, float x2, float y2, std::uint32_t color) override;
  void DrawLine(KitVector2 from, KitVector2 to, std::uint32_t color) override;
  void DrawLine3D(float x1, float y1, float z1, float x2, float y2, float z2,
                  std::uint32_t color) override;
  void DrawLine3D(KitVector3 from, KitVector3 to, std::uint32_t color) override;
  void DrawRect(const KitMatrix3* matrix, float w, float h, std::uint32_t color) override;
  void DrawRect(float x, float y, float w, float h, std::uint32_t color) override;
  void FillRect(const KitMatrix3* matrix, float w, float h, std::uint32_t color) override;
  void FillRect(float x, float y, float w, float h, std::uint32_t color) override;
  void DrawImageInstances(Image* image, ImageInstance* records, int count) override;
  void DrawImageRects(Image* image, ImageRect* records, int count) override;
  void DrawImage(Image* image, const KitMatrix3* matrix, std::uint32_t color) override;
  void DrawImage(Image* image, const KitMatrix3* matrix, const DrawParams* params) override;
  void DrawImage(Image* image, float x, float y, std::uint32_t color) override;
  void DrawImage(Image* image, float x, float y, const DrawParams* params) override;
  void DrawMaterial(Material* material, const KitMatrix3* matrix, std::uint32_t color) override;
  void DrawMaterial(Material* material, float x, float y, std::uint32_t color) override;
  void DrawDebugGrid() override;
  void SetProjectionMatrix(const cMatrix4x4* matrix) override;
  cMatrix4x4* GetProjectionMatrix() override { return &mCurrentProjection; }
  int GetFrameTextureBytes() override { return mFrameTextureBytes; }
  int GetFrameSharedTextures() override { return mFrameSharedTextures; }
  void ResetFrameStats() override;
  void ResetDevice() override {}

  // The primitives every backend draws.
  virtual void ApplyDefaultMaterial() {}
  virtual void DrawFilledQuad(float x, float y, float w, float h, std::uint32_t color) = 0;
  virtual void DrawFilledQuadTransformed(const KitMatrix3* matrix, float w, float h,
                                         std::uint32_t color) = 0;
  virtual void DrawTexturedQuad(Image* image, float x, float y, float w, float h,
                                std::uint32_t color, const FQuad* corners) = 0;
  virtual void DrawTexturedQuadTransformed(Image* image, const KitMatrix3* matrix, float w, float h,
                                           std::uint32_t color, const FQuad* corners) = 0;
  virtual void DrawInstanceQuads(const FQuad* corners, const ImageInstance* records, int count) = 0;
  virtual void DrawRectQuads(const FQuad* corners, const ImageRect* records, int count) = 0;
  virtual void DrawMaterialQuad(float x, float y, float w, float h, std::uint32_t color,
                                const FQuad* corners) = 0;
  virtual void DrawMaterialQuadTransformed(const KitMatrix3* matrix, float w, float h,
                                           std::uint32_t color, const FQuad* corners) = 0;

  bool SetOrthoProjection(int w, int h);
  bool SetPerspectiveProjection(float fovY, int w, int h);
  void Use2DProjection();
  void Use3DProjection();
  void ReapplyProjection();
  static void MakeLookAt(cMatrix4x4& out, const KitVector3& eye, const KitVector3& target,
                         const KitVector3& up);
  // Six vertices, corners 0, 1, 3, 1, 2, 3 as texture coordinates.
  static void BuildQuad(RenderVertex* out, float x, float y, float w, float h, std::uint32_t color,
                        const FQuad* corners);
  static void BuildQuadTransformed(RenderVertex* out, const KitMatrix3* matrix, float w, float h,
                                   std::uint32_t color, const FQuad* corners);
  static FQuad MapRectToQuad(const FQuad& corners, float x, float y, float w, float h);
  // Builds the quads of instance or rectangle records into the vertex pool
  // and hands them to submit a full batch at a time.
  using TriangleSink = std::function<void(RenderVertex* vertices, int count)>;
  void BatchInstanceQuads(const FQuad* corners, const ImageInstance* records, int count,
                          const TriangleSink& submit);
  void BatchRectQuads(const FQuad* corners, const ImageRect* records, int count,
                      const TriangleSink& submit);
  // Clips a triangle list against the clip rectangle; true when anything was
  // cut away. out receives the surviving triangles, winding kept.
  bool ClipTriangles(const RenderVertex* vertices, int triangles, std::vector<RenderVertex>& out);
  static bool IsPureTranslation(const KitMatrix3& m);
  static std::uint32_t SwapRedBlue(std::uint32_t argb);
  static void ColorToFloats(std::uint32_t argb, float* out);
  static std::uint32_t LerpColor(std::uint32_t a, std::uint32_t b, float t);
  static RenderVertex LerpVertex(const RenderVertex& a, const RenderVertex& b, float t);

  const cMatrix4x4& GetOrthoProjection() const { return mOrthoProjection; }
  const cMatrix4x4& GetPerspectiveProjection() const { return mPerspectiveProjection; }
  int GetProjectionMode() const { return mProjectionMode; }
  bool IsClipEnabled() const { return mClipEnabled; }
  int GetFrameNumber() const { return mFrameNumber; }
  // The statistics step of a texture bind: counts bytes once per frame.
  void CountTextureUse(int& lastCountedFrame, int dataSize, bool shared);

 protected:
  // The logical screen when no application is registered.
  static constexpr int kAppWidth = 1024;
  static constexpr int kAppHeight = 768;
  // The application's logical screen, the size at which clipping is off.
  static void LogicalSize(int& w, int& h);

  cMatrix4x4 mOrthoProjection;
  cMatrix4x4 mPerspectiveProjection;
  cMatrix4x4 mCurrentProjection;
  int mProjectionMode = 0;  // 0 custom, 1 orthographic, 2 perspective
  bool mClipEnabled = false;
  bool mFrameStarted = false;
  TRect<float> mClipRect{};
  int mViewportWidth = 0, mViewportHeight = 0, mViewportX = 0, mViewportY = 0;
  int mPoolCapacity = kPoolCapacity;
  int mFrameTextureBytes = 0;
  int mFrameSharedTextures = 0;
  int mFrameNumber = 0;
  FQuad mDefaultCorners;
  RenderVertex mQuadVertices[6];
  LineVertex mLineVertices[512];
  std::vector<RenderVertex> mVertexPool;
  std::vector<RenderVertex> mClipOutput;

 private:
  void PrepareFill();
  void PrepareImage(Image* image, bool blend);
  void PrepareMaterial(Material* material);
  static bool Drawable(Image* image);

  std::vector<std::uint8_t> mClipClasses;
  std::vector<RenderVertex> mClipWork;
  std::vector<RenderVertex> mClipSwap;
};

}  // namespace Kit
