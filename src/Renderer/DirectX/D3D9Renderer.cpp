/*
 * Draws 2D quads, lines and batches through a Direct3D 9 device. A factory at the end loads the
 * device library, Init makes the device, and each frame runs from BeginFrame to EndFrame under the
 * renderer lock. State setters compare with cached values and skip repeats; the caches also let a
 * reset device be given its state again. Quads are built in a shared vertex buffer, clipped if
 * asked, scaled and sent as triangles. EndFrame notices a lost device and resets it once the
 * device allows that.
 */
#include "Renderer/DirectX/D3D9Renderer.h"

#include "Renderer/DirectX/D3D9Combiner.h"
#include "Renderer/DirectX/D3D9Image.h"
#include "Renderer/DirectX/D3D9Texture.h"
#include "Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/NullRenderer.h"
#include "app/core/OsData.h"
#include "platform/d3d/DeviceLibrary.h"
#include "platform/log/Log.h"
#include "platform/window/NativeWindow.h"

#include <cstring>

namespace Kit {
namespace {

// The one device library of the process, shared by the factories and the
// Direct3D backends.
DeviceLibraryHandle gDirect3DModule = nullptr;

// Clearing the handle makes InitDevice refuse until one of the factories has loaded a library
// again.
void FreeDirect3DModule() {
  FreeDeviceLibrary(gDirect3DModule);
  gDirect3DModule = nullptr;
}

// Start of each group in mApiValues, which translates the engine's values to Direct3D's. Blend
// factor 5, for example, is read at 10 + 5 = 15 and gives D3DBLEND_INVSRCALPHA.
constexpr int kColorOps = 0, kAlphaOps = 5, kBlends = 10, kAddress = 22, kFilters = 24,
              kCompares = 27;
// These formats describe the memory layout of RenderVertex and LineVertex; a field changed there
// needs the matching change here.
constexpr std::uint32_t kTriangleFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr std::uint32_t kLineFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;

const D3DMATERIAL9 kDefaultMaterial = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f};

// A device that cannot be made leaves the renderer drawing nothing; the
// reason is said, since the game goes on without a picture.
bool RefuseInit(const char* entryName, const std::string& why) {
  Log(LogLevel::Error, std::string("Renderer: no device from ") + entryName + ": " + why);
  return false;
}

// Copies the elements as they lie, without transposing, so both matrix types must order them
// alike.
D3DMATRIX ToD3D(const cMatrix4x4& m) {
  D3DMATRIX out;
  std::memcpy(out.m, m.m, sizeof(out.m));
  return out;
}

}  // namespace

D3D9Renderer::D3D9Renderer() {
  // The positions in these two arrays are the engine's operation and blend numbers, so reordering
  // them changes what callers get.
  const std::uint32_t ops[5] = {D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_SUBTRACT, D3DTOP_SELECTARG1,
                                D3DTOP_SELECTARG2};
  const std::uint32_t blends[12] = {
      D3DBLEND_ZERO,      D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
      D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA,
      D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR};
  // One operation list serves both the colour group and the alpha group.
  for (int i = 0; i < 5; ++i) mApiValues[kColorOps + i] = mApiValues[kAlphaOps + i] = ops[i];
  for (int i = 0; i < 12; ++i) mApiValues[kBlends + i] = blends[i];
  mApiValues[kAddress + 0] = D3DTADDRESS_WRAP;
  mApiValues[kAddress + 1] = D3DTADDRESS_CLAMP;
  mApiValues[kFilters + 0] = D3DTEXF_POINT;
  // Filter values 0 and 1 both sample the nearest texel; 2 is linear.
  mApiValues[kFilters + 1] = D3DTEXF_POINT;
  mApiValues[kFilters + 2] = D3DTEXF_LINEAR;
  // Direct3D numbers its eight comparisons in a row from D3DCMP_NEVER to D3DCMP_ALWAYS, so adding
  // the index is enough.
  for (int i = 0; i < 8; ++i)
    mApiValues[kCompares + i] = D3DCMP_NEVER + static_cast<std::uint32_t>(i);
  mLock.Init();
}

D3D9Renderer::~D3D9Renderer() {
  mRenderTargets.clear();
  mLock.Delete();
}

bool D3D9Renderer::Init(OsData* data, int w, int h) {
  return InitDevice(data, w, h, "Direct3DCreate9", D3D_SDK_VERSION, D3DPRESENT_INTERVAL_IMMEDIATE);
}

// Makes the Direct3D object and the device for a window. The first three refusals change nothing;
// a later failure also unloads the library and leaves mD3D empty, so another try needs a new call
// to a factory first.
bool D3D9Renderer::InitDevice(OsData* data, int w, int h, const char* entryName,
                              std::uint32_t sdkVersion, std::uint32_t presentationInterval) {
  auto* window = dynamic_cast<OsWinData*>(data);
  if (!window || !window->mHwnd) return RefuseInit(entryName, "no window to draw into");
  if (mD3D) return RefuseInit(entryName, "the renderer is already initialised");
  if (!gDirect3DModule) return RefuseInit(entryName, "the device library is not loaded");
  const auto entry = FindDeviceLibraryEntry(gDirect3DModule, entryName);
  if (!entry) {
    FreeDirect3DModule();
    return RefuseInit(entryName, "the device library has no such entry");
  }
  // The entry is called with the signature of Direct3DCreate9, so entryName must name a function
  // of that shape.
  const auto create = reinterpret_cast<Direct3DCreate9Function>(entry);
  mD3D.reset(create(sdkVersion));
  if (!mD3D) {
    FreeDirect3DModule();
    return RefuseInit(entryName, "the entry made no Direct3D object");
  }
  mPresent = D3DPRESENT_PARAMETERS{};
  mPresent.BackBufferWidth = static_cast<std::uint32_t>(w);
  mPresent.BackBufferHeight = static_cast<std::uint32_t>(h);
  mPresent.BackBufferFormat = D3DFMT_X8R8G8B8;
  mPresent.SwapEffect = D3DSWAPEFFECT_FLIP;
  mPresent.hDeviceWindow = window->mHwnd->GetSdlWindow();
  mPresent.Windowed = 1;
  mPresent.EnableAutoDepthStencil = 1;
  mPresent.AutoDepthStencilFormat = D3DFMT_D24S8;
  mPresent.PresentationInterval = presentationInterval;
  mVSync = false;
  if (!Succeeded(mD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, mPresent.hDeviceWindow,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                    &mPresent, &mDevice))) {
    // The object goes before the library whose code it runs on.
    mD3D.reset();
    FreeDirect3DModule();
    return RefuseInit(entryName, "CreateDevice failed");
  }
  mViewportWidth = w;
  mViewportHeight = h;
  mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  SetOrthoProjection(w, h);
  SetPerspectiveProjection(45.0f, w, h);
  Use2DProjection();
  mWorldIndex = 0;
  mWorld[0] = cMatrix4x4();
  const D3DMATRIX identity = ToD3D(mWorld[0]);
  mDevice->SetTransform(D3DTS_WORLD, &identity);
  mView = cMatrix4x4();
  mDevice->SetTransform(D3DTS_VIEW, &identity);
  mDevice->SetRenderState(D3DRS_LIGHTING, 0);
  // GetMaxTextureSize and SupportsNonPowerOfTwo answer from mCaps, so their answers mean something
  // only after this.
  mD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &mCaps);
  ResetStateCache();
  return true;
}

// Gives caches and device their starting values. It writes to the device directly, because the
// setters would skip a value that the cache already holds.
void D3D9Renderer::ResetStateCache() {
  // The per-stage caches have eight entries, whatever number of stages the device reports.
  for (int s = 0; s < GetStageCount() && s < 8; ++s) {
    mMinFilter[s] = mMagFilter[s] = TextureFilter::Nearest;
    mAddressU[s] = mAddressV[s] = AddressMode::Clamp;
    const auto stage = static_cast<std::uint32_t>(s);
    mDevice->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    mDevice->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    mDevice->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    mDevice->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    mTexCoordIndex[s] = 0;
    mDevice->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, 0);
    mColorOp[s] = mAlphaOp[s] = StageOp::Modulate;
    // The first argument is the result of the stage before and the second is this stage's texture,
    // so SelectFirst passes the earlier result on and SelectSecond takes the texture.
    mDevice->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_CURRENT);
    mDevice->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    mDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    mDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    mBoundTexture[s] = nullptr;
    mDevice->SetTexture(stage, nullptr);
  }
  mBlendColor = 0;
  mAlphaTestEnable = false;
  mDeviceLost = false;
  mAlphaRef = 0;
  mCurrentMaterial = &kDefaultMaterial;
  mBlendSrc = BlendFactor::SrcAlpha;
  mBlendDst = BlendFactor::InvSrcAlpha;
  mFillMode = FillMode::Solid;
  mBlendEnable = true;
  mLighting = false;
  mCurrentStage = 0;
  mAlphaFunc = AlphaCompare::Always;
  mVertexFormat = kTriangleFormat;
  RestoreDeviceState();
}

// Sends the cached render states and the sampler and operation states of stage 0.
// RestoreAfterReset covers the other stages itself before calling this.
void D3D9Renderer::RestoreDeviceState() {
  if (!Usable()) return;
  mDevice->SetSamplerState(0, D3DSAMP_MINFILTER, mApiValues[kFilters + mMinFilter[0]]);
  mDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, mApiValues[kFilters + mMagFilter[0]]);
  mDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, mApiValues[kAddress + mAddressU[0]]);
  mDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, mApiValues[kAddress + mAddressV[0]]);
  mDevice->SetTextureStageState(0, D3DTSS_COLOROP, mApiValues[kColorOps + mColorOp[0]]);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, mApiValues[kAlphaOps + mAlphaOp[0]]);
  mDevice->SetMaterial(mCurrentMaterial);
  mDevice->SetRenderState(D3DRS_SRCBLEND, mApiValues[kBlends + mBlendSrc]);
  mDevice->SetRenderState(D3DRS_DESTBLEND, mApiValues[kBlends + mBlendDst]);
  // Direct3D counts fill modes from 1 (point, wireframe, solid), the engine from 0.
  mDevice->SetRenderState(D3DRS_FILLMODE, static_cast<std::uint32_t>(mFillMode + 1));
  mDevice->SetRenderState(D3DRS_BLENDFACTOR, mBlendColor);
  mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, mBlendEnable ? 1 : 0);
  mDevice->SetRenderState(D3DRS_LIGHTING, mLighting ? 1 : 0);
  mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  mDevice->SetRenderState(D3DRS_ALPHATESTENABLE, mAlphaTestEnable ? 1 : 0);
  mDevice->SetRenderState(D3DRS_ALPHAREF, mAlphaRef);
  mDevice->SetRenderState(D3DRS_ALPHAFUNC, mApiValues[kCompares + mAlphaFunc]);
  mDevice->SetFVF(mVertexFormat);
}

// Releases in the reverse order of creation: device, Direct3D object, library. A second call finds
// no mD3D and returns false.
bool D3D9Renderer::Shutdown() {
  if (!mD3D) return false;
  mDevice.reset();
  mD3D.reset();
  FreeDirect3DModule();
  return true;
}

void D3D9Renderer::SetVirtualScale(float sx, float sy) { mVirtualScale = KitVector2(sx, sy); }

// The rectangle is remembered even when the device can't take it now; BeginFrame and
// RestoreAfterReset send it later.
void D3D9Renderer::SetViewport(int x, int y, int w, int h) {
  mViewportX = x;
  mViewportY = y;
  mViewportWidth = w;
  mViewportHeight = h;
  if (Usable()) SendViewport(x, y, w, h);
  ResetProjections(w, h);
}

void D3D9Renderer::SendViewport(int x, int y, int w, int h) {
  const D3DVIEWPORT9 vp{static_cast<std::uint32_t>(x),
                        static_cast<std::uint32_t>(y),
                        static_cast<std::uint32_t>(w),
                        static_cast<std::uint32_t>(h),
                        0.0f,
                        1.0f};
  mDevice->SetViewport(&vp);
}

// Leaves the orthographic projection current. BeginFrame and SetViewport come through here, so a
// caller that wants perspective has to choose it after them.
void D3D9Renderer::ResetProjections(int w, int h) {
  SetOrthoProjection(w, h);
  SetPerspectiveProjection(45.0f, w, h);
  SetProjectionMatrix(&mOrthoProjection);
}

void D3D9Renderer::SetFullscreen(bool fullscreen, int w, int h) {
  mPresent.BackBufferWidth = static_cast<std::uint32_t>(w);
  mPresent.BackBufferHeight = static_cast<std::uint32_t>(h);
  mPresent.Windowed = fullscreen ? 0 : 1;
  ResetWithParameters();
}

// The interval is part of the presentation parameters, so changing it takes a full device reset.
void D3D9Renderer::SetVSync(bool on) {
  mVSync = on;
  mPresent.PresentationInterval = on ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  ResetWithParameters();
}

void D3D9Renderer::ResetDevice() { ResetWithParameters(); }

// Resets the device with mPresent. Render target surfaces must be released before the reset, which
// Direct3D 9 refuses while such resources exist, and are made again after it. Textures that no
// longer exist are dropped from the list on the way.
bool D3D9Renderer::ResetWithParameters() {
  if (!mDevice) return false;
  Lock();
  for (auto it = mRenderTargets.begin(); it != mRenderTargets.end();) {
    if (auto texture = it->lock()) {
      texture->ReleaseRenderTargetSurfaces();
      ++it;
    } else {
      it = mRenderTargets.erase(it);
    }
  }
  // Reset may write to the structure it is given, so it gets a copy and mPresent stays as
  // requested.
  D3DPRESENT_PARAMETERS params = mPresent;
  HRESULT hr = mDevice->Reset(&params);
  // A refused fullscreen mode gets one more try with the parameters that PrepareWindowedRetry
  // sets.
  if (!Succeeded(hr) && !mPresent.Windowed) {
    PrepareWindowedRetry(params);
    hr = mDevice->Reset(&params);
  }
  // The reset unbinds the textures; a pointer left here would make the next bind of that texture
  // look like a repeat and be skipped.
  for (auto*& bound : mBoundTexture) bound = nullptr;
  // A copy is walked, since a texture that registers itself again while being recreated would
  // change mRenderTargets under the loop.
  const auto targets = mRenderTargets;
  for (const auto& weak : targets)
    if (auto texture = weak.lock()) texture->RecreateRenderTarget();
  if (Succeeded(hr)) {
    mDeviceLost = false;
    RestoreAfterReset();
  }
  Unlock();
  return Succeeded(hr);
}

// A reset puts every state of the device back to its default (no vertex
// format, lighting on, wrap addressing...), while the caches still hold
// what was sent before: all of it is sent again, so that the caches and the
// device agree and the next draw is not refused.
void D3D9Renderer::RestoreAfterReset() {
  if (!Usable()) return;
  for (int s = 0; s < GetStageCount() && s < 8; ++s) {
    SetSampler(s, D3DSAMP_MINFILTER, mApiValues[kFilters + mMinFilter[s]]);
    SetSampler(s, D3DSAMP_MAGFILTER, mApiValues[kFilters + mMagFilter[s]]);
    SetSampler(s, D3DSAMP_ADDRESSU, mApiValues[kAddress + mAddressU[s]]);
    SetSampler(s, D3DSAMP_ADDRESSV, mApiValues[kAddress + mAddressV[s]]);
    SetStageState(s, D3DTSS_TEXCOORDINDEX, static_cast<std::uint32_t>(mTexCoordIndex[s]));
    SetStageState(s, D3DTSS_COLORARG1, D3DTA_CURRENT);
    SetStageState(s, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    SetStageState(s, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    SetStageState(s, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    // An unknown operation can be in the cache, as SetStageOp stores it, and must not be used as
    // an index into the table.
    if (mColorOp[s] >= 0 && mColorOp[s] <= 4)
      SetStageState(s, D3DTSS_COLOROP, mApiValues[kColorOps + mColorOp[s]]);
    if (mAlphaOp[s] >= 0 && mAlphaOp[s] <= 4)
      SetStageState(s, D3DTSS_ALPHAOP, mApiValues[kAlphaOps + mAlphaOp[s]]);
  }
  RestoreDeviceState();
  // The device knows one world matrix, so the top of the stack is enough; the entries below are
  // sent as they are popped.
  const D3DMATRIX world = ToD3D(mWorld[mWorldIndex]);
  mDevice->SetTransform(D3DTS_WORLD, &world);
  const D3DMATRIX view = ToD3D(mView);
  mDevice->SetTransform(D3DTS_VIEW, &view);
  const D3DMATRIX projection = ToD3D(mCurrentProjection);
  mDevice->SetTransform(D3DTS_PROJECTION, &projection);
  SendViewport(mViewportX, mViewportY, mViewportWidth, mViewportHeight);
}

// Starts a frame on the render target image if one is set, otherwise on the screen. A frame that
// starts keeps the lock until EndFrame, so the two calls belong together on the same thread.
bool D3D9Renderer::BeginFrame() {
  if (!mDevice) return false;
  Lock();
  bool ok;
  int w = mViewportWidth, h = mViewportHeight, x = mViewportX, y = mViewportY;
  const std::shared_ptr<D3D9Image> target = CurrentRenderTarget();
  if (target) {
    ok = target->BeginRenderTarget();
    // An image target is covered from its corner at its own size. The stored viewport is left
    // alone, so the next screen frame gets it back.
    x = y = 0;
    w = target->GetWidthInt();
    h = target->GetHeightInt();
  } else {
    ok = Succeeded(mDevice->BeginScene());
  }
  if (!ok) return false;
  // Clear reaches no further than the current viewport, so the viewport has to be set before the
  // colour is cleared.
  SendViewport(x, y, w, h);
  ResetProjections(w, h);
  ClearColorBuffer();
  // Set by SetRenderTarget, and by CurrentRenderTarget above when the image has gone, so this test
  // has to follow that call.
  if (mRenderTargetChanged) {
    mRenderTargetChanged = false;
    RestoreDeviceState();
  }
  return true;
}

// Ends and shows the frame. On a lost device nothing is presented, but the frame is counted and
// the result is true, so the game can go on until the device returns.
bool D3D9Renderer::EndFrame() {
  if (!mDevice) return false;
  const HRESULT level = mDevice->TestCooperativeLevel();
  // Any answer but D3D_OK marks the device lost; a successful reset or ResetStateCache clears the
  // mark.
  if (level != D3D_OK) mDeviceLost = true;
  if (const std::shared_ptr<D3D9Image> target = CurrentRenderTarget()) {
    if (!target->EndRenderTarget()) {
      Unlock();
      return false;
    }
  } else {
    const HRESULT end = mDevice->EndScene();
    if (!Succeeded(end) && !mDeviceLost) {
      Unlock();
      return false;
    }
    // Frames drawn into an image do not come this way and are not presented.
    if (Succeeded(end) && !mDeviceLost) mDevice->Present(nullptr, nullptr, nullptr, nullptr);
  }
  Unlock();
  // The device reports this state once it can be reset; while it is still plainly lost, later
  // frames ask again. The reset takes the lock itself and so comes after Unlock.
  if (level == D3DERR_DEVICENOTRESET) ResetWithParameters();
  ++mFrameNumber;
  return true;
}

// Chooses where the following frames go, null meaning the screen. The change takes effect at the
// next BeginFrame, and a refused image leaves the earlier target in place.
bool D3D9Renderer::SetRenderTarget(Image* image) {
  std::weak_ptr<D3DImage> target;
  if (image) {
    auto* const d3dImage = dynamic_cast<D3D9Image*>(image);
    if (!d3dImage || !d3dImage->HoldsTexture()) return false;
    // Only an image that shared pointers own can be watched for its end.
    target = d3dImage->weak_from_this();
    if (target.expired()) return false;
  }
  mRenderTarget = std::move(target);
  mHasRenderTarget = image != nullptr;
  mRenderTargetChanged = true;
  return true;
}

// Holding the returned pointer keeps the image alive while the caller uses it. The flag tells "no
// target was set" from "the target has since been destroyed", which the weak pointer alone can't.
std::shared_ptr<D3D9Image> D3D9Renderer::CurrentRenderTarget() {
  if (!mHasRenderTarget) return nullptr;
  std::shared_ptr<D3DImage> target = mRenderTarget.lock();
  if (!target) {
    // The image went while set: frames go to the screen from now on.
    mRenderTarget.reset();
    mHasRenderTarget = false;
    mRenderTargetChanged = true;
    return nullptr;
  }
  // The cast is exact, because SetRenderTarget stores nothing but images it has checked to be
  // D3D9Image.
  return std::static_pointer_cast<D3D9Image>(target);
}

void D3D9Renderer::ClearColorBuffer() {
  if (Usable()) mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, mClearColor, 1.0f, 0);
}

// Clears to 1.0, the far end of the depth range; the stencil part of the buffer is not touched.
void D3D9Renderer::ClearDepthBuffer() {
  if (Usable()) mDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

// This and the next two methods send without any check; the caller makes sure that there is a
// device and that the value is in range.
void D3D9Renderer::SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) {
  mDevice->SetRenderState(state, value);
}

void D3D9Renderer::SetSampler(int stage, D3DSAMPLERSTATETYPE type, std::uint32_t value) {
  mDevice->SetSamplerState(static_cast<std::uint32_t>(stage), type, value);
}

void D3D9Renderer::SetStageState(int stage, D3DTEXTURESTAGESTATETYPE type, std::uint32_t value) {
  mDevice->SetTextureStageState(static_cast<std::uint32_t>(stage), type, value);
}

// As in the setters below, a value that arrives while the device is unusable is dropped, not
// cached, so it has to be set again later.
void D3D9Renderer::SetBlendColor(std::uint32_t color) {
  if (!Usable() || color == mBlendColor) return;
  mBlendColor = color;
  SetRenderState(D3DRS_BLENDFACTOR, color);
}

void D3D9Renderer::SetAlphaFunc(int compare) {
  if (!Usable() || compare < 0 || compare > 7 || compare == mAlphaFunc) return;
  mAlphaFunc = compare;
  SetRenderState(D3DRS_ALPHAFUNC, mApiValues[kCompares + compare]);
}

void D3D9Renderer::SetAlphaRef(std::uint8_t ref) {
  if (!Usable() || ref == mAlphaRef) return;
  mAlphaRef = ref;
  SetRenderState(D3DRS_ALPHAREF, ref);
}

void D3D9Renderer::SetLighting(bool on) {
  if (!Usable() || on == mLighting) return;
  mLighting = on;
  SetRenderState(D3DRS_LIGHTING, on ? 1 : 0);
}

void D3D9Renderer::SetBlendEnable(bool on) {
  if (!Usable() || on == mBlendEnable) return;
  mBlendEnable = on;
  SetRenderState(D3DRS_ALPHABLENDENABLE, on ? 1 : 0);
}

void D3D9Renderer::SetAlphaTestEnable(bool on) {
  if (!Usable() || on == mAlphaTestEnable) return;
  mAlphaTestEnable = on;
  SetRenderState(D3DRS_ALPHATESTENABLE, on ? 1 : 0);
}

// One invalid factor rejects the pair, so source and destination never change by half because of a
// bad argument. Each one is sent only if it differs.
void D3D9Renderer::SetBlendFunc(int src, int dst) {
  if (!BlendFactor::IsValid(src) || !BlendFactor::IsValid(dst) || !Usable()) return;
  if (src != mBlendSrc) {
    mBlendSrc = src;
    SetRenderState(D3DRS_SRCBLEND, mApiValues[kBlends + src]);
  }
  if (dst != mBlendDst) {
    mBlendDst = dst;
    SetRenderState(D3DRS_DESTBLEND, mApiValues[kBlends + dst]);
  }
}

void D3D9Renderer::GetBlendFunc(int& src, int& dst) {
  src = mBlendSrc;
  dst = mBlendDst;
}

void D3D9Renderer::SetFillMode(int mode) {
  if (!Usable() || mode < 0 || mode > 2 || mode == mFillMode) return;
  mFillMode = mode;
  SetRenderState(D3DRS_FILLMODE, static_cast<std::uint32_t>(mode + 1));
}

// Selects the stage that the sampler, operation, coordinate and texture setters work on. It stays
// selected until the next call; a refused stage leaves the old one current.
bool D3D9Renderer::SetTextureStage(int stage) {
  if (stage < 0 || stage >= GetStageCount() || stage >= 8) return false;
  mCurrentStage = static_cast<std::uint8_t>(stage);
  return true;
}

void D3D9Renderer::SetMinFilter(int filter) {
  SetStageSampler(mMinFilter, filter, 2, D3DSAMP_MINFILTER, kFilters);
}

void D3D9Renderer::SetMagFilter(int filter) {
  SetStageSampler(mMagFilter, filter, 2, D3DSAMP_MAGFILTER, kFilters);
}

void D3D9Renderer::SetAddressU(int mode) {
  SetStageSampler(mAddressU, mode, 1, D3DSAMP_ADDRESSU, kAddress);
}

void D3D9Renderer::SetAddressV(int mode) {
  SetStageSampler(mAddressV, mode, 1, D3DSAMP_ADDRESSV, kAddress);
}

void D3D9Renderer::SetColorOp(int op) { SetStageOp(mColorOp, op, D3DTSS_COLOROP, kColorOps); }

void D3D9Renderer::SetAlphaOp(int op) { SetStageOp(mAlphaOp, op, D3DTSS_ALPHAOP, kAlphaOps); }

// Shared by the filter and address setters: last is the highest value allowed and apiBase the
// group in mApiValues. Address mode 1, for example, reads entry 22 + 1, D3DTADDRESS_CLAMP.
void D3D9Renderer::SetStageSampler(int (&cache)[8], int value, int last, D3DSAMPLERSTATETYPE type,
                                   int apiBase) {
  const int s = mCurrentStage;
  if (!Usable() || value < 0 || value > last || value == cache[s]) return;
  cache[s] = value;
  SetSampler(s, type, mApiValues[apiBase + value]);
}

// Operation 2 through SetAlphaOp reads entry 5 + 2, which is D3DTOP_SUBTRACT.
void D3D9Renderer::SetStageOp(int (&cache)[8], int op, D3DTEXTURESTAGESTATETYPE type, int apiBase) {
  const int s = mCurrentStage;
  if (!Usable() || op == cache[s]) return;
  // An unknown operation is remembered, so a later known one is not
  // mistaken for a repeat, but never sent to the device.
  cache[s] = op;
  if (op >= 0 && op <= 4) SetStageState(s, type, mApiValues[apiBase + op]);
}

void D3D9Renderer::SetTexCoordIndex(int index) {
  const int s = mCurrentStage;
  if (!Usable() || index == mTexCoordIndex[s]) return;
  mTexCoordIndex[s] = index;
  SetStageState(s, D3DTSS_TEXCOORDINDEX, static_cast<std::uint32_t>(index));
}

void D3D9Renderer::SetDeviceTexture(const std::shared_ptr<Direct3DTexture9>& texture) {
  const int s = mCurrentStage;
  if (!Usable() || texture.get() == mBoundTexture[s]) return;
  // A plain pointer for comparing and testing; it does not keep the texture alive.
  mBoundTexture[s] = texture.get();
  mDevice->SetTexture(static_cast<std::uint32_t>(s), texture);
}

// Binds the material's texture to the current stage. Null, or a material that is not an image with
// a Direct3D 9 texture, gives an empty pointer and so unbinds the stage.
void D3D9Renderer::BindMaterial(Material* material) {
  std::shared_ptr<Direct3DTexture9> texture;
  if (auto* image = dynamic_cast<D3DImage*>(material)) {
    if (auto own = std::dynamic_pointer_cast<D3D9Texture>(image->GetTexture())) {
      texture = own->GetDeviceTexture();
      // Counted before the test for a repeat, so binding the same image again counts as well.
      if (texture) image->CountTextureUse(*this);
    }
  }
  if (!Usable() || texture.get() == mBoundTexture[mCurrentStage]) return;
  if (material) {
    // The address modes follow the material when the stage's texture changes.
    const int mode = material->IsRepeatable() ? AddressMode::Wrap : AddressMode::Clamp;
    SetAddressU(mode);
    SetAddressV(mode);
  }
  SetDeviceTexture(texture);
}

// Unbinds from the given stage up to the highest one in use, which the first loop finds. With
// stages 0 and 2 bound and first 0, stages 0 to 2 are cleared; with nothing bound, last stays -1
// and the device is not called.
void D3D9Renderer::UnbindTextures(int first) {
  if (first < 0 || first >= GetStageCount()) return;
  int last = -1;
  for (int s = first; s < GetStageCount() && s < 8; ++s)
    if (mBoundTexture[s]) last = s;
  for (int s = first; s <= last; ++s) {
    mBoundTexture[s] = nullptr;
    if (mDevice) mDevice->SetTexture(static_cast<std::uint32_t>(s), nullptr);
  }
}

// The new top is a copy of the old one, so the device already has the right matrix and nothing is
// sent. The stack ends at index 63, where a further push is ignored.
void D3D9Renderer::PushWorldMatrix() {
  if (mWorldIndex >= 63) return;
  ++mWorldIndex;
  mWorld[mWorldIndex] = mWorld[mWorldIndex - 1];
}

// The bottom matrix can't be popped. The uncovered matrix is sent, since the device still has the
// one just removed.
void D3D9Renderer::PopWorldMatrix() {
  if (mWorldIndex <= 0) return;
  --mWorldIndex;
  if (Usable()) {
    const D3DMATRIX m = ToD3D(mWorld[mWorldIndex]);
    mDevice->SetTransform(D3DTS_WORLD, &m);
  }
}

// Replaces the top of the stack and does not multiply with it. The matrix is kept even without a
// usable device, and RestoreAfterReset sends it later.
void D3D9Renderer::SetWorldMatrix(const cMatrix4x4* matrix) {
  if (!matrix) return;
  mWorld[mWorldIndex] = *matrix;
  if (Usable()) {
    const D3DMATRIX m = ToD3D(*matrix);
    mDevice->SetTransform(D3DTS_WORLD, &m);
  }
}

void D3D9Renderer::SetViewMatrix(const cMatrix4x4* matrix) {
  if (!matrix) return;
  mView = *matrix;
  if (Usable()) {
    const D3DMATRIX m = ToD3D(*matrix);
    mDevice->SetTransform(D3DTS_VIEW, &m);
  }
}

void D3D9Renderer::SetProjectionMatrix(const cMatrix4x4* matrix) {
  if (!matrix) return;
  // The device gets mCurrentProjection, not the argument, so the base class has to store it first.
  RendererCommon::SetProjectionMatrix(matrix);
  if (Usable()) {
    const D3DMATRIX m = ToD3D(mCurrentProjection);
    mDevice->SetTransform(D3DTS_PROJECTION, &m);
  }
}

std::shared_ptr<Image> D3D9Renderer::CreateImage() { return std::make_shared<D3D9Image>(); }

std::shared_ptr<Combiner> D3D9Renderer::CreateCombiner() {
  return std::make_shared<D3D9Combiner>();
}

std::shared_ptr<ImageTexture> D3D9Renderer::CreateTexture() {
  auto texture = std::make_shared<D3D9Texture>();
  // The texture needs a pointer to itself, which can't be had before make_shared has returned.
  texture->SetSelf(texture);
  return texture;
}

int D3D9Renderer::GetMaxTextureSize() {
  // The smaller of the two limits, so that a square of this size fits.
  return static_cast<int>(std::min(mCaps.MaxTextureWidth, mCaps.MaxTextureHeight));
}

bool D3D9Renderer::SupportsNonPowerOfTwo() {
  // Conditional support counts as none: both flags must be absent for free texture sizes.
  return (mCaps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL)) == 0;
}

void D3D9Renderer::RegisterRenderTarget(const std::weak_ptr<D3D9Texture>& texture) {
  if (texture.expired()) return;
  UnregisterRenderTarget(texture);
  mRenderTargets.push_back(texture);
}

void D3D9Renderer::UnregisterRenderTarget(const std::weak_ptr<D3D9Texture>& texture) {
  const auto target = texture.lock();
  for (auto it = mRenderTargets.begin(); it != mRenderTargets.end(); ++it) {
    const auto entry = it->lock();
    if (!entry || entry == target) {
      mRenderTargets.erase(it);
      return;
    }
  }
}

void D3D9Renderer::ApplyDefaultMaterial() {
  // Compared by address, which works because there is a single default material object.
  if (!Usable() || mCurrentMaterial == &kDefaultMaterial) return;
  mCurrentMaterial = &kDefaultMaterial;
  mDevice->SetMaterial(mCurrentMaterial);
}

void D3D9Renderer::SetVertexFormat(std::uint32_t fvf) {
  if (fvf == mVertexFormat) return;
  mVertexFormat = fvf;
  SendVertexFormat(fvf);
}

// A null target leaves the colour target as it is and changes the depth surface alone. If the
// device refuses the target, the depth surface stays too, so the two are not mixed.
HRESULT D3D9Renderer::SetTargetSurfaces(const std::shared_ptr<Direct3DSurface9>& target,
                                        const std::shared_ptr<Direct3DSurface9>& depth) {
  const HRESULT hr = target ? mDevice->SetRenderTarget(0, target) : D3D_OK;
  if (Succeeded(hr)) mDevice->SetDepthStencilSurface(depth);
  return hr;
}

// Scales the caller's vertices in place, so an array drawn twice would be scaled twice. Each pair
// of vertices makes one line and an odd last one is ignored: 5 vertices draw 2 lines.
void D3D9Renderer::DrawLines(LineVertex* vertices, int count) {
  if (!Usable() || !vertices || count < 2) return;
  for (int i = 0; i < count; ++i) {
    vertices[i].x *= mVirtualScale.x;
    vertices[i].y *= mVirtualScale.y;
  }
  SetVertexFormat(kLineFormat);
  // The line format carries no texture coordinates, so a texture left bound would tint the lines.
  UnbindTextures(0);
  mDevice->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<std::uint32_t>(count / 2), vertices,
                           sizeof(LineVertex));
}

// Draws like DrawLines but leaves the coordinates unscaled.
void D3D9Renderer::DrawLines3D(LineVertex* vertices, int count) {
  if (!Usable() || !vertices || count < 2) return;
  SetVertexFormat(kLineFormat);
  UnbindTextures(0);
  mDevice->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<std::uint32_t>(count / 2), vertices,
                           sizeof(LineVertex));
}

// Clips, if that is on, before DrawTriangles applies the virtual scale, so the clip area is in the
// caller's unscaled coordinates. With clipping on, a count that is not a multiple of 3 draws
// nothing.
void D3D9Renderer::SubmitTriangles(RenderVertex* vertices, int count) {
  if (mClipEnabled) {
    if (count % 3 != 0) return;
    ClipTriangles(vertices, count / 3, mClipOutput);
    if (mClipOutput.empty()) return;
    DrawTriangles(mClipOutput.data(), static_cast<int>(mClipOutput.size()));
    return;
  }
  DrawTriangles(vertices, count);
}

void D3D9Renderer::DrawTriangles(RenderVertex* vertices, int count) {
  // Direct3D 9 puts pixel centres on whole coordinates; the half-pixel shift
  // makes a quad at whole pixels cover exactly its pixels and texels.
  for (int i = 0; i < count; ++i) {
    // With a scale of 2, x = 10 becomes 19.5. The array is changed in place, so it has to be
    // filled afresh for each draw.
    vertices[i].x = vertices[i].x * mVirtualScale.x - 0.5f;
    vertices[i].y = vertices[i].y * mVirtualScale.y - 0.5f;
  }
  SetVertexFormat(kTriangleFormat);
  mDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<std::uint32_t>(count / 3), vertices,
                           sizeof(RenderVertex));
}

// Does not unbind a texture, so one that is still bound takes part in the colour. The six vertices
// make two triangles in mQuadVertices, which the other single-quad methods overwrite.
void D3D9Renderer::DrawFilledQuad(float x, float y, float w, float h, std::uint32_t color) {
  if (!Usable()) return;
  BuildQuad(mQuadVertices, x, y, w, h, color, &mDefaultCorners);
  SubmitTriangles(mQuadVertices, 6);
}

void D3D9Renderer::DrawFilledQuadTransformed(const KitMatrix3* matrix, float w, float h,
                                             std::uint32_t color) {
  if (!Usable()) return;
  BuildQuadTransformed(mQuadVertices, matrix, w, h, color, &mDefaultCorners);
  SubmitTriangles(mQuadVertices, 6);
}

// The image argument is unused: the quad is drawn with whatever texture is bound, so the material
// has to be bound first.
void D3D9Renderer::DrawTexturedQuad(Image*, float x, float y, float w, float h, std::uint32_t color,
                                    const FQuad* corners) {
  if (!Usable()) return;
  BuildQuad(mQuadVertices, x, y, w, h, color, corners);
  SubmitTriangles(mQuadVertices, 6);
}

void D3D9Renderer::DrawTexturedQuadTransformed(Image*, const KitMatrix3* matrix, float w, float h,
                                               std::uint32_t color, const FQuad* corners) {
  if (!Usable()) return;
  BuildQuadTransformed(mQuadVertices, matrix, w, h, color, corners);
  SubmitTriangles(mQuadVertices, 6);
}

void D3D9Renderer::DrawInstanceQuads(const FQuad* corners, const ImageInstance* records,
                                     int count) {
  if (!Usable()) return;
  // The batch helper hands its vertices back through the callback, so instances are clipped,
  // scaled and shifted like single quads.
  BatchInstanceQuads(corners, records, count,
                     [this](RenderVertex* vertices, int n) { SubmitTriangles(vertices, n); });
}

void D3D9Renderer::DrawRectQuads(const FQuad* corners, const ImageRect* records, int count) {
  if (!Usable()) return;
  BatchRectQuads(corners, records, count,
                 [this](RenderVertex* vertices, int n) { SubmitTriangles(vertices, n); });
}

// Goes straight to DrawTriangles, so material quads are not clipped even when clipping is on.
void D3D9Renderer::DrawMaterialQuad(float x, float y, float w, float h, std::uint32_t color,
                                    const FQuad* corners) {
  if (!Usable()) return;
  BuildQuad(mQuadVertices, x, y, w, h, color, corners);
  DrawTriangles(mQuadVertices, 6);
}

void D3D9Renderer::DrawMaterialQuadTransformed(const KitMatrix3* matrix, float w, float h,
                                               std::uint32_t color, const FQuad* corners) {
  if (!Usable()) return;
  BuildQuadTransformed(mQuadVertices, matrix, w, h, color, corners);
  DrawTriangles(mQuadVertices, 6);
}

// Loads the library but makes no device; that can still fail in Init. The library loaded before is
// freed first, so an earlier renderer has to be shut down by then.
std::shared_ptr<Renderer> CreateD3D9Renderer() {
  FreeDirect3DModule();
  gDirect3DModule = LoadDeviceLibrary("d3d9.dll");
  if (!gDirect3DModule) return {};
  return std::make_shared<D3D9Renderer>();
}

std::shared_ptr<Renderer> CreateD3D8Renderer() {
  FreeDirect3DModule();
  gDirect3DModule = LoadDeviceLibrary("d3d8.dll");
  if (!gDirect3DModule) return {};
  return std::make_shared<D3D8Renderer>();
}

// Falls back when a library does not load, not when a device can't be made. The last choice draws
// nothing, so the caller gets a renderer in each case.
std::shared_ptr<Renderer> CreateDefaultRenderer() {
  if (auto renderer = CreateD3D9Renderer()) return renderer;
  if (auto renderer = CreateD3D8Renderer()) return renderer;
  return std::make_shared<NullRenderer>();
}

}  // namespace Kit
