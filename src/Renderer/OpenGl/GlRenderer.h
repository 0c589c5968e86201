/*
 * Defines the abstract OpenGL renderer that stands between the general renderer interface and the
 * layers that know a platform's constants and extension calls. Drawing and state calls arrive
 * through the overridden methods and work against the cached members, while a derived constructor
 * fills the constant tables they translate through. Textures call back into it to queue uploads,
 * bind names, set samplers and give up their GL names. The GL work needs a current context on the
 * calling thread, so InitGl comes after the window binding has made one.
 */
#pragma once

#include "Renderer/RendererCommon.h"
#include "app/core/CriticalSectionLock.h"

#include "Renderer/OpenGl/GlHandles.h"

#include <memory>
#include <string>
#include <vector>

namespace Kit {

// Forward declarations are enough because the members hold these types only through shared_ptr and
// weak_ptr.
class GlFramebuffer;
class GlTexture;

// The OpenGL drawing logic: fixed-function state behind caches, texture
// units, uploads queued by other threads, render targets through
// framebuffer objects. Every extension entry point and the window binding
// are reached through virtual operations implemented by the layers above.
class GlRenderer : public RendererCommon, public std::enable_shared_from_this<GlRenderer> {
 public:
  // Sizes the per-unit arrays below, so a unit index has to stay within 0 to 7.
  static constexpr int kMaxUnits = 8;
  // Indices of the framebuffer-name table.
  enum FramebufferName : int {
    // These values are positions in mFramebufferNames, not GL constants. The desktop constructor
    // stores 0x8D40 at position 0, so reordering the names means reordering that table as well.
    kFramebuffer = 0,
    kRenderbuffer = 1,
    kDepthAttachment = 2,
    kColorAttachment0 = 3,
    kFramebufferComplete = 4,
    kFramebufferUnsupported = 5,
    // The desktop table holds -1 in this slot, which is why the table's element type is signed.
    kNoName = 6,
    // The last of eight positions; a further name needs a larger mFramebufferNames and one more
    // entry in the derived table.
    kDepthComponent24 = 7,
  };
  // What CheckFramebufferStatus answers.
  enum FramebufferStatus : int {
    // Success is zero, so the answer has to be compared with this value and not tested as a
    // boolean.
    kStatusComplete = 0,
    kStatusUnsupported = 1,
    kStatusIncomplete = 2
  };

  // Runs before the derived constructor, so the tables may still be incomplete here and the pure
  // virtual operations can't be called yet.
  GlRenderer();
  // The derived part is already destroyed when this body runs, so GL objects that need the virtual
  // extension calls have to be released earlier, while the full object exists.
  ~GlRenderer() override;

  void RestoreDeviceState() override;
  void SetVirtualSize(float w, float h) override { mVirtualSize = KitVector2(w, h); }
  void SetVirtualScale(float sx, float sy) override;
  KitVector2 GetVirtualSize() override { return mVirtualSize; }
  KitVector2 GetVirtualScale() override { return mVirtualScale; }
  void SetScreenRotation(int quarterTurns) override;
  void SetViewport(int x, int y, int w, int h) override;
  // Records the flag only; the two unnamed size arguments are ignored, and no window is changed at
  // this level.
  void SetFullscreen(bool fullscreen, int, int) override { mFullscreen = fullscreen; }
  bool IsFullscreen() override { return mFullscreen; }
  bool GetVSync() override { return mVSync; }
  void SetVSync(bool on) override;
  bool GetPixelSnap() override { return mPixelSnap; }
  void SetPixelSnap(bool on) override { mPixelSnap = on; }
  bool BeginFrame() override;
  bool EndFrame() override;
  void DrawLines(LineVertex* vertices, int count) override;
  void DrawLines3D(LineVertex* vertices, int count) override;
  bool SetRenderTarget(Image* image) override;
  std::uint32_t GetClearColor() override;
  void SetClearColor(std::uint32_t color) override;
  void ClearColorBuffer() override;
  void ClearDepthBuffer() override;
  void SetBlendColor(std::uint32_t color) override;
  std::uint32_t GetBlendColor() override { return mBlendColorArgb; }
  void SetAlphaFunc(int compare) override;
  void SetAlphaRef(std::uint8_t ref) override;
  std::uint8_t GetAlphaRef() override { return mAlphaRef; }
  void SetLighting(bool) override {}
  void SetBlendEnable(bool on) override;
  void SetAlphaTestEnable(bool on) override;
  void SetBlendFunc(int src, int dst) override;
  void GetBlendFunc(int& src, int& dst) override;
  void SetFillMode(int mode) override;
  bool SetTextureStage(int unit) override;
  void SetMinFilter(int filter) override;
  void SetMagFilter(int filter) override;
  void SetAddressU(int mode) override;
  void SetAddressV(int mode) override;
  void SetColorOp(int op) override;
  void SetAlphaOp(int op) override;
  // Stores the wish without touching any texture that is already bound.
  void SetForceLinearFilter(bool on) override { mForceLinearFilter = on; }
  void BindMaterial(Material* material) override;
  void UnbindTextures(int firstUnit) override;
  // Push and pop are empty at this level, so a caller that changes the world matrix has to put the
  // old one back itself.
  void PopWorldMatrix() override {}
  void PushWorldMatrix() override {}
  // The three matrix getters hand out the live members, so a write through the pointer bypasses
  // the matching setter.
  cMatrix4x4* GetViewMatrix() override { return &mView; }
  cMatrix4x4* GetProjectionMatrix() override { return &mProjection; }
  cMatrix4x4* GetWorldMatrix() override { return &mWorld; }
  void SetViewMatrix(const cMatrix4x4* matrix) override;
  void SetProjectionMatrix(const cMatrix4x4* matrix) override;
  void SetWorldMatrix(const cMatrix4x4* matrix) override;
  std::shared_ptr<Image> CreateImage() override;
  std::shared_ptr<Combiner> CreateCombiner() override;
  std::shared_ptr<ImageTexture> CreateTexture() override;
  int GetRendererKind() override { return RendererKind::OpenGL; }
  int GetFillMode() override;
  int GetMaxTextureSize() override { return mMaxTextureSize; }
  bool SupportsNonPowerOfTwo() override { return mNonPowerOfTwo; }
  bool SupportsRenderTargets() override { return mFramebufferObjects; }
  void ResetDevice() override {}
  // Each Lock has to be paired with an Unlock, on failure paths too, or other threads stay
  // blocked.
  void Lock() override { mLock.Enter(); }
  void Unlock() override { mLock.Leave(); }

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

  // The extension layer.
  virtual int GetMaxTextureCoords() = 0;
  virtual void BlendColor(float r, float g, float b, float a) = 0;
  // The size argument is the number of bytes at data; GlTexture passes the payload length taken
  // from the DDS file.
  virtual void CompressedTexImage2D(GlEnum target, GlInt level, GlEnum format, GlSize w, GlSize h,
                                    GlInt border, GlSize size, const void* data) = 0;
  virtual void ClientActiveTexture(int unit) = 0;
  virtual void GenFramebuffers(GlSize n, GlName* names) = 0;
  virtual void GenRenderbuffers(GlSize n, GlName* names) = 0;
  virtual void DeleteFramebuffers(GlSize n, const GlName* names) = 0;
  virtual void DeleteRenderbuffers(GlSize n, const GlName* names) = 0;
  // Writes the complete level and can't be limited to a region, so GlTexture fetches all blocks
  // and then decodes the part it wants.
  virtual void GetCompressedTexImage(GlEnum target, GlInt level, void* data) = 0;
  virtual bool SwapInterval(int interval) = 0;
  virtual int GetSwapInterval() = 0;
  // Asks about the calling thread. GlTexture::UploadPixels tests it before its first GL call and
  // leaves the pixels in memory when the answer is no.
  virtual bool HasCurrentContext() = 0;
  virtual void BindRenderbuffer(int target, GlName name) = 0;
  virtual void RenderbufferStorage(int target, int format, GlSize w, GlSize h) = 0;
  virtual int CheckFramebufferStatus(int target) = 0;
  virtual void BindFramebuffer(int target, GlName name) = 0;
  virtual void FramebufferTexture2D(int target, int attachment, GlEnum textureTarget,
                                    GlName texture, GlInt level) = 0;
  virtual void FramebufferRenderbuffer(int target, int attachment, int renderbufferTarget,
                                       GlName name) = 0;
  // The desktop version forwards to glOrtho, which multiplies the current matrix instead of
  // replacing it, so the caller has to select and reset that matrix first.
  virtual void Ortho(double left, double right, double bottom, double top, double nearZ,
                     double farZ) = 0;
  virtual void SwapWindowBuffers() = 0;
  int GetUnpackAlignment();

  // Texture work of GlTexture and GlFramebuffer.
  void QueueTextureUpload(const std::weak_ptr<GlTexture>& texture);
  // GlTexture calls this after cancelling the queued upload and while holding the renderer lock.
  void ReleaseTextureName(GlTexture& texture);
  // Takes a plain pointer because the texture's destructor gets here too, when a weak_ptr to the
  // texture can no longer be locked.
  void CancelTextureUpload(const GlTexture* texture);
  // Binds a texture name on the current unit, or unbinds it with 0.
  void BindUnitTexture(GlName name);
  // Sends the sampler state to the texture bound on the current unit and
  // records it in the texture.
  void SetTextureSampler(GlTexture& texture, int minFilter, int magFilter, int wrapS, int wrapT);
  // The pointer can be empty, so callers test it before use. Uncompressed textures are read by
  // attaching them to this framebuffer.
  const std::shared_ptr<GlFramebuffer>& GetReadBackFramebuffer() const {
    return mReadBackFramebuffer;
  }
  // GL keeps an error until it is fetched, so clear old ones before a group of calls; NoGlError
  // then judges that group alone.
  static void ClearGlError();
  static bool NoGlError();
  int GetUnitCount() const { return mUnitCount; }
  int GetCurrentUnit() const { return mCurrentUnit; }
  // The index is not checked; name 0 means that no texture is bound on the unit.
  GlName GetBoundName(int unit) const { return mBoundName[unit]; }
  bool HasExtension(const std::string& name) const;
  // Positions 0 and 1 are the colour sources, 2 and 3 the alpha sources; the index is not checked.
  GlEnum GetCombineSource(int i) const { return mCombineSources[i]; }
  int GetRotation() const { return mRotation; }
  const cMatrix4x4& GetRotationMatrix() const { return mRotationMatrix; }
  // The position and size of the last single quad and whether they were
  // snapped to pixels.
  bool IsSnapActive() const { return mSnapActive; }
  KitVector2 GetSnapPosition() const { return mSnapPosition; }
  KitVector2 GetSnapSize() const { return mSnapSize; }

 protected:
  // The renderer-side set-up once a context is current (the window binding
  // has stored the viewport size).
  bool InitGl(int w, int h);
  void SetExtensionList(const char* extensions);
  // The desktop count comes from GetMaxTextureCoords, which answers 1 when GL rejects the query.
  void SetUnitCount(int maxTextureCoords);
  void ReleaseGlObjects();
  // Selects a texture unit on the device; records it.
  virtual void ActiveTexture(int unit) = 0;

  std::uint8_t mCurrentUnit = 0;
  GlEnum mCombineSources[4] = {0x8580, 0x8581, 0x8588,
                               0x8589};  // desktop GL_SOURCE0/1_RGB, GL_SOURCE0/1_ALPHA
  // Indexed by BlendFactor. The desktop constructor supplies the two constant-colour entries.
  GlEnum mBlendValues[12] = {};
  GlEnum mStageOpValues[5] = {};
  // Indexed by AddressMode, so a wrap mode is translated by a plain lookup.
  GlEnum mAddressValues[2] = {};
  GlEnum mFilterValues[3] = {};
  GlEnum mCompareValues[8] = {};
  GlEnum mFillValues[3] = {};
  // Indexed by FramebufferName and filled by the derived constructor.
  GlInt mFramebufferNames[8] = {};
  int mUnitCount = 1;
  // While this is false, GlTexture::Create refuses sides that are not powers of two: 128 x 64
  // passes, 100 x 64 does not.
  bool mNonPowerOfTwo = false;
  bool mFramebufferObjects = false;
  bool mVSync = false;

 private:
  void ReloadModelView();
  void ComputeRotation();
  void SendStageOp(int unit, bool alpha, int op);
  // Records the current unit's wanted sampler value (0..last) and applies
  // it to the bound texture, if any.
  void RequestSampler(int (&requested)[kMaxUnits], int value, int last);
  // Brings a texture in line with values that were requested before it was bound.
  void ApplyRequestedSampler(GlTexture& texture);
  void SetTexCoordPointer(int unit, const void* pointer, int stride);
  void SetVertexArrays(const RenderVertex* vertices);
  // Draws the quad buffer scaled to the window, with every unit reading its coordinates.
  void DrawMaterialVertices();
  // Points GL at interleaved colours and positions, skipping what it already holds.
  void SetColorAndVertexPointers(const void* colors, const void* positions, int stride,
                                 int components);
  void SubmitTriangles(RenderVertex* vertices, int count);
  void DrawTriangleArray(RenderVertex* vertices, int count);
  void SnapQuad(Image* image, float x, float y, float w, float h);
  void SnapQuadTransformed(Image* image, const KitMatrix3* matrix, float w, float h);
  KitVector2 SnapSize(Image* image, float w, float h) const;
  void DrawLineArray(LineVertex* vertices, int count, int components);
  void BuildPlaceholder();

  bool mScaleNotOne = false;
  bool mPixelSnap = false;
  KitVector2 mSnapPosition{0.0f, 0.0f};
  KitVector2 mSnapSize{0.0f, 0.0f};
  bool mSnapActive = false;
  std::shared_ptr<GlFramebuffer> mReadBackFramebuffer;
  std::weak_ptr<Image> mRenderTarget;
  // A bare pointer can't tell whether the image still exists; only locking mRenderTarget can.
  Image* mRenderTargetImage = nullptr;
  float mFieldOfView = 45.0f;
  KitVector2 mVirtualScale{1.0f, 1.0f};
  KitVector2 mVirtualSize{1.0f, 1.0f};
  int mUnpackAlignment = 4;
  // The same limit that GlTexture::SizeSupported assumes when there is no renderer.
  int mMaxTextureSize = 1024;
  std::vector<std::string> mExtensions;
  float mClearColor[4] = {1.0f, 0.0f, 0.0f, 0.0f};  // alpha, red, green, blue
  float mBlendColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // The applied arrays are kept apart from the requested ones further down because a sampler value
  // may be requested while the unit has no texture to receive it.
  int mAppliedMin[kMaxUnits] = {};
  int mAppliedMag[kMaxUnits] = {};
  int mAppliedWrapS[kMaxUnits] = {};
  int mAppliedWrapT[kMaxUnits] = {};
  GlName mBoundName[kMaxUnits] = {};
  // Weak, so being bound does not keep a texture alive.
  std::weak_ptr<GlTexture> mBoundTexture[kMaxUnits];
  int mColorOp[kMaxUnits] = {};
  int mAlphaOp[kMaxUnits] = {};
  const void* mTexCoordPointer[kMaxUnits] = {};
  int mTexCoordStride[kMaxUnits] = {};
  // The usual transparency blend: at a source alpha of 0.25 the result is a quarter of the source
  // plus three quarters of the destination.
  int mDefaultBlendSrc = BlendFactor::SrcAlpha;
  int mDefaultBlendDst = BlendFactor::InvSrcAlpha;
  // GL reads client arrays at draw time, so an unchanged address and stride need no new pointer
  // call even when the vertices behind them have changed.
  const void* mVertexPointer = nullptr;
  int mVertexStride = 0;
  int mVertexComponents = 0;
  const void* mColorPointer = nullptr;
  int mColorStride = 0;
  bool mBlendEnabled = false;
  bool mVertexArray = false;
  bool mTexCoordArray = false;
  bool mColorArray = false;
  bool mAlphaTest = false;
  bool mFullscreen = false;
  std::uint8_t mAlphaRef = 0;
  // With this comparison every pixel passes, even if the alpha test is enabled.
  int mAlphaCompare = AlphaCompare::Always;
  int mRequestedWrapS[kMaxUnits] = {};
  int mRequestedWrapT[kMaxUnits] = {};
  int mRequestedMin[kMaxUnits] = {};
  int mRequestedMag[kMaxUnits] = {};
  std::uint32_t mBlendColorArgb = 0;
  // Factors serve as table indices from 0 up, so -1 matches none and the first request can't be
  // mistaken for one already in force.
  int mBlendSrc = -1;
  int mBlendDst = -1;
  bool mForceLinearFilter = false;
  cMatrix4x4 mProjection;
  // Points into this same object, so a member-wise copy would still refer to the source's matrix.
  // It is initialised before mRotationMatrix is constructed and must not be read until then.
  const cMatrix4x4* mRotationInUse = &mRotationMatrix;
  cMatrix4x4 mWorld;
  cMatrix4x4 mView;
  cMatrix4x4 mModelView;
  cMatrix4x4 mRotationMatrix;
  cMatrix4x4 mIdentity;
  int mRotation = 0;
  // Weak entries, so waiting in the queue does not prolong a texture's life; an entry may have
  // expired by the time it is handled.
  std::vector<std::weak_ptr<GlTexture>> mPendingUploads;
  // Bare GL names, so an entry stays usable after the texture object that owned it is gone.
  std::vector<GlName> mDeferredDeletions;
  CriticalSectionLock mLock;
  std::shared_ptr<GlTexture> mPlaceholder;
};

}  // namespace Kit
