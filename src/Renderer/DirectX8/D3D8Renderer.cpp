/*
 * Adapts the Direct3D 9 backend to the Direct3D 8 calls. Settings are kept as small cached numbers
 * and turned into device values through the mApiValues table when they are sent. ResetStateCache
 * puts the cache back to its defaults and then calls RestoreDeviceState, which sends the cache to
 * the device. The create methods hand out the Direct3D 8 kinds of image, combiner and texture.
 */
#include "Renderer/DirectX8/D3D8Renderer.h"

#include "Renderer/DirectX8/D3D8Combiner.h"
#include "Renderer/DirectX8/D3D8Image.h"
#include "Renderer/DirectX8/D3D8Texture.h"

namespace Kit {
namespace {

// Where the API value table keeps its entries (as in the Direct3D 9 table).
constexpr int kColorOps = 0, kAlphaOps = 5, kBlends = 10, kAddress = 22, kFilters = 24,
              kCompares = 27;
// Marks the two blend entries without a device value; SetBlendFunc turns those factors away before
// they are used.
constexpr std::uint32_t kNoBlendValue = 0xFFFFFFFFu;

// Direct3D 8 has no sampler states; filters and addressing belong to the texture stage. Every type
// without its own case ends up as the min filter, so a new one needs a case here.
D3DTEXTURESTAGESTATETYPE StageStateOf(D3DSAMPLERSTATETYPE type) {
  switch (type) {
    case D3DSAMP_ADDRESSU:
      return D3DTSS_ADDRESSU;
    case D3DSAMP_ADDRESSV:
      return D3DTSS_ADDRESSV;
    case D3DSAMP_MAGFILTER:
      return D3DTSS_MAGFILTER;
    default:
      return D3DTSS_MINFILTER;
  }
}

}  // namespace

D3D8Renderer::D3D8Renderer() {
  // Constant-colour blending does not exist under Direct3D 8.
  mApiValues[kBlends + BlendFactor::BlendColor] = kNoBlendValue;
  mApiValues[kBlends + BlendFactor::InvBlendColor] = kNoBlendValue;
}

bool D3D8Renderer::Init(OsData* data, int w, int h) {
  return InitDevice(data, w, h, "Direct3DCreate8", D3D8_SDK_VERSION, D3DPRESENT_INTERVAL_DEFAULT);
}

void D3D8Renderer::ResetStateCache() {
  for (int s = 0; s < 8; ++s) {
    mMinFilter[s] = mMagFilter[s] = TextureFilter::Nearest;
    mAddressU[s] = mAddressV[s] = AddressMode::Clamp;
    mTexCoordIndex[s] = 0;
    mColorOp[s] = mAlphaOp[s] = StageOp::Modulate;
    // With no texture named in the cache, the restore below clears the stage on the device.
    mBoundTexture[s] = nullptr;
  }
  mBlendColor = 0;
  mAlphaTestEnable = false;
  mDeviceLost = false;
  mAlphaRef = 0;
  mBlendSrc = BlendFactor::SrcAlpha;
  mBlendDst = BlendFactor::InvSrcAlpha;
  mFillMode = FillMode::Solid;
  mBlendEnable = true;
  mLighting = false;
  mCurrentStage = 0;
  mAlphaFunc = AlphaCompare::Always;
  mVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  ApplyDefaultMaterial();
  // Comes last because it sends the fields set above.
  RestoreDeviceState();
}

void D3D8Renderer::RestoreDeviceState() {
  if (!Usable()) return;
  // The cache arrays are walked to 8 entries at most, even if the device reports more stages.
  for (int s = 0; s < GetStageCount() && s < 8; ++s) {
    const auto stage = static_cast<std::uint32_t>(s);
    mDevice->SetTextureStageState(stage, D3DTSS_MINFILTER, mApiValues[kFilters + mMinFilter[s]]);
    mDevice->SetTextureStageState(stage, D3DTSS_MAGFILTER, mApiValues[kFilters + mMagFilter[s]]);
    mDevice->SetTextureStageState(stage, D3DTSS_ADDRESSU, mApiValues[kAddress + mAddressU[s]]);
    mDevice->SetTextureStageState(stage, D3DTSS_ADDRESSV, mApiValues[kAddress + mAddressV[s]]);
    mDevice->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX,
                                  static_cast<std::uint32_t>(mTexCoordIndex[s]));
    // Only 0 to 4 are colour entries; 5 would land on index 5, where the alpha operations begin.
    if (mColorOp[s] >= 0 && mColorOp[s] <= 4)
      mDevice->SetTextureStageState(stage, D3DTSS_COLOROP, mApiValues[kColorOps + mColorOp[s]]);
    // Each stage combines the result so far with its own texture; at stage 0 the current colour is
    // the vertex diffuse colour.
    mDevice->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_CURRENT);
    mDevice->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    if (mAlphaOp[s] >= 0 && mAlphaOp[s] <= 4)
      mDevice->SetTextureStageState(stage, D3DTSS_ALPHAOP, mApiValues[kAlphaOps + mAlphaOp[s]]);
    mDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    mDevice->SetTextureStageState(stage, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    // The device holds the texture the cache names (a reset clears both).
    std::shared_ptr<Direct3DTexture9> bound;
    mDevice->GetTexture(stage, &bound);
    // If the device holds another texture than the cached one, the pointer is emptied and the
    // stage is set to no texture.
    if (bound.get() != mBoundTexture[s]) bound.reset();
    mDevice->SetTexture(stage, bound);
  }
  mDevice->SetMaterial(mCurrentMaterial);
  mDevice->SetRenderState(D3DRS_SRCBLEND, mApiValues[kBlends + mBlendSrc]);
  mDevice->SetRenderState(D3DRS_DESTBLEND, mApiValues[kBlends + mBlendDst]);
  // Direct3D numbers its fill modes from 1, the cache one lower.
  mDevice->SetRenderState(D3DRS_FILLMODE, static_cast<std::uint32_t>(mFillMode + 1));
  mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, mBlendEnable ? 1 : 0);
  mDevice->SetRenderState(D3DRS_LIGHTING, mLighting ? 1 : 0);
  mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  mDevice->SetRenderState(D3DRS_ALPHATESTENABLE, mAlphaTestEnable ? 1 : 0);
  mDevice->SetRenderState(D3DRS_ALPHAREF, mAlphaRef);
  mDevice->SetRenderState(D3DRS_ALPHAFUNC, mApiValues[kCompares + mAlphaFunc]);
  // Direct3D 8 takes a vertex format code in place of a shader handle, which selects the fixed
  // pipeline.
  mDevice->SetVertexShader(mVertexFormat);
}

void D3D8Renderer::SetVSync(bool on) {
  mVSync = on;
  // The interval is a full-screen setting; a windowed device keeps the
  // default.
  if (mPresent.Windowed)
    mPresent.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  else
    mPresent.PresentationInterval = on ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  // Presentation parameters only take effect through a device reset, so switching this setting is
  // costly.
  ResetWithParameters();
}

// Works on the caller's parameters, not on mPresent. The interval has to change along with the
// mode, since a windowed Direct3D 8 device accepts only the default one.
void D3D8Renderer::PrepareWindowedRetry(D3DPRESENT_PARAMETERS& params) const {
  params.Windowed = 1;
  params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
}

void D3D8Renderer::SetBlendFunc(int src, int dst) {
  // The constant-colour factors have no Direct3D 8 value: such a call is
  // ignored rather than sending a value the device does not know.
  const auto constant = [](int f) {
    return f == BlendFactor::BlendColor || f == BlendFactor::InvBlendColor;
  };
  // One unsupported factor drops the whole pair, so the earlier blend function stays in force.
  if (constant(src) || constant(dst)) return;
  D3D9Renderer::SetBlendFunc(src, dst);
}

void D3D8Renderer::SetSampler(int stage, D3DSAMPLERSTATETYPE type, std::uint32_t value) {
  // Uses the device unchecked, so it must exist before this is called.
  mDevice->SetTextureStageState(static_cast<std::uint32_t>(stage), StageStateOf(type), value);
}

HRESULT D3D8Renderer::SetTargetSurfaces(const std::shared_ptr<Direct3DSurface9>& target,
                                        const std::shared_ptr<Direct3DSurface9>& depth) {
  // Direct3D 8 changes both surfaces in one call. D3DFrameBuffer passes a null depth surface when
  // drawing into a texture and the saved pair when restoring.
  return mDevice->SetRenderTarget(target, depth);
}

std::shared_ptr<Image> D3D8Renderer::CreateImage() { return std::make_shared<D3D8Image>(); }

std::shared_ptr<Combiner> D3D8Renderer::CreateCombiner() {
  return std::make_shared<D3D8Combiner>();
}

std::shared_ptr<ImageTexture> D3D8Renderer::CreateTexture() {
  auto texture = std::make_shared<D3D8Texture>();
  // The texture cannot reach its own shared pointer while being constructed, and
  // CreateRenderTarget fails without it.
  texture->SetSelf(texture);
  return texture;
}

}  // namespace Kit
