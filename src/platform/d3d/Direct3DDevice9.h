#pragma once
// The software Direct3D 9 device: the subset of device operations the
// renderers call, rasterising into 32-bit memory surfaces with Direct3D 9's
// rules (pixel centres on whole coordinates, top-left fill convention,
// affine texturing) and presenting to an SDL window.
//
// Primitives are recorded during a scene and drawn in horizontal bands on a
// few threads when the scene ends, before a lock or read-back, and when the
// render target changes.

#include "platform/d3d/D3D9Types.h"
#include "platform/d3d/Direct3DSurface9.h"
#include "platform/d3d/Direct3DTexture9.h"
#include "platform/d3d/FramePacer.h"
#include "platform/d3d/RasterQueue.h"

#include <memory>
#include <vector>

namespace Kit {

class WindowPresenter;

class Direct3DDevice9 : public std::enable_shared_from_this<Direct3DDevice9> {
 public:
  // Use Direct3D9::CreateDevice; Init finishes the set-up once the device is
  // held by a shared pointer.
  Direct3DDevice9(const D3DCAPS9& caps, const D3DPRESENT_PARAMETERS& params);
  ~Direct3DDevice9();
  Direct3DDevice9(const Direct3DDevice9&) = delete;
  Direct3DDevice9& operator=(const Direct3DDevice9&) = delete;
  HRESULT Init();

  HRESULT GetDeviceCaps(D3DCAPS9* caps) const;
  HRESULT TestCooperativeLevel() const;
  HRESULT Reset(D3DPRESENT_PARAMETERS* params);
  HRESULT Present(const RECT* source, const RECT* dest, void* window, const void* dirty);
  // Shows the frame last presented again, between frames (the window was
  // uncovered); nothing while the device is lost or a frame is being drawn.
  void ShowLastFrame();
  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT Clear(uint32_t count, const RECT* rects, uint32_t flags, D3DCOLOR color, float z,
                uint32_t stencil);

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value);
  HRESULT GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                               uint32_t* value) const;
  HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value);
  HRESULT GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t* value) const;
  HRESULT SetTexture(uint32_t stage, const std::shared_ptr<Direct3DTexture9>& texture);
  HRESULT GetTexture(uint32_t stage, std::shared_ptr<Direct3DTexture9>* texture) const;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) const;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport);
  HRESULT GetViewport(D3DVIEWPORT9* viewport) const;
  HRESULT SetMaterial(const D3DMATERIAL9* material);
  HRESULT SetFVF(uint32_t fvf);
  HRESULT GetFVF(uint32_t* fvf) const;
  // The Direct3D 8 forms: the vertex layout given as the vertex shader, the
  // render target and depth surface set in one call, system-memory image
  // surfaces and whole-surface copies into them (rects and points null).
  HRESULT SetVertexShader(uint32_t fvf) { return SetFVF(fvf); }
  HRESULT SetRenderTarget(const std::shared_ptr<Direct3DSurface9>& target,
                          const std::shared_ptr<Direct3DSurface9>& depth);
  HRESULT CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                             std::shared_ptr<Direct3DSurface9>* surface);
  HRESULT CopyRects(const std::shared_ptr<Direct3DSurface9>& source, const RECT* rects,
                    uint32_t count, const std::shared_ptr<Direct3DSurface9>& destination,
                    const POINT* points);
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* data,
                          uint32_t stride);

  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                        D3DFORMAT format, D3DPOOL pool, std::shared_ptr<Direct3DTexture9>* texture,
                        void* sharedHandle);
  HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                    uint32_t multiSample, uint32_t quality, int32_t discard,
                                    std::shared_ptr<Direct3DSurface9>* surface, void* sharedHandle);
  HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                      D3DPOOL pool, std::shared_ptr<Direct3DSurface9>* surface,
                                      void* sharedHandle);
  HRESULT GetRenderTarget(uint32_t index, std::shared_ptr<Direct3DSurface9>* surface) const;
  HRESULT SetRenderTarget(uint32_t index, const std::shared_ptr<Direct3DSurface9>& surface);
  HRESULT GetDepthStencilSurface(std::shared_ptr<Direct3DSurface9>* surface) const;
  HRESULT SetDepthStencilSurface(const std::shared_ptr<Direct3DSurface9>& surface);
  HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE type,
                        std::shared_ptr<Direct3DSurface9>* surface) const;
  HRESULT GetRenderTargetData(const std::shared_ptr<Direct3DSurface9>& target,
                              const std::shared_ptr<Direct3DSurface9>& destination);

  // Draws everything recorded so far into the current render target.
  void FlushPending();

  // Test and platform controls. LoseDevice makes the device lost as when
  // the window loses full screen; AllowReset lets it be reset again.
  void LoseDevice();
  void AllowReset();
  // In strict mode Reset fails while default-pool resources still live, as
  // the hardware does; otherwise they are marked lost and the reset goes on.
  void SetStrictReset(bool strict) { mStrict = strict; }
  int LiveDefaultPoolResources() const;
  // Count of completed Present calls, and of those that sent their frame
  // to the window: a frame the window already shows is not sent again.
  int PresentCount() const { return mPresentCount; }
  int SentCount() const { return mSentCount; }
  // How many bands of its target the last scene drawn had to draw (the
  // others already held its pixels).
  int BandsDrawn() const { return mQueue.BandsDrawn(); }
  // How long each Present waits after the one before: the display's
  // refresh period unless the interval is immediate or there is no window
  // to show in (zero: no wait).
  FramePacer::Clock::duration PresentPeriod() const { return mPacer.Period(); }

 private:
  enum class CoopState { Ok, Lost, NotReset };

  HRESULT CreateSwapChainSurfaces();
  void ResetStates();
  void TrackDefaultPool(const std::shared_ptr<Direct3DSurface9>& surface);
  uint32_t CurrentRasterState();
  void SetupTarget();
  RasterVertex TransformVertex(const uint8_t* vertex, bool hasColor, bool hasTex,
                               const float* matrix) const;
  void RecordTriangles(const std::vector<RasterVertex>& vertices, uint32_t count, uint32_t state);
  void RecordTriangle(const RasterVertex* v, uint32_t state);
  void RecordLine(const RasterVertex& a, const RasterVertex& b, uint32_t state);
  void RecordPoint(const RasterVertex& a, uint32_t state);
  void ForgetRepaintWindow();
  void UsePresenter(void* window);
  // The back buffer is drawn in the window's surface memory while that
  // holds a frame of its size and format and the window is one of ours
  // (which gives the memory back before it goes), so that presenting needs
  // no copy; else in its own memory, where HomeBackBuffer brings it.
  void LendBackBuffer();
  void HomeBackBuffer();
  // Before SDL may replace the window's surface: a back buffer in a
  // surface the window has outgrown goes home while that memory lasts.
  void KeepBackBufferSafe();
  // Whether the window shows the back buffer as it is: the back buffer is
  // drawn in the window's surface, which has kept its size, and nothing
  // has changed it since it was last sent. Anything else (a new window or
  // surface, a reset, a change of size or mode) sends the frame.
  bool WindowShowsBackBuffer() const;
  // The last change to any row of the back buffer.
  uint64_t BackBufferStamp() const;

  D3DCAPS9 mCaps;
  D3DPRESENT_PARAMETERS mParams;
  std::unique_ptr<WindowPresenter> mPresenter;
  FramePacer mPacer;
  // The window whose uncovering shows the last frame again (ShowLastFrame).
  void* mRepaintWindow = nullptr;
  // The window whose surface memory the back buffer is drawn in.
  void* mLendingWindow = nullptr;
  std::shared_ptr<Direct3DSurface9> mBackBuffer;
  std::shared_ptr<Direct3DSurface9> mAutoDepth;
  std::shared_ptr<Direct3DSurface9> mRenderTarget;
  std::shared_ptr<Direct3DSurface9> mDepthStencil;
  std::vector<std::weak_ptr<Direct3DSurface9>> mDefaultPool;

  uint32_t mRenderStates[kRenderStateCount];
  uint32_t mStageStates[8][kTextureStageStateCount];
  uint32_t mSamplerStates[8][kSamplerStateCount];
  std::shared_ptr<Direct3DTexture9> mTextures[8];
  D3DMATRIX mWorld, mView, mProjection;
  // World times view times projection, while mMatrixKnown.
  float mMatrix[16];
  bool mMatrixKnown = false;
  D3DVIEWPORT9 mViewport;
  D3DMATERIAL9 mMaterial;
  uint32_t mFvf = 0;

  bool mInScene = false;
  bool mStrict = false;
  CoopState mCoop = CoopState::Ok;
  int mPresentCount = 0;
  int mSentCount = 0;
  // The back buffer's change stamp when its frame was last sent to the
  // current presenter's window; 0 before that.
  uint64_t mSentStamp = 0;

  RasterQueue mQueue;
  bool mStateDirty = true;
  std::vector<RasterVertex> mScratch;
};

}  // namespace Kit
