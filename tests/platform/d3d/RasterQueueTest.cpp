#include "platform/d3d/Direct3D9.h"
#include "support/PixelProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace Kit {
namespace {

struct Vertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

constexpr int kSize = 48;
// Two texels in: filtered or wrapped, no pixel reaches the last column.
constexpr float kUvStart = 0.125f;

// How one textured square is drawn over a patterned screen.
struct Draw {
  const char* name;
  float side;     // pixels across
  float degrees;  // turned about the screen's centre
  float uvEnd;    // texture coordinates run kUvStart..uvEnd, the texture's left half at most
  bool linear, wrap;
  uint32_t colour;
  uint32_t destBlend;
};

// The square drawn with a 16 x 16 texture of texel everywhere, but for
// odd (when not 0) in its last column, which no pixel samples.
std::vector<uint32_t> Picture(const Draw& d, uint32_t texel, uint32_t odd) {
  std::unique_ptr<Direct3D9> d3d(Direct3DCreate9(D3D_SDK_VERSION));
  D3DPRESENT_PARAMETERS params{};
  params.BackBufferWidth = params.BackBufferHeight = kSize;
  params.BackBufferFormat = D3DFMT_X8R8G8B8;
  params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  params.Windowed = 1;
  std::shared_ptr<Direct3DDevice9> device;
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &device), D3D_OK);
  std::shared_ptr<Direct3DTexture9> texture;
  EXPECT_EQ(
      device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
      D3D_OK);
  D3DLOCKED_RECT lr;
  EXPECT_EQ(texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      static_cast<uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x] = x == 15 && odd ? odd : texel;
  texture->UnlockRect(0);

  KitTest::SetPixelProjection(*device, kSize, kSize);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, d.destBlend);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  const uint32_t filter = d.linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
  const uint32_t address = d.wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
  device->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
  device->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  device->BeginScene();
  // The screen beneath, a pattern of its own.
  for (int band = 0; band < kSize; band += 4) {
    const RECT rows{0, band, kSize, band + 4};
    device->Clear(1, &rows, D3DCLEAR_TARGET, 0xFF000000u | static_cast<uint32_t>(band * 0x050301),
                  1.0f, 0);
  }
  device->SetTexture(0, texture);
  const float turn = d.degrees * 3.14159265f / 180.0f, c = std::cos(turn), s = std::sin(turn);
  const float half = d.side / 2.0f, centre = kSize / 2.0f - 0.5f;
  const float corners[4][4] = {{-1, -1, kUvStart, kUvStart},
                               {1, -1, d.uvEnd, kUvStart},
                               {1, 1, d.uvEnd, d.uvEnd},
                               {-1, 1, kUvStart, d.uvEnd}};
  Vertex v[4];
  for (int k = 0; k < 4; ++k) {
    const float dx = corners[k][0] * half, dy = corners[k][1] * half;
    v[k] = Vertex{centre + dx * c - dy * s,
                  centre + dx * s + dy * c,
                  0,
                  d.colour,
                  corners[k][2],
                  corners[k][3]};
  }
  const Vertex t[6] = {v[0], v[1], v[3], v[1], v[2], v[3]};
  EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, t, sizeof(Vertex)), D3D_OK);
  device->EndScene();

  std::shared_ptr<Direct3DSurface9> back, copy;
  device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  device->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                      nullptr);
  EXPECT_EQ(device->GetRenderTargetData(back, copy), D3D_OK);
  return std::vector<uint32_t>(copy->ReadPixels(), copy->ReadPixels() + kSize * kSize);
}

// A texture of one texel everywhere (a shade drawn over the screen) is
// drawn as that texel without reading it: the picture is the one the
// texture's sampling gives, whatever the filter, scale, turn, colour and
// blending. Its twin, with one texel no pixel reaches made different, is
// sampled texel by texel.
TEST(RasterQueue, ATextureOfOneTexelEverywhereGivesThePictureSamplingIt) {
  const Draw draws[] = {
      {"magnified, bilinear", 40, 0, 0.5f, true, false, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA},
      {"at its size", 8, 0, 0.5f, true, false, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA},
      {"minified", 3, 0, 0.5f, true, false, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA},
      {"point sampled", 40, 0, 0.5f, false, false, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA},
      {"turned and wrapped", 30, 30, 0.45f, true, true, 0xFFFFFFFF, D3DBLEND_INVSRCALPHA},
      {"times a colour", 40, 0, 0.5f, true, false, 0xC080FF40, D3DBLEND_INVSRCALPHA},
      {"added", 40, 0, 0.5f, true, false, 0xFFFFFFFF, D3DBLEND_ONE},
  };
  for (const Draw& d : draws) {
    SCOPED_TRACE(d.name);
    const std::vector<uint32_t> uniform = Picture(d, 0x96301020u, 0);
    EXPECT_EQ(uniform, Picture(d, 0x96301020u, 0x96FFFFFFu));
    // The square shows.
    EXPECT_NE(uniform, Picture(d, 0x00301020u, 0));
  }
  // Reached, the odd texel shows: that texture is not taken for one of a
  // single texel.
  Draw whole = draws[0];
  whole.uvEnd = 1.0f;
  EXPECT_NE(Picture(whole, 0x96301020u, 0), Picture(whole, 0x96301020u, 0x96FFFFFFu));
}

}  // namespace
}  // namespace Kit
