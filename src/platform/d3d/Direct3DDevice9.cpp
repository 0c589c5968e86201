/*
 * Records Direct3D 9 calls as a queue of screen-space primitives and draws them in software when
 * the picture is needed. Setters store state and mark it dirty; a draw transforms its vertices,
 * takes a snapshot of the state and adds primitives that refer to it by index. The queue runs at
 * the end of a scene, on presenting, on a change of render target and before surface copies.
 * Presenting shows the back buffer and may then lend it the window's own memory, so that loan must
 * end before the presenter, the buffer or the device goes. A lost device drops its queue and
 * accepts draws without effect until a reset succeeds.
 */
#include "platform/d3d/Direct3DDevice9.h"

#include "platform/d3d/WindowPresenter.h"
#include "platform/system/PresentCount.h"
#include "platform/window/NativeWindow.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace Kit {
namespace {

D3DMATRIX Identity() {
  D3DMATRIX m{};
  m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
  return m;
}

// Row-major product of a and b. The result is written while the inputs are still being read, so
// out must not be the same array as either of them.
void Multiply(const float* a, const float* b, float* out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
      out[r * 4 + c] = sum;
    }
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 leaves 64.
// Zero would pass that test and is ruled out first.
bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

constexpr float kRectEpsilon = 1e-4f;

bool Near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// Two triangles covering one axis-aligned rectangle become one rectangle,
// drawn one whole span per row.
bool MakeRect(const RasterVertex* a, const RasterVertex* b, RasterPrim& out) {
  // Finds the bounds of all six vertices, starting from the first one.
  float minX = a[0].x, maxX = a[0].x, minY = a[0].y, maxY = a[0].y;
  for (int i = 0; i < 3; ++i)
    for (const RasterVertex* v : {&a[i], &b[i]}) {
      minX = std::min(minX, v->x);
      maxX = std::max(maxX, v->x);
      minY = std::min(minY, v->y);
      maxY = std::max(maxY, v->y);
    }
  // Refuses a pair without width or height. The comparisons are negated so that bounds which are
  // not numbers fail as well.
  if (!(maxX > minX) || !(maxY > minY)) return false;
  // Gives the corners a triangle touches as a four-bit mask, or 0 when a vertex lies off the
  // corners. Bit 0 is the corner at minX and minY, bit 1 is maxX and minY, bit 2 is minX and maxY,
  // bit 3 is maxX and maxY. With bounds 0 to 10, the vertices (0,0), (10,0), (0,10) give 7. Exact
  // comparison works because the bounds are copies of these same coordinates.
  auto corners = [&](const RasterVertex* t) {
    int mask = 0;
    for (int i = 0; i < 3; ++i) {
      const bool onX = t[i].x == minX || t[i].x == maxX;
      const bool onY = t[i].y == minY || t[i].y == maxY;
      if (!onX || !onY) return 0;
      mask |= 1 << ((t[i].x == maxX ? 1 : 0) | (t[i].y == maxY ? 2 : 0));
    }
    return mask;
  };
  const int ma = corners(a), mb = corners(b);
  // Counts the corners in a mask. A triangle that repeats a corner sets the same bit twice, comes
  // out below three and is refused.
  auto bits = [](int m) { return (m & 1) + (m >> 1 & 1) + (m >> 2 & 1) + (m >> 3 & 1); };
  if (bits(ma) != 3 || bits(mb) != 3 || (ma | mb) != 0xF) return false;
  // From here on the output is written even if a later check fails, so the caller must throw it
  // away when the result is false.
  out.v[0] = a[0];
  out.v[1] = a[1];
  out.v[2] = a[2];
  ComputePlanes(out);
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < kRasterAttributes; ++k) {
      // The rectangle is drawn with the planes of the first triangle alone, so the attributes of
      // the second must lie on them too; otherwise the two have to be drawn separately.
      const float predicted = out.plane[k][0] + out.plane[k][1] * b[i].x + out.plane[k][2] * b[i].y;
      // The first two attributes are texture coordinates, with a tolerance that grows with their
      // size: a coordinate of 1 may be off by 0.0002. The others are colour channels from 0 to
      // 255, where a quarter of a step is allowed.
      const float tolerance = k < 2 ? kRectEpsilon * (1.0f + std::fabs(b[i].attr[k])) : 0.25f;
      if (!Near(predicted, b[i].attr[k], tolerance)) return false;
    }
  // This can only clear the flag. One vertex of the second triangle that differs in colour from
  // the first vertex is enough.
  for (int i = 0; i < 3; ++i)
    for (int k = 2; k < kRasterAttributes; ++k)
      if (b[i].attr[k] != a[0].attr[k]) out.flatColor = false;
  out.kind = RasterPrim::Rect;
  out.minY = minY;
  out.maxY = maxY;
  return true;
}

// Whether one operation, as the combiner works it out with the stage's
// texture reading as opaque white, gives back the current value unchanged:
// modulating by white (exact, as x * 255 / 255 rounds to x) or selecting the
// current value. Arguments are read as the combiner reads them.
bool PassesCurrentOn(uint32_t op, uint32_t arg1, uint32_t arg2) {
  // The mask drops the modifier bits above the argument's source, so a modified argument is judged
  // by its source alone.
  const auto white = [](uint32_t arg) { return (arg & 0xF) == D3DTA_TEXTURE; };
  const auto current = [](uint32_t arg) {
    // Anything that is neither texture nor diffuse counts as the current value.
    return (arg & 0xF) != D3DTA_TEXTURE && (arg & 0xF) != D3DTA_DIFFUSE;
  };
  switch (op) {
    case D3DTOP_SELECTARG2:
      return current(arg2);
    case D3DTOP_MODULATE:
      return (current(arg1) && white(arg2)) || (white(arg1) && current(arg2));
    case D3DTOP_ADD:
    case D3DTOP_SUBTRACT:
      return false;
    // Operations not listed above are judged by their first argument, as a plain selection of it.
    default:
      return current(arg1);
  }
}

bool PassesCurrentOn(const RasterStage& s) {
  // Both halves must pass, and a disabled alpha operation counts as passing. With the reset
  // values, stage 0 modulates texture by current, which passes, but its alpha selects the texture,
  // which does not: the stage stays in the combiner.
  return PassesCurrentOn(s.colorOp, s.colorArg1, s.colorArg2) &&
         (s.alphaOp == D3DTOP_DISABLE || PassesCurrentOn(s.alphaOp, s.alphaArg1, s.alphaArg2));
}

}  // namespace

// Only stores the settings. Init must follow before other use, since the presenter and the
// surfaces do not exist until then.
Direct3DDevice9::Direct3DDevice9(const D3DCAPS9& caps, const D3DPRESENT_PARAMETERS& params)
    : mCaps(caps), mParams(params) {}

// The callbacks given to native windows capture this object, so both must be withdrawn before it
// is gone.
Direct3DDevice9::~Direct3DDevice9() {
  // The game may hold the back buffer longer than the device.
  HomeBackBuffer();
  ForgetRepaintWindow();
}

HRESULT Direct3DDevice9::Init() {
  if (mParams.BackBufferWidth == 0 || mParams.BackBufferHeight == 0) return D3DERR_INVALIDCALL;
  // Works although no back buffer exists yet, because HomeBackBuffer checks for that.
  UsePresenter(mParams.hDeviceWindow);
  const HRESULT hr = CreateSwapChainSurfaces();
  if (!Succeeded(hr)) return hr;
  ResetStates();
  return D3D_OK;
}

// Builds the back buffer and the optional depth surface from mParams and binds them as the current
// targets. A surface replaced here lives on for as long as someone else holds it.
HRESULT Direct3DDevice9::CreateSwapChainSurfaces() {
  // The surfaces get a weak reference, since the device owns them and a strong one back would keep
  // both alive for good.
  const auto self = weak_from_this();
  mBackBuffer =
      std::make_shared<Direct3DSurface9>(self, mParams.BackBufferWidth, mParams.BackBufferHeight,
                                         D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  mAutoDepth.reset();
  if (mParams.EnableAutoDepthStencil)
    mAutoDepth = std::make_shared<Direct3DSurface9>(
        self, mParams.BackBufferWidth, mParams.BackBufferHeight, mParams.AutoDepthStencilFormat,
        D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL);
  // These surfaces are not entered with TrackDefaultPool, so a strict Reset does not count them as
  // resources the game forgot to release.
  mRenderTarget = mBackBuffer;
  mDepthStencil = mAutoDepth;
  return D3D_OK;
}

// Puts states, textures, transforms, viewport and vertex format back to their starting values. It
// reads the back buffer size and the depth setting from mParams, so those must be in place first.
void Direct3DDevice9::ResetStates() {
  std::fill(std::begin(mRenderStates), std::end(mRenderStates), 0u);
  // Depth testing starts switched on only when the device made its own depth surface.
  mRenderStates[D3DRS_ZENABLE] = mParams.EnableAutoDepthStencil ? 1 : 0;
  mRenderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
  mRenderStates[D3DRS_ZWRITEENABLE] = 1;
  mRenderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  mRenderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  mRenderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
  mRenderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  mRenderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  mRenderStates[D3DRS_LIGHTING] = 1;
  mRenderStates[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
  for (uint32_t s = 0; s < 8; ++s) {
    std::fill(std::begin(mStageStates[s]), std::end(mStageStates[s]), 0u);
    // Only stage 0 starts enabled. CurrentRasterState stops at the first disabled stage, so the
    // others count only once the stages before them are in use.
    mStageStates[s][D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    mStageStates[s][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    mStageStates[s][D3DTSS_COLORARG2] = D3DTA_CURRENT;
    mStageStates[s][D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    mStageStates[s][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    mStageStates[s][D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    mStageStates[s][D3DTSS_TEXCOORDINDEX] = s;
    std::fill(std::begin(mSamplerStates[s]), std::end(mSamplerStates[s]), 0u);
    mSamplerStates[s][D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    mSamplerStates[s][D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    mSamplerStates[s][D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    mSamplerStates[s][D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    mTextures[s].reset();
  }
  mWorld = mView = mProjection = Identity();
  // The cached product belongs to the old matrices and is worked out again at the next draw.
  mMatrixKnown = false;
  mViewport = D3DVIEWPORT9{0, 0, mParams.BackBufferWidth, mParams.BackBufferHeight, 0.0f, 1.0f};
  mMaterial = D3DMATERIAL9{};
  mFvf = 0;
  mStateDirty = true;
}

HRESULT Direct3DDevice9::GetDeviceCaps(D3DCAPS9* caps) const {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = mCaps;
  return D3D_OK;
}

// The state goes from Ok to Lost through LoseDevice, on to NotReset through AllowReset, and back
// to Ok only through a Reset that succeeds.
HRESULT Direct3DDevice9::TestCooperativeLevel() const {
  switch (mCoop) {
    case CoopState::Lost:
      return D3DERR_DEVICELOST;
    case CoopState::NotReset:
      return D3DERR_DEVICENOTRESET;
    default:
      return D3D_OK;
  }
}

// Drops the drawing still queued. Scene and state settings stay as they are until the reset.
void Direct3DDevice9::LoseDevice() {
  mQueue.Clear();
  mCoop = CoopState::Lost;
}

void Direct3DDevice9::AllowReset() {
  // Has an effect only on a lost device; a working one is not pushed into waiting for a reset.
  if (mCoop == CoopState::Lost) mCoop = CoopState::NotReset;
}

// Remembers a default-pool surface without keeping it alive. Entries whose surface has gone are
// swept out on each call, so the list does not grow with every texture ever made.
void Direct3DDevice9::TrackDefaultPool(const std::shared_ptr<Direct3DSurface9>& surface) {
  mDefaultPool.erase(
      std::remove_if(mDefaultPool.begin(), mDefaultPool.end(),
                     [](const std::weak_ptr<Direct3DSurface9>& w) { return w.expired(); }),
      mDefaultPool.end());
  mDefaultPool.push_back(surface);
}

// Counts the surfaces that somebody still holds and that no earlier reset has marked lost.
int Direct3DDevice9::LiveDefaultPoolResources() const {
  int live = 0;
  for (const auto& weak : mDefaultPool)
    if (auto s = weak.lock(); s && !s->IsLost()) ++live;
  return live;
}

// Checks the request, drops queued drawing, gives up the default pool, then rebuilds the
// presenter, surfaces and states from the new parameters. A call refused by the first two checks
// changes nothing.
HRESULT Direct3DDevice9::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!params || params->BackBufferWidth == 0 || params->BackBufferHeight == 0)
    return D3DERR_INVALIDCALL;
  // A lost device must first be moved on by AllowReset.
  if (mCoop == CoopState::Lost) return D3DERR_DEVICELOST;
  // Cleared before any surface is given up, because recorded samplers point straight at surface
  // pixels. A strict refusal below therefore loses the queued drawing as well.
  mQueue.Clear();
  if (mStrict && LiveDefaultPoolResources() > 0) {
    // The hardware refuses, and the device stays waiting for a good reset.
    mCoop = CoopState::NotReset;
    return D3DERR_INVALIDCALL;
  }
  // Surfaces the game still holds remain valid objects, but once marked lost they no longer work
  // as a texture or a render target.
  for (const auto& weak : mDefaultPool)
    if (auto s = weak.lock()) s->MarkLost();
  mDefaultPool.clear();
  mParams = *params;
  // Needs the new parameters for the interval, and must come before the surfaces are replaced: it
  // ends the loan of window memory to the old back buffer, which the game may go on holding.
  UsePresenter(mParams.hDeviceWindow);
  // A scene left open before the reset is closed, so the next BeginScene is accepted.
  mInScene = false;
  CreateSwapChainSurfaces();
  ResetStates();
  mCoop = CoopState::Ok;
  return D3D_OK;
}

// Describes the current render target to the queue just before it runs, not when primitives are
// recorded, because the back buffer's pixels can move between its own memory and the window's. The
// pitch changes from bytes to 32-bit words: 2560 bytes become 640.
void Direct3DDevice9::SetupTarget() {
  RasterTarget& t = mQueue.target;
  t.pixels = mRenderTarget ? mRenderTarget->RasterPixels() : nullptr;
  t.surface = mRenderTarget.get();
  t.pitchWords = mRenderTarget ? mRenderTarget->Pitch() / 4 : 0;
  t.width = mRenderTarget ? static_cast<int>(mRenderTarget->Width()) : 0;
  t.height = mRenderTarget ? static_cast<int>(mRenderTarget->Height()) : 0;
  t.hasAlpha = mRenderTarget && mRenderTarget->Format() == D3DFMT_A8R8G8B8;
}

// Draws what is queued into the current render target. Code that reads or replaces pixels, or
// changes the target, has to call this first.
void Direct3DDevice9::FlushPending() {
  if (mQueue.Empty()) return;
  SetupTarget();
  mQueue.Execute();
  // The recorded states went with the queue that just ran, so the next draw must take a new
  // snapshot.
  mStateDirty = true;
}

// Finishes the queued drawing, waits for the frame's turn, shows the back buffer if its picture
// changed, and then lends the buffer the window's memory for the next frame. The source and
// destination rectangles are ignored.
HRESULT Direct3DDevice9::Present(const RECT*, const RECT*, void* window, const void*) {
  // A device that waits for its reset is reported as lost here too; TestCooperativeLevel tells the
  // two apart.
  if (mCoop != CoopState::Ok) return D3DERR_DEVICELOST;
  FlushPending();
  // A window passed in takes the place of the device's own for this call, and a change of window
  // needs a new presenter.
  void* target = window ? window : mParams.hDeviceWindow;
  if (target != mPresenter->Window()) UsePresenter(target);
  // Must come before the pixels are read: a loan on a canvas that is no longer current is ended
  // first.
  KeepBackBufferSafe();
  mPacer.Wait();
  // An idle screen (a menu nobody touches) draws the same picture frame
  // after frame: it is not sent to the window, or the display server, again.
  if (!WindowShowsBackBuffer()) {
    mPresenter->Show(mBackBuffer->ReadPixels(), static_cast<int>(mBackBuffer->Width()),
                     static_cast<int>(mBackBuffer->Height()), mBackBuffer->Pitch());
    ++mSentCount;
  }
  mSentStamp = BackBufferStamp();
  // Counts each successful call, also when the picture was not sent; mSentCount counts only the
  // frames handed to the presenter here.
  ++mPresentCount;
  CountPresent();
  if (target != mRepaintWindow) {
    // Between frames the back buffer holds the frame last presented, so an
    // uncovered window is shown it again.
    ForgetRepaintWindow();
    if (NativeWindow* ours = NativeWindow::FromSdlWindow(static_cast<SDL_Window*>(target))) {
      ours->SetLastFrameShower(this, [this] { ShowLastFrame(); });
      mRepaintWindow = target;
    }
  }
  // Comes last, after the picture was shown, so that the next frame can be drawn directly into the
  // window's memory.
  LendBackBuffer();
  return D3D_OK;
}

// Tells whether showing the frame again can be skipped. Something must have been sent through this
// presenter, the back buffer must lie in the window's memory, that memory must still be current,
// and no row may have changed since the last present.
bool Direct3DDevice9::WindowShowsBackBuffer() const {
  return mSentStamp != 0 && mBackBuffer->PixelsLent() && mPresenter->CanvasCurrent() &&
         BackBufferStamp() == mSentStamp;
}

// Asks for the latest change over the full height, so a change in a single row is enough to have
// the frame sent.
uint64_t Direct3DDevice9::BackBufferStamp() const {
  return mBackBuffer->LastChange(0, static_cast<int>(mBackBuffer->Height()));
}

// Replaces the presenter, and with it the frame pacing and the number of pixels given to each
// drawing thread. The loan ends first, since it belongs to the old presenter's canvas.
void Direct3DDevice9::UsePresenter(void* window) {
  HomeBackBuffer();
  mPresenter = std::make_unique<WindowPresenter>(window);
  // Zero means nothing was sent through this presenter yet, which makes WindowShowsBackBuffer
  // false for its first frame.
  mSentStamp = 0;
  // The default interval waits for the display as interval one does.
  const bool paced = window && mParams.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
  mPacer.SetPeriod(paced ? FramePacer::RefreshPeriod(mPresenter->RefreshRate())
                         : FramePacer::Clock::duration::zero());
  // A paced frame has the refresh period to be drawn in: the scene wakes
  // only as many threads as draw it within a quarter of that (at a
  // conservative 2 ns a pixel a thread), since each thread woken costs
  // processor time of its own. Unpaced, every thread that pays for itself
  // draws, for the most frames a second.
  constexpr double kSecondsPerPixel = 2e-9;
  const double quarter = std::chrono::duration<double>(mPacer.Period()).count() / 4.0;
  // With a period of 16 ms, a quarter is 4 ms, and at 2 ns a pixel that gives 2,000,000 pixels to
  // a thread. Unpaced, the quarter is 0 and the minimum applies.
  mQueue.pixelsPerThread = std::max(RasterQueue::kMinPixelsPerThread, quarter / kSecondsPerPixel);
}

// Runs when the native window calls back, outside Present, so it leaves the counters and the sent
// stamp alone. It does nothing while the device is lost or drawing is queued.
void Direct3DDevice9::ShowLastFrame() {
  if (mCoop != CoopState::Ok || !mPresenter || !mBackBuffer || !mQueue.Empty()) return;
  KeepBackBufferSafe();
  mPresenter->Show(mBackBuffer->ReadPixels(), static_cast<int>(mBackBuffer->Width()),
                   static_cast<int>(mBackBuffer->Height()), mBackBuffer->Pitch());
}

// Moves the back buffer into the window's canvas when there is one to be had; otherwise the buffer
// goes back to its own memory.
void Direct3DDevice9::LendBackBuffer() {
  KeepBackBufferSafe();
  // Only a window known to NativeWindow qualifies, because the device must be able to register a
  // callback that ends the loan.
  NativeWindow* ours = NativeWindow::FromSdlWindow(static_cast<SDL_Window*>(mPresenter->Window()));
  int pitch = 0;
  uint32_t* canvas = ours ? mPresenter->Canvas(static_cast<int>(mBackBuffer->Width()),
                                               static_cast<int>(mBackBuffer->Height()), pitch)
                          : nullptr;
  if (!canvas) {
    HomeBackBuffer();
    return;
  }
  mBackBuffer->LendPixels(canvas, pitch);
  // The callback is registered once per lending window, not on each frame. Through it the window
  // can end the loan by itself.
  if (mLendingWindow != mPresenter->Window()) {
    ours->SetSurfaceBorrower(this, [this] { HomeBackBuffer(); });
    mLendingWindow = mPresenter->Window();
  }
}

// Ends the loan and withdraws the callback. It may be called at any time, also before a back
// buffer exists or when nothing is lent.
void Direct3DDevice9::HomeBackBuffer() {
  if (mBackBuffer) mBackBuffer->LendPixels(nullptr, 0);
  if (!mLendingWindow) return;
  // The window is looked up again here and not kept as a pointer, so one that is no longer found
  // is skipped.
  if (NativeWindow* ours = NativeWindow::FromSdlWindow(static_cast<SDL_Window*>(mLendingWindow)))
    ours->ClearSurfaceBorrower(this);
  mLendingWindow = nullptr;
}

// Ends a loan whose canvas is out of date, before anyone touches the pixels. The presenter is
// asked only when pixels are lent, so it has to exist for as long as a loan does.
void Direct3DDevice9::KeepBackBufferSafe() {
  if (mBackBuffer && mBackBuffer->PixelsLent() && !mPresenter->CanvasCurrent()) HomeBackBuffer();
}

// Withdraws the repaint callback from the window that has it. Present calls this before it
// registers with another window, so at most one window can ask for the last frame.
void Direct3DDevice9::ForgetRepaintWindow() {
  if (!mRepaintWindow) return;
  if (NativeWindow* ours = NativeWindow::FromSdlWindow(static_cast<SDL_Window*>(mRepaintWindow)))
    ours->ClearLastFrameShower(this);
  mRepaintWindow = nullptr;
}

HRESULT Direct3DDevice9::BeginScene() {
  if (mCoop != CoopState::Ok) return D3DERR_DEVICELOST;
  // Scenes do not nest: a second call before EndScene is refused and leaves the first scene open.
  if (mInScene) return D3DERR_INVALIDCALL;
  mInScene = true;
  return D3D_OK;
}

HRESULT Direct3DDevice9::EndScene() {
  // The device state is not checked, so a scene opened before a loss can still be closed;
  // LoseDevice has dropped its drawing by then.
  if (!mInScene) return D3DERR_INVALIDCALL;
  mInScene = false;
  FlushPending();
  return D3D_OK;
}

// Records the clear as primitives in the queue, which keeps it in order with the draws around it.
// It is allowed outside a scene, and Present then carries it out.
HRESULT Direct3DDevice9::Clear(uint32_t count, const RECT* rects, uint32_t flags, D3DCOLOR color,
                               float, uint32_t) {
  // A lost device reports success and records nothing, as DrawPrimitiveUP does.
  if (mCoop != CoopState::Ok) return D3D_OK;
  if (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) {
    // This fails the entire call, so the colour is not cleared either when both were asked for.
    if (!mDepthStencil) return D3DERR_INVALIDCALL;  // the depth values themselves are never read
  }
  if (!(flags & D3DCLEAR_TARGET) || !mRenderTarget) return D3D_OK;
  const int vx0 = static_cast<int>(mViewport.X), vy0 = static_cast<int>(mViewport.Y);
  // The viewport is cut to the render target, so the rectangles below cannot reach outside its
  // pixels.
  const int vx1 = std::min<int>(vx0 + static_cast<int>(mViewport.Width),
                                static_cast<int>(mRenderTarget->Width()));
  const int vy1 = std::min<int>(vy0 + static_cast<int>(mViewport.Height),
                                static_cast<int>(mRenderTarget->Height()));
  // Cuts one rectangle to the viewport and queues it. With a viewport from 0 to 640, a rectangle
  // from -10 to 50 becomes 0 to 50; one that lies fully outside ends up empty and is dropped.
  auto add = [&](int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, vx0);
    y0 = std::max(y0, vy0);
    x1 = std::min(x1, vx1);
    y1 = std::min(y1, vy1);
    if (x0 >= x1 || y0 >= y1) return;
    RasterPrim p{};
    p.kind = RasterPrim::Clear;
    p.clearColor = color;
    p.rect[0] = x0;
    p.rect[1] = y0;
    p.rect[2] = x1;
    p.rect[3] = y1;
    // The right and bottom edges are exclusive, so maxY is one past the last row cleared. No
    // raster state is recorded, as a clear takes only its colour and rectangle.
    p.minY = static_cast<float>(y0);
    p.maxY = static_cast<float>(y1);
    mQueue.prims.push_back(p);
  };
  // Without rectangles the whole viewport is cleared.
  if (count == 0 || !rects) {
    add(vx0, vy0, vx1, vy1);
  } else {
    for (uint32_t i = 0; i < count; ++i)
      add(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
  }
  return D3D_OK;
}

HRESULT Direct3DDevice9::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
  // Setting a value that is already there keeps the snapshot valid, so draws between redundant
  // calls share one recorded state.
  if (mRenderStates[state] != value) mStateDirty = true;
  mRenderStates[state] = value;
  return D3D_OK;
}

HRESULT Direct3DDevice9::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) const {
  if (state >= kRenderStateCount || !value) return D3DERR_INVALIDCALL;
  *value = mRenderStates[state];
  return D3D_OK;
}

HRESULT Direct3DDevice9::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                              uint32_t value) {
  if (stage >= 8 || type >= kTextureStageStateCount) return D3DERR_INVALIDCALL;
  // Addressing and filter modes were stage states in Direct3D 8. They go to the sampler table,
  // where CurrentRasterState reads them, so setting them either way has the same effect.
  switch (type) {
    case D3DTSS_ADDRESSU:
      return SetSamplerState(stage, D3DSAMP_ADDRESSU, value);
    case D3DTSS_ADDRESSV:
      return SetSamplerState(stage, D3DSAMP_ADDRESSV, value);
    case D3DTSS_MAGFILTER:
      return SetSamplerState(stage, D3DSAMP_MAGFILTER, value);
    case D3DTSS_MINFILTER:
      return SetSamplerState(stage, D3DSAMP_MINFILTER, value);
    default:
      break;
  }
  if (mStageStates[stage][type] != value) mStateDirty = true;
  mStageStates[stage][type] = value;
  return D3D_OK;
}

HRESULT Direct3DDevice9::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                              uint32_t* value) const {
  if (stage >= 8 || type >= kTextureStageStateCount || !value) return D3DERR_INVALIDCALL;
  *value = mStageStates[stage][type];
  return D3D_OK;
}

HRESULT Direct3DDevice9::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                         uint32_t value) {
  if (sampler >= 8 || type >= kSamplerStateCount) return D3DERR_INVALIDCALL;
  if (mSamplerStates[sampler][type] != value) mStateDirty = true;
  mSamplerStates[sampler][type] = value;
  return D3D_OK;
}

HRESULT Direct3DDevice9::GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                         uint32_t* value) const {
  if (sampler >= 8 || type >= kSamplerStateCount || !value) return D3DERR_INVALIDCALL;
  *value = mSamplerStates[sampler][type];
  return D3D_OK;
}

// Binds a texture to a stage, or unbinds the stage when the pointer is null. The device keeps a
// reference, so the game may release its own.
HRESULT Direct3DDevice9::SetTexture(uint32_t stage,
                                    const std::shared_ptr<Direct3DTexture9>& texture) {
  // The capabilities can narrow the number of stages but not widen it, as the tables here hold
  // eight.
  if (stage >= mCaps.MaxSimultaneousTextures || stage >= 8) return D3DERR_INVALIDCALL;
  if (mTextures[stage] != texture) mStateDirty = true;
  mTextures[stage] = texture;
  return D3D_OK;
}

HRESULT Direct3DDevice9::GetTexture(uint32_t stage,
                                    std::shared_ptr<Direct3DTexture9>* texture) const {
  if (stage >= 8 || !texture) return D3DERR_INVALIDCALL;
  *texture = mTextures[stage];
  return D3D_OK;
}

// Stores one of the three matrices and only marks the combined one as out of date; the
// multiplication waits for the next draw, so setting all three costs one recalculation.
HRESULT Direct3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (type) {
    case D3DTS_WORLD:
      mWorld = *matrix;
      mMatrixKnown = false;
      return D3D_OK;
    case D3DTS_VIEW:
      mView = *matrix;
      mMatrixKnown = false;
      return D3D_OK;
    case D3DTS_PROJECTION:
      mProjection = *matrix;
      mMatrixKnown = false;
      return D3D_OK;
  }
  return D3DERR_INVALIDCALL;
}

HRESULT Direct3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix) const {
  if (!matrix) return D3DERR_INVALIDCALL;
  switch (type) {
    case D3DTS_WORLD:
      *matrix = mWorld;
      return D3D_OK;
    case D3DTS_VIEW:
      *matrix = mView;
      return D3D_OK;
    case D3DTS_PROJECTION:
      *matrix = mProjection;
      return D3D_OK;
  }
  return D3DERR_INVALIDCALL;
}

HRESULT Direct3DDevice9::SetViewport(const D3DVIEWPORT9* viewport) {
  if (!viewport || !mRenderTarget) return D3DERR_INVALIDCALL;
  if (viewport->X + viewport->Width > mRenderTarget->Width() ||
      viewport->Y + viewport->Height > mRenderTarget->Height())
    return D3DERR_INVALIDCALL;
  // Vertices already recorded were mapped through the old viewport and keep their place. Later
  // draws use the new one and, through the dirty flag, a new clip rectangle.
  mViewport = *viewport;
  mStateDirty = true;
  return D3D_OK;
}

HRESULT Direct3DDevice9::GetViewport(D3DVIEWPORT9* viewport) const {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = mViewport;
  return D3D_OK;
}

HRESULT Direct3DDevice9::SetMaterial(const D3DMATERIAL9* material) {
  if (!material) return D3DERR_INVALIDCALL;
  mMaterial = *material;
  return D3D_OK;
}

HRESULT Direct3DDevice9::SetFVF(uint32_t fvf) {
  // Any value is accepted here; DrawPrimitiveUP checks it. The raster state stays valid, because
  // the format only decides how vertices are unpacked.
  mFvf = fvf;
  return D3D_OK;
}

HRESULT Direct3DDevice9::GetFVF(uint32_t* fvf) const {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = mFvf;
  return D3D_OK;
}

// Gives the index of the snapshot that new primitives should refer to, and takes a new one only
// after something changed. Primitives recorded earlier keep their own index, so changing a state
// between two draws does not affect the first.
uint32_t Direct3DDevice9::CurrentRasterState() {
  // The last snapshot is used again only while the queue still holds it; an empty list forces a
  // new one even if no state changed.
  if (!mStateDirty && !mQueue.states.empty())
    return static_cast<uint32_t>(mQueue.states.size() - 1);
  RasterState st;
  for (int s = 0; s < 8; ++s) {
    const uint32_t* ss = mStageStates[s];
    // The first disabled stage ends the chain, whatever the stages after it contain.
    if (ss[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
    const RasterStage stage{ss[D3DTSS_COLOROP], ss[D3DTSS_COLORARG1], ss[D3DTSS_COLORARG2],
                            ss[D3DTSS_ALPHAOP], ss[D3DTSS_ALPHAARG1], ss[D3DTSS_ALPHAARG2]};
    const auto& texture = mTextures[s];
    // A texture whose surface was lost in a reset is treated as if none were bound.
    const bool textured = texture && !texture->Surface()->IsLost();
    // A stage without a texture that only passes the current colour on
    // cannot change a pixel: it is left out of the combiner.
    if (!textured && PassesCurrentOn(stage)) continue;
    // Stages are packed without gaps. If stage 0 is left out and stage 1 is used, stage 1 lands in
    // slot 0, while its texture and sampler states are still read from entry 1.
    const int n = st.stageCount;
    st.stages[n] = stage;
    RasterSampler& sampler = st.samplers[n];
    if (textured) {
      const auto& surface = texture->Surface();
      sampler.texels = surface->SamplePixels();
      sampler.surface = surface.get();
      sampler.opaque = surface->Opaque();
      sampler.uniform = surface->Uniform(sampler.uniformTexel);
      sampler.width = static_cast<int>(surface->Width());
      sampler.height = static_cast<int>(surface->Height());
      // The sampler holds raw pointers, so the queue takes a reference: the game may release the
      // texture before the queue runs.
      mQueue.keepAlive.push_back(surface);
    }
    // The magnification filter alone decides between linear and point sampling.
    sampler.linear = mSamplerStates[s][D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR;
    // Addressing modes other than wrap are not told apart here.
    sampler.wrapU = mSamplerStates[s][D3DSAMP_ADDRESSU] == D3DTADDRESS_WRAP;
    sampler.wrapV = mSamplerStates[s][D3DSAMP_ADDRESSV] == D3DTADDRESS_WRAP;
    st.stageCount = n + 1;
  }
  st.blend = mRenderStates[D3DRS_ALPHABLENDENABLE] != 0;
  st.srcBlend = mRenderStates[D3DRS_SRCBLEND];
  st.destBlend = mRenderStates[D3DRS_DESTBLEND];
  st.blendFactor = mRenderStates[D3DRS_BLENDFACTOR];
  st.alphaTest = mRenderStates[D3DRS_ALPHATESTENABLE] != 0;
  st.alphaFunc = mRenderStates[D3DRS_ALPHAFUNC];
  // Only the low eight bits count: 0x1FF acts as 0xFF.
  st.alphaRef = mRenderStates[D3DRS_ALPHAREF] & 0xFF;
  st.clipX0 = static_cast<int>(mViewport.X);
  st.clipY0 = static_cast<int>(mViewport.Y);
  // The clip rectangle is held inside the render target, so pixels beyond its edge are not drawn.
  st.clipX1 = std::min<int>(st.clipX0 + static_cast<int>(mViewport.Width),
                            static_cast<int>(mRenderTarget->Width()));
  st.clipY1 = std::min<int>(st.clipY0 + static_cast<int>(mViewport.Height),
                            static_cast<int>(mRenderTarget->Height()));
  mQueue.states.push_back(st);
  mStateDirty = false;
  return static_cast<uint32_t>(mQueue.states.size() - 1);
}

// Turns one vertex from the caller's memory into screen position and attributes. The layout is
// twelve bytes of position, then four of colour and eight of texture coordinates, each only if
// present.
RasterVertex Direct3DDevice9::TransformVertex(const uint8_t* vertex, bool hasColor, bool hasTex,
                                              const float* m) const {
  float p[3];
  // Copied byte by byte because the caller's data need not be aligned for floats.
  std::memcpy(p, vertex, sizeof(p));
  // The position is a row vector multiplied from the left, with an implied fourth component of 1.
  // The depth result is not worked out, as nothing here uses it.
  const float cx = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
  const float cy = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
  const float cw = p[0] * m[3] + p[1] * m[7] + p[2] * m[11] + m[15];
  RasterVertex v{};
  // Keeps the division below finite when the vertex lies in the plane of the eye.
  const float w = std::fabs(cw) < 1e-12f ? 1e-12f : cw;
  // Maps -1 to 1 onto the viewport, with y turned over because rows count downwards. In a viewport
  // of 640 by 480 at the origin, the middle gives x = 320, and a y of 1 gives row 0.
  v.x = static_cast<float>(mViewport.X) +
        (cx / w + 1.0f) * 0.5f * static_cast<float>(mViewport.Width);
  v.y = static_cast<float>(mViewport.Y) +
        (1.0f - cy / w) * 0.5f * static_cast<float>(mViewport.Height);
  size_t offset = 12;
  // Vertices without a colour count as opaque white.
  uint32_t colour = 0xFFFFFFFFu;
  if (hasColor) {
    std::memcpy(&colour, vertex + offset, 4);
    offset += 4;
  }
  if (hasTex) std::memcpy(v.attr, vertex + offset, 8);
  // The channels are stored as blue, green, red, alpha. The colour 0x80FF4020 gives 32, 64, 255
  // and 128.
  v.attr[2] = static_cast<float>(colour & 0xFF);
  v.attr[3] = static_cast<float>(colour >> 8 & 0xFF);
  v.attr[4] = static_cast<float>(colour >> 16 & 0xFF);
  v.attr[5] = static_cast<float>(colour >> 24);
  return v;
}

// Checks the call, transforms the vertices and records the primitives. The vertices are copied, so
// the caller's memory is needed only during the call and nothing is drawn yet.
HRESULT Direct3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t count, const void* data,
                                         uint32_t stride) {
  if (mCoop != CoopState::Ok) return D3D_OK;
  if (!mInScene || !data || !(mFvf & D3DFVF_XYZ) || !mRenderTarget || !mRenderTarget->ReadPixels())
    return D3DERR_INVALIDCALL;
  const bool hasColor = (mFvf & D3DFVF_DIFFUSE) != 0;
  const bool hasTex = (mFvf & D3DFVF_TEX1) != 0;
  // With colour and texture coordinates a vertex takes 12 + 4 + 8 = 24 bytes. The stride may be
  // larger, and the extra bytes are skipped.
  const uint32_t size = 12 + (hasColor ? 4 : 0) + (hasTex ? 8 : 0);
  if (stride < size) return D3DERR_INVALIDCALL;
  // Only lists of triangles and lines are supported; other types give 0 here and are refused.
  const uint32_t perPrim = type == D3DPT_TRIANGLELIST ? 3 : (type == D3DPT_LINELIST ? 2 : 0);
  if (perPrim == 0) return D3DERR_INVALIDCALL;
  // Tested after the other checks, so a faulty call is reported even when it draws nothing.
  if (count == 0) return D3D_OK;

  // Worked out again only after a transform changed: most draws share it.
  if (!mMatrixKnown) {
    float worldView[16];
    // Row vectors pass through world first, then view, then projection, so the matrices are
    // multiplied in that order. The temporary is needed because Multiply cannot write over its own
    // input.
    Multiply(mWorld.m, mView.m, worldView);
    Multiply(worldView, mProjection.m, mMatrix);
    mMatrixKnown = true;
  }
  const float* matrix = mMatrix;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The buffer is a member so that its memory is used again from draw to draw.
  mScratch.resize(static_cast<size_t>(count) * perPrim);
  for (size_t i = 0; i < mScratch.size(); ++i)
    mScratch[i] = TransformVertex(bytes + i * stride, hasColor, hasTex, matrix);

  // One snapshot serves all primitives of this call.
  const uint32_t state = CurrentRasterState();
  if (type == D3DPT_LINELIST) {
    for (uint32_t i = 0; i < count; ++i) RecordLine(mScratch[i * 2], mScratch[i * 2 + 1], state);
  } else {
    RecordTriangles(mScratch, count, state);
  }
  return D3D_OK;
}

// Applies culling and the fill mode while recording, then tries to join neighbouring triangles
// into rectangles. Both settings are read here, once per call.
void Direct3DDevice9::RecordTriangles(const std::vector<RasterVertex>& v, uint32_t count,
                                      uint32_t state) {
  const uint32_t fill = mRenderStates[D3DRS_FILLMODE];
  const uint32_t cull = mRenderStates[D3DRS_CULLMODE];
  auto culled = [&](const RasterVertex* t) {
    // Twice the signed area. For (0,0), (10,0), (0,10) it is 10 * 10 - 0 * 0 = 100, clockwise on
    // screen, which the default mode keeps. An area of exactly zero is not culled in either mode.
    const float area =
        (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
    // y grows downwards, so a positive area is clockwise on screen.
    if (cull == D3DCULL_CCW) return area < 0.0f;
    if (cull == D3DCULL_CW) return area > 0.0f;
    return false;
  };
  for (uint32_t i = 0; i < count; ++i) {
    const RasterVertex* t = &v[static_cast<size_t>(i) * 3];
    if (culled(t)) continue;
    if (fill == D3DFILL_WIREFRAME) {
      // The three edges become separate lines, so an edge shared by two triangles is recorded
      // twice.
      RecordLine(t[0], t[1], state);
      RecordLine(t[1], t[2], state);
      RecordLine(t[2], t[0], state);
      continue;
    }
    if (fill == D3DFILL_POINT) {
      for (int k = 0; k < 3; ++k) RecordPoint(t[k], state);
      continue;
    }
    // The next triangle is tried as a partner only if it would be drawn itself; joining a culled
    // one would make it visible.
    if (i + 1 < count && !culled(t + 3)) {
      RasterPrim rect{};
      rect.state = state;
      if (MakeRect(t, t + 3, rect)) {
        mQueue.prims.push_back(rect);
        // The partner is already part of the rectangle, so the loop must step over it.
        ++i;
        continue;
      }
    }
    RecordTriangle(t, state);
  }
}

// Records one filled triangle with the planes for its attributes and the range of rows it spans.
void Direct3DDevice9::RecordTriangle(const RasterVertex* v, uint32_t state) {
  RasterPrim p{};
  p.kind = RasterPrim::Triangle;
  p.state = state;
  for (int k = 0; k < 3; ++k) p.v[k] = v[k];
  // Must follow the copying of the vertices, from which the planes are worked out.
  ComputePlanes(p);
  p.minY = std::min({v[0].y, v[1].y, v[2].y});
  p.maxY = std::max({v[0].y, v[1].y, v[2].y});
  mQueue.prims.push_back(p);
}

void Direct3DDevice9::RecordLine(const RasterVertex& a, const RasterVertex& b, uint32_t state) {
  RasterPrim p{};
  p.kind = RasterPrim::Line;
  p.state = state;
  p.v[0] = a;
  p.v[1] = b;
  // A line has two ends; the spare third vertex repeats the second so that it holds defined
  // values.
  p.v[2] = b;
  p.minY = std::min(a.y, b.y);
  p.maxY = std::max(a.y, b.y);
  mQueue.prims.push_back(p);
}

void Direct3DDevice9::RecordPoint(const RasterVertex& a, uint32_t state) {
  RasterPrim p{};
  p.kind = RasterPrim::Point;
  p.state = state;
  // All three vertices are the same, and the row range shrinks to a single y.
  p.v[0] = p.v[1] = p.v[2] = a;
  p.minY = p.maxY = a.y;
  mQueue.prims.push_back(p);
}

HRESULT Direct3DDevice9::CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                       uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                       std::shared_ptr<Direct3DTexture9>* texture, void*) {
  if (!texture) return D3DERR_INVALIDCALL;
  // Emptied first, so that a refused request does not leave the caller with an older texture.
  texture->reset();
  // Zero or one level is accepted, and both give a single level.
  if (width == 0 || height == 0 || levels > 1) return D3DERR_INVALIDCALL;
  if (width > mCaps.MaxTextureWidth || height > mCaps.MaxTextureHeight) return D3DERR_INVALIDCALL;
  // Sizes such as 96 by 64 are refused only if the capabilities demand powers of two without the
  // conditional exception. The default capabilities set neither flag.
  if ((mCaps.TextureCaps & D3DPTEXTURECAPS_POW2) &&
      !(mCaps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) &&
      (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)))
    return D3DERR_INVALIDCALL;
  if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8 && format != D3DFMT_DXT5)
    return D3DERR_INVALIDCALL;
  if (format == D3DFMT_DXT5 && (usage & D3DUSAGE_RENDERTARGET)) return D3DERR_INVALIDCALL;
  if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  if (pool == D3DPOOL_SYSTEMMEM && (usage & D3DUSAGE_RENDERTARGET)) return D3DERR_INVALIDCALL;
  auto surface =
      std::make_shared<Direct3DSurface9>(weak_from_this(), width, height, format, pool, usage);
  // Only default-pool surfaces are given up by a reset; those from other pools are not tracked and
  // come through it unmarked.
  if (pool == D3DPOOL_DEFAULT) TrackDefaultPool(surface);
  *texture = std::make_shared<Direct3DTexture9>(std::move(surface));
  return D3D_OK;
}

HRESULT Direct3DDevice9::CreateDepthStencilSurface(uint32_t width, uint32_t height,
                                                   D3DFORMAT format, uint32_t, uint32_t, int32_t,
                                                   std::shared_ptr<Direct3DSurface9>* surface,
                                                   void*) {
  if (!surface) return D3DERR_INVALIDCALL;
  surface->reset();
  if (width == 0 || height == 0 || (format != D3DFMT_D16 && format != D3DFMT_D24S8))
    return D3DERR_INVALIDCALL;
  *surface = std::make_shared<Direct3DSurface9>(weak_from_this(), width, height, format,
                                                D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL);
  // Depth surfaces are placed in the default pool, so the game has to release them before a strict
  // reset.
  TrackDefaultPool(*surface);
  return D3D_OK;
}

HRESULT Direct3DDevice9::CreateOffscreenPlainSurface(uint32_t width, uint32_t height,
                                                     D3DFORMAT format, D3DPOOL pool,
                                                     std::shared_ptr<Direct3DSurface9>* surface,
                                                     void*) {
  if (!surface) return D3DERR_INVALIDCALL;
  surface->reset();
  if (width == 0 || height == 0 || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8))
    return D3DERR_INVALIDCALL;
  *surface = std::make_shared<Direct3DSurface9>(weak_from_this(), width, height, format, pool, 0);
  // Tracked only in the default pool, as with textures; CreateImageSurface asks for system memory
  // and is not affected by a reset.
  if (pool == D3DPOOL_DEFAULT) TrackDefaultPool(*surface);
  return D3D_OK;
}

HRESULT Direct3DDevice9::GetRenderTarget(uint32_t index,
                                         std::shared_ptr<Direct3DSurface9>* surface) const {
  if (index != 0 || !surface) return D3DERR_INVALIDCALL;
  *surface = mRenderTarget;
  return mRenderTarget ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3DDevice9::SetRenderTarget(uint32_t index,
                                         const std::shared_ptr<Direct3DSurface9>& surface) {
  // Only the single target 0 exists, and it cannot be unbound: a null surface is refused.
  if (index != 0 || !surface || surface->IsLost() || !(surface->Usage() & D3DUSAGE_RENDERTARGET) ||
      !surface->ReadPixels())
    return D3DERR_INVALIDCALL;
  // Refuses a surface made by another device, and also one whose device is already gone.
  if (surface->Device().lock().get() != this) return D3DERR_INVALIDCALL;
  // SetupTarget reads the target when the queue runs, so pending primitives must be drawn before
  // it changes or they would land in the new surface.
  if (surface != mRenderTarget) FlushPending();
  mRenderTarget = surface;
  // As on the hardware, a new render target resets the viewport to all of it.
  mViewport = D3DVIEWPORT9{0, 0, surface->Width(), surface->Height(), 0.0f, 1.0f};
  mStateDirty = true;
  return D3D_OK;
}

HRESULT Direct3DDevice9::GetDepthStencilSurface(std::shared_ptr<Direct3DSurface9>* surface) const {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = mDepthStencil;
  return mDepthStencil ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3DDevice9::SetDepthStencilSurface(const std::shared_ptr<Direct3DSurface9>& surface) {
  // Null is allowed and leaves the device without a depth surface; Clear then refuses to clear
  // depth.
  if (surface && !(surface->Usage() & D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
  mDepthStencil = surface;
  return D3D_OK;
}

HRESULT Direct3DDevice9::GetBackBuffer(uint32_t swapChain, uint32_t index, D3DBACKBUFFER_TYPE,
                                       std::shared_ptr<Direct3DSurface9>* surface) const {
  if (swapChain != 0 || index != 0 || !surface) return D3DERR_INVALIDCALL;
  *surface = mBackBuffer;
  return D3D_OK;
}

// Copies a whole render target into a system-memory surface of the same size. Faulty arguments are
// reported before a lost device is.
HRESULT Direct3DDevice9::GetRenderTargetData(const std::shared_ptr<Direct3DSurface9>& target,
                                             const std::shared_ptr<Direct3DSurface9>& destination) {
  if (!target || !destination || !target->ReadPixels() || !destination->ReadPixels())
    return D3DERR_INVALIDCALL;
  if (!(target->Usage() & D3DUSAGE_RENDERTARGET) || destination->Pool() != D3DPOOL_SYSTEMMEM)
    return D3DERR_INVALIDCALL;
  if (target->Width() != destination->Width() || target->Height() != destination->Height())
    return D3DERR_INVALIDCALL;
  if (mCoop != CoopState::Ok || target->IsLost()) return D3DERR_DEVICELOST;
  // Queued drawing may belong to this target, so it is carried out before the pixels are read.
  FlushPending();
  // The back buffer's rows may lie in the window's memory, with its pitch.
  const auto* from = reinterpret_cast<const uint8_t*>(target->ReadPixels());
  // The destination's rows are packed at four bytes a pixel, while the source may have a wider
  // pitch or lie in window memory. The copy therefore goes row by row, 2560 bytes for a width of
  // 640.
  const size_t row = static_cast<size_t>(target->Width()) * 4;
  for (uint32_t y = 0; y < target->Height(); ++y)
    std::memcpy(destination->Bytes().data() + y * row,
                from + static_cast<ptrdiff_t>(y) * target->Pitch(), row);
  if (target->Format() == D3DFMT_X8R8G8B8) {
    uint32_t* px = destination->Pixels();
    // This format has no alpha, so the unused byte is set to opaque: 0x00123456 becomes
    // 0xFF123456.
    for (size_t i = 0; i < destination->Bytes().size() / 4; ++i) px[i] |= 0xFF000000u;
  }
  return D3D_OK;
}

HRESULT Direct3DDevice9::SetRenderTarget(const std::shared_ptr<Direct3DSurface9>& target,
                                         const std::shared_ptr<Direct3DSurface9>& depth) {
  // In this two-surface form a null target keeps the current one, while a null depth surface does
  // unbind the old one. If the target is refused, the depth surface stays as it was.
  if (target) {
    const HRESULT hr = SetRenderTarget(0, target);
    if (!Succeeded(hr)) return hr;
  }
  return SetDepthStencilSurface(depth);
}

HRESULT Direct3DDevice9::CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format,
                                            std::shared_ptr<Direct3DSurface9>* surface) {
  return CreateOffscreenPlainSurface(width, height, format, D3DPOOL_SYSTEMMEM, surface, nullptr);
}

HRESULT Direct3DDevice9::CopyRects(const std::shared_ptr<Direct3DSurface9>& source,
                                   const RECT* rects, uint32_t count,
                                   const std::shared_ptr<Direct3DSurface9>& destination,
                                   const POINT* points) {
  // Only copies of a whole surface are supported; a call with rectangles or points is refused.
  if (rects || count || points || !source || !destination || !source->ReadPixels() ||
      !destination->ReadPixels())
    return D3DERR_INVALIDCALL;
  // This path flushes, handles the pitch and fills in alpha, but needs a destination in system
  // memory.
  if (source->Usage() & D3DUSAGE_RENDERTARGET) return GetRenderTargetData(source, destination);
  if (source->Width() != destination->Width() || source->Height() != destination->Height() ||
      source->Format() != destination->Format())
    return D3DERR_INVALIDCALL;
  // Queued draws may still sample the destination, so they must run before its pixels are
  // overwritten.
  FlushPending();
  std::memcpy(destination->Bytes().data(), source->Bytes().data(), source->Bytes().size());
  return D3D_OK;
}

}  // namespace Kit
