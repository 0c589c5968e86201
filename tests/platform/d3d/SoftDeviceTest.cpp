/*
 * Draws small scenes with a Direct3D 9 device and compares the pixels read back with values worked
 * out here. The SoftDevice fixture builds a device without a window before each of its tests; a
 * test then sets states, draws through Quad or raw vertices, and fetches the current render target
 * with ReadBack. States and textures stay on the device until changed, so a test with several
 * cases either sets again what differs or calls Make for a fresh device. The instruction-set path
 * and the availability of libraries are set through free functions outside the fixture, so tests
 * that change them put them back. Two plain tests at the end cover library loading and DXT5 block
 * decoding without the fixture.
 */
#include "platform/d3d/Direct3D9.h"
#include "platform/d3d/DeviceLibrary.h"
#include "platform/d3d/Dxt5.h"
#include "platform/d3d/SpanSampler.h"
#include "support/PixelProjection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace Kit {
namespace {

// The field order is the memory layout kTexFvf describes: position, diffuse colour, then one pair
// of texture coordinates. Draw calls pass these as raw bytes with sizeof as the stride, so a field
// added or moved here needs the matching FVF change.
struct TexVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

// The same layout as TexVertex without texture coordinates, to go with kLineFvf.
struct LineVert {
  float x, y, z;
  uint32_t colour;
};

constexpr uint32_t kTexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr uint32_t kLineFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Takes one 8-bit channel out of an ARGB word: shift 24 is alpha, 16 red, 8 green and 0 blue. It
// returns int so that differences and products in the expected values do not wrap as unsigned.
int Ch(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// A device of w x h with a pixel projection: pixel (x, y) as the renderer
// sends it (already shifted by -0.5) lands on the matching screen position.
class SoftDevice : public ::testing::Test {
 protected:
  // Replaces the fixture's device, and with it all states and bound textures. Tests call it again
  // for another size or to start a case from default states. The ASSERTs leave this method, not
  // the calling test.
  void Make(uint32_t w = 16, uint32_t h = 16) {
    d3d.reset(Direct3DCreate9(D3D_SDK_VERSION));
    ASSERT_TRUE(d3d);
    params = D3DPRESENT_PARAMETERS{};
    params.BackBufferWidth = w;
    params.BackBufferHeight = h;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.SwapEffect = D3DSWAPEFFECT_FLIP;
    params.Windowed = 1;
    params.EnableAutoDepthStencil = 1;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    // The null window means that nothing here depends on a display; pictures are fetched with
    // ReadBack instead.
    ASSERT_EQ(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MULTITHREADED, &params, &device),
        D3D_OK);
    SetPixelProjection(w, h);
    // Direct3D culls one winding by default. With culling off, a triangle is drawn whichever way
    // its vertices run.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }
  void SetUp() override { Make(); }

  // Stage 0 passes the vertex colour and alpha through.
  void UseVertexColour() {
    // SELECTARG1 takes the first argument alone, so a texture bound to stage 0 has no influence.
    // These settings last until changed: a test that samples a texture afterwards has to set the
    // arguments back to D3DTA_TEXTURE.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
  }

  // The size must be that of the area being drawn to, so tests call this again after switching the
  // render target or the viewport.
  void SetPixelProjection(uint32_t w, uint32_t h) {
    KitTest::SetPixelProjection(*device, static_cast<float>(w), static_cast<float>(h));
  }

  // Builds a one-level A8R8G8B8 texture from w * h texels given row by row, top row first; a
  // shorter vector would be read past its end. It checks with EXPECT because ASSERT cannot be used
  // in a function that returns a value.
  std::shared_ptr<Direct3DTexture9> MakeTexture(int w, int h, const std::vector<uint32_t>& texels,
                                                D3DPOOL pool = D3DPOOL_MANAGED) {
    std::shared_ptr<Direct3DTexture9> tex;
    EXPECT_EQ(device->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, pool, &tex, nullptr), D3D_OK);
    D3DLOCKED_RECT lr;
    EXPECT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
    // Pitch is in bytes and may be larger than w * 4, so rows are stepped by the pitch while the
    // source is stepped by w.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        static_cast<uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x] =
            texels[static_cast<size_t>(y * w + x)];
    tex->UnlockRect(0);
    return tex;
  }

  // The two triangles of a quad in the renderer's vertex order 0, 1, 3, 1, 2, 3.
  void Quad(float x, float y, float w, float h, uint32_t colour, float u0 = 0, float v0 = 0,
            float u1 = 1, float v1 = 1) {
    // Direct3D 9 has pixel centres at whole coordinates, so shifting by half a pixel puts the
    // edges between centres. Quad(3, 4, 5, 6) runs from 2.5 to 7.5 across and covers columns 3 to
    // 7. It also puts texture samples on texel centres when a texture is drawn at its own size.
    const float sx = x - 0.5f, sy = y - 0.5f;
    const TexVertex c[4] = {{sx, sy, 0, colour, u0, v0},
                            {sx + w, sy, 0, colour, u1, v0},
                            {sx + w, sy + h, 0, colour, u1, v1},
                            {sx, sy + h, 0, colour, u0, v1}};
    // The corners run clockwise from the top left, so both triangles share the diagonal from top
    // right (1) to bottom left (3).
    const TexVertex v[6] = {c[0], c[1], c[3], c[1], c[2], c[3]};
    device->SetFVF(kTexFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(TexVertex)), D3D_OK);
  }

  // Returns whatever render target is current, packed without padding: pixel (x, y) is at y *
  // width + x, where width is the target's and not always 16. Tests that switch targets must index
  // by the new width.
  std::vector<uint32_t> ReadBack() {
    std::shared_ptr<Direct3DSurface9> rt, copy;
    device->GetRenderTarget(0, &rt);
    // The target itself may not be lockable, so it is copied to a system-memory surface first. The
    // copy is A8R8G8B8 for X8R8G8B8 back buffers too, and their alpha is expected to read as 0xFF.
    device->CreateOffscreenPlainSurface(rt->Width(), rt->Height(), D3DFMT_A8R8G8B8,
                                        D3DPOOL_SYSTEMMEM, &copy, nullptr);
    EXPECT_EQ(device->GetRenderTargetData(rt, copy), D3D_OK);
    D3DLOCKED_RECT lr;
    EXPECT_EQ(copy->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::vector<uint32_t> px(rt->Width() * rt->Height());
    for (uint32_t y = 0; y < rt->Height(); ++y)
      for (uint32_t x = 0; x < rt->Width(); ++x)
        px[y * rt->Width() + x] = static_cast<uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x];
    copy->UnlockRect();
    return px;
  }

  // Members are destroyed in reverse order, so the fixture lets go of its device before d3d.
  std::unique_ptr<Direct3D9> d3d;
  std::shared_ptr<Direct3DDevice9> device;
  // Kept after creation because the reset tests pass the same parameters to Reset.
  D3DPRESENT_PARAMETERS params{};
};

// The second quad spans 7.5 to 9.5 across and 3.5 to 9.5 down, so its diagonal runs exactly
// through the centres of pixels (9, 5) and (8, 8). Those stay black if the fill rule gives them to
// neither triangle.
TEST_F(SoftDevice, SolidQuadCoversExactlyItsPixelsWithTopLeftRule) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  UseVertexColour();
  Quad(3, 4, 5, 6, 0xFF20C040);
  // A second quad sharing the first one's right edge must neither overlap nor gap.
  Quad(8, 4, 2, 6, 0xFF0000FF);
  device->EndScene();
  const auto px = ReadBack();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint32_t expected = 0xFF000000;
      if (y >= 4 && y < 10 && x >= 3 && x < 8) expected = 0xFF20C040;
      if (y >= 4 && y < 10 && x >= 8 && x < 10) expected = 0xFF0000FF;
      ASSERT_EQ(px[y * 16 + x], expected) << x << "," << y;
    }
}

// Adding onto black makes a double hit visible: a pixel drawn once reads 0xFF404040, one drawn by
// both triangles 0xFF808080. The shared edge from (13, 2) to (3, 14) passes through the centre of
// pixel (8, 8), where the fill rule has to decide.
TEST_F(SoftDevice, DiagonalEdgeSharedByTwoTrianglesIsDrawnOnce) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  UseVertexColour();
  const TexVertex v[6] = {{1, 1, 0, 0xFF404040, 0, 0},   {13, 2, 0, 0xFF404040, 0, 0},
                          {3, 14, 0, 0xFF404040, 0, 0},  {13, 2, 0, 0xFF404040, 0, 0},
                          {15, 15, 0, 0xFF404040, 0, 0}, {3, 14, 0, 0xFF404040, 0, 0}};
  device->SetFVF(kTexFvf);
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(TexVertex));
  device->EndScene();
  for (uint32_t p : ReadBack()) ASSERT_TRUE(p == 0xFF000000 || p == 0xFF404040) << std::hex << p;
}

TEST_F(SoftDevice, TexturedQuadPointAndLinearWithAddressModes) {
  // 2x2 texture: red, green / blue, white.
  const std::vector<uint32_t> texels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  auto tex = MakeTexture(2, 2, texels);
  // u1 is the texture coordinate at the quad's right edge, (x, y) the pixel looked at, and
  // tolerance the difference allowed per colour channel.
  struct Case {
    uint32_t filter, address;
    float u1;
    int x, y;
    uint32_t expected;
    int tolerance;
  };
  // The 8-pixel quad gives pixel x the coordinate u = (x + 0.5) / 8 * u1. With u1 = 2, pixel 4 has
  // u = 1.125, which wraps to 0.125 (red) or clamps to the right column (green). For linear
  // filtering, pixel 3 lies 0.375 of the way from the first texel centre to the second: 0.625 *
  // 255 = 159 red and 0.375 * 255 = 96 green. Wrapped, pixel 0 takes 0.375 from the opposite
  // column and row, so all four texels mix.
  const Case cases[] = {
      {D3DTEXF_POINT, D3DTADDRESS_CLAMP, 1, 0, 0, 0xFFFF0000, 0},
      {D3DTEXF_POINT, D3DTADDRESS_CLAMP, 1, 7, 0, 0xFF00FF00, 0},
      {D3DTEXF_POINT, D3DTADDRESS_CLAMP, 1, 0, 7, 0xFF0000FF, 0},
      {D3DTEXF_POINT, D3DTADDRESS_CLAMP, 1, 7, 7, 0xFFFFFFFF, 0},
      // u runs to 2: wrap repeats the texture, clamp stretches its last column.
      {D3DTEXF_POINT, D3DTADDRESS_WRAP, 2, 4, 0, 0xFFFF0000, 0},
      {D3DTEXF_POINT, D3DTADDRESS_CLAMP, 2, 4, 0, 0xFF00FF00, 0},
      // Linear: the texel centres are at pixels 1.5 and 5.5; between them the colours mix.
      {D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, 1, 0, 0, 0xFFFF0000, 0},
      {D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, 1, 3, 0, 0xFF9F5F00, 3},
      {D3DTEXF_LINEAR, D3DTADDRESS_WRAP, 1, 0, 0, 0xFF876060, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "filter " << c.filter << " address " << c.address << " at "
                                      << c.x << "," << c.y);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    device->SetTexture(0, tex);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, c.filter);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, c.filter);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, c.address);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, c.address);
    Quad(0, 0, 8, 8, 0xFFFFFFFF, 0, 0, c.u1, 1);
    device->EndScene();
    const uint32_t got = ReadBack()[c.y * 16 + c.x];
    // Stops before shift 24, so alpha is not compared.
    for (int sh = 0; sh < 24; sh += 8)
      EXPECT_NEAR(Ch(got, sh), Ch(c.expected, sh), c.tolerance) << std::hex << got;
  }
}

// Tries all 144 pairs of the twelve factors against a reference in floating point. The colours
// differ between channels, so a factor taken from the wrong channel or operand changes the result.
// With SRCALPHA and INVSRCALPHA, red is 192 * 128/255 + 96 * 127/255, about 144.
TEST_F(SoftDevice, EveryBlendFactorPairFollowsTheBlendEquation) {
  const uint32_t dst = 0xFF604020, src = 0x80C08040, constant = 0xFF3070B0;
  const uint32_t factors[] = {
      D3DBLEND_ZERO,      D3DBLEND_ONE,          D3DBLEND_SRCCOLOR,    D3DBLEND_INVSRCCOLOR,
      D3DBLEND_SRCALPHA,  D3DBLEND_INVSRCALPHA,  D3DBLEND_DESTALPHA,   D3DBLEND_INVDESTALPHA,
      D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR};
  // Gives the weight of factor f for the channel at shift sh, from 0 to 1. Colour factors vary
  // with the channel; alpha factors are the same for all three.
  auto factor = [&](uint32_t f, int sh) -> double {
    const double s = Ch(src, sh) / 255.0, d = Ch(dst, sh) / 255.0, k = Ch(constant, sh) / 255.0;
    const double sa = Ch(src, 24) / 255.0, da = 1.0;  // X8R8G8B8: destination alpha reads as 1
    switch (f) {
      case D3DBLEND_ZERO:
        return 0;
      case D3DBLEND_ONE:
        return 1;
      case D3DBLEND_SRCCOLOR:
        return s;
      case D3DBLEND_INVSRCCOLOR:
        return 1 - s;
      case D3DBLEND_SRCALPHA:
        return sa;
      case D3DBLEND_INVSRCALPHA:
        return 1 - sa;
      case D3DBLEND_DESTALPHA:
        return da;
      case D3DBLEND_INVDESTALPHA:
        return 1 - da;
      case D3DBLEND_DESTCOLOR:
        return d;
      case D3DBLEND_INVDESTCOLOR:
        return 1 - d;
      case D3DBLEND_BLENDFACTOR:
        return k;
      // Stands for D3DBLEND_INVBLENDFACTOR, the one listed factor without its own case. A factor
      // added to the list needs a case here, or it is computed as this one.
      default:
        return 1 - k;
    }
  };
  UseVertexColour();
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_BLENDFACTOR, constant);
  for (uint32_t sf : factors)
    for (uint32_t df : factors) {
      // Blending reads what is already there, so each pair starts again from dst.
      device->Clear(0, nullptr, D3DCLEAR_TARGET, dst, 1.0f, 0);
      device->BeginScene();
      device->SetRenderState(D3DRS_SRCBLEND, sf);
      device->SetRenderState(D3DRS_DESTBLEND, df);
      Quad(0, 0, 4, 4, src);
      device->EndScene();
      const uint32_t got = ReadBack()[0];
      for (int sh = 0; sh < 24; sh += 8) {
        // Sums can pass 1 and then saturate: ONE with ONE gives red 192 + 96 = 288, expected as
        // 255. No lower limit is needed, as weights and colours are never negative.
        const double expected = std::min(
            1.0, Ch(src, sh) / 255.0 * factor(sf, sh) + Ch(dst, sh) / 255.0 * factor(df, sh));
        ASSERT_NEAR(Ch(got, sh), expected * 255.0, 1.5)
            << "src " << sf << " dst " << df << " channel " << sh;
      }
    }
}

// A texture drawn at its own size, on spans much longer than the device
// works through at a time and starting at several columns, gives each pixel
// its own texel: copied without blending, and blended by its alpha over the
// clear with source-over, every pixel by the equation.
TEST_F(SoftDevice, LongSpansOfATextureAtItsSizeGiveEachPixelItsTexel) {
  constexpr int kWide = 700, kTall = 3;
  // The 20 spare columns leave room for the shifted quads and show whether a span writes past its
  // end.
  Make(kWide + 20, kTall);
  // A fixed seed gives the same texels on every run, so a failure can be repeated.
  std::mt19937 random(5);
  std::vector<uint32_t> texels(static_cast<size_t>(kWide) * kTall);
  for (uint32_t& texel : texels) texel = static_cast<uint32_t>(random());
  auto tex = MakeTexture(kWide, kTall, texels);
  const uint32_t clear = 0xFF204060u;
  // The expected source-over result in whole numbers; adding 127 before dividing by 255 rounds to
  // nearest. Blue 255 at alpha 128 over the clear's 96 gives (32640 + 12192 + 127) / 255 = 176.
  const auto over = [&](uint32_t s) {
    const int a = Ch(s, 24);
    uint32_t out = 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8)
      out |= static_cast<uint32_t>((Ch(s, sh) * a + Ch(clear, sh) * (255 - a) + 127) / 255) << sh;
    return out;
  };
  struct Case {
    bool blend;
    float x;
  };
  for (const Case c : {Case{false, 0}, Case{false, 13}, Case{true, 0}, Case{true, 7}}) {
    SCOPED_TRACE(::testing::Message() << "blend " << c.blend << " at " << c.x);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0);
    device->BeginScene();
    device->SetTexture(0, tex);
    // The quad is white, so modulating leaves the texel's own colour and alpha as the source.
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // At the texture's own size the samples fall on texel centres, where linear filtering gives
    // the neighbours no weight. The result must therefore equal the texel exactly.
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend ? 1 : 0);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(c.x, 0, kWide, kTall, 0xFFFFFFFF);
    device->EndScene();
    const std::vector<uint32_t> px = ReadBack();
    const int x0 = static_cast<int>(c.x);
    // Mismatches are counted instead of asserted one by one, so a broken span reports one number
    // and not thousands of lines.
    int wrong = 0;
    for (int y = 0; y < kTall; ++y) {
      for (int x = 0; x < kWide + 20; ++x) {
        const uint32_t got = px[static_cast<size_t>(y * (kWide + 20) + x)] | 0xFF000000u;
        // Columns outside the quad must still hold the clear.
        uint32_t want = clear;
        if (x >= x0 && x < x0 + kWide) {
          const uint32_t s = texels[static_cast<size_t>(y * kWide + x - x0)];
          want = c.blend ? over(s) : (s | 0xFF000000u);
        }
        wrong += got != want;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// Runs of clear, opaque and translucent texels of every length, as a game
// image has them, blended at the texture's size over and added, on every
// instruction-set path: each pixel by the blend equation.
TEST_F(SoftDevice, RunsOfClearAndOpaqueTexelsBlendByTheEquationOnEveryPath) {
  constexpr int kWide = 600;
  Make(kWide, 1);
  std::mt19937 random(9);
  std::vector<uint32_t> texels;
  // Adds runs of 1 to 24 texels, each run clear, opaque or of random alpha, until the row is full.
  // The last run may go past 600, which the resize afterwards cuts off. Clear texels keep random
  // colours, so a path that lets colour through at alpha 0 is caught.
  while (texels.size() < static_cast<size_t>(kWide)) {
    const int kind = static_cast<int>(random() % 3), length = 1 + static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) {
      const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 0xFF : random() & 0xFF;
      texels.push_back(alpha << 24 | (static_cast<uint32_t>(random()) & 0xFFFFFF));
    }
  }
  texels.resize(kWide);
  auto tex = MakeTexture(kWide, 1, texels);
  const uint32_t clear = 0xFF204060u;
  // The two equations round at different points. Over rounds the whole sum once; adding first
  // rounds source times alpha, then adds the clear and saturates. For blue 255 at alpha 128 on the
  // clear's 96, adding gives 128 + 96 = 224, and at alpha 255 it stops at 255.
  const auto blend = [&](uint32_t s, bool add) {
    const int a = Ch(s, 24);
    uint32_t out = 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8) {
      const int source = (Ch(s, sh) * a + 127) / 255;
      const int over = (Ch(s, sh) * a + Ch(clear, sh) * (255 - a) + 127) / 255;
      out |= static_cast<uint32_t>(add ? std::min(255, source + Ch(clear, sh)) : over) << sh;
    }
    return out;
  };
  const SimdPath widest = WidestSimdPath();
  // Counts through the enumerators as integers, which relies on their values running from 0 up to
  // the widest path without gaps.
  for (int path = 0; path <= static_cast<int>(widest); ++path) {
    SetSimdPath(static_cast<SimdPath>(path));
    for (const bool add : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "path " << path << " adding " << add);
      device->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0);
      device->BeginScene();
      device->SetTexture(0, tex);
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
      device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
      device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
      device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      device->SetRenderState(D3DRS_DESTBLEND, add ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
      Quad(0, 0, kWide, 1, 0xFFFFFFFF);
      device->EndScene();
      const std::vector<uint32_t> px = ReadBack();
      int wrong = 0;
      for (int x = 0; x < kWide; ++x)
        wrong += (px[static_cast<size_t>(x)] | 0xFF000000u) !=
                 blend(texels[static_cast<size_t>(x)], add);
      EXPECT_EQ(wrong, 0);
    }
  }
  // The path is not part of the device, so it is left at the widest for the tests that follow.
  SetSimdPath(widest);
}

// Three one-pixel quads have alpha just below, at and just above the reference 0x80, so each
// comparison has its own pattern of passes; GREATEREQUAL, for example, fails at 0x7F and passes at
// 0x80 and 0x81.
TEST_F(SoftDevice, AlphaTestKeepsOnlyPassingPixels) {
  UseVertexColour();
  device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  device->SetRenderState(D3DRS_ALPHAREF, 0x80);
  struct Case {
    uint32_t func;
    bool below, equal, above;
  };
  const Case cases[] = {
      {D3DCMP_NEVER, false, false, false},      {D3DCMP_LESS, true, false, false},
      {D3DCMP_EQUAL, false, true, false},       {D3DCMP_LESSEQUAL, true, true, false},
      {D3DCMP_GREATER, false, false, true},     {D3DCMP_NOTEQUAL, true, false, true},
      {D3DCMP_GREATEREQUAL, false, true, true}, {D3DCMP_ALWAYS, true, true, true}};
  for (const Case& c : cases) {
    // A pixel that passed in the previous case would otherwise still be blue and count as passing
    // in this one.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->BeginScene();
    device->SetRenderState(D3DRS_ALPHAFUNC, c.func);
    Quad(0, 0, 1, 1, 0x7F0000FF);
    Quad(1, 0, 1, 1, 0x800000FF);
    Quad(2, 0, 1, 1, 0x810000FF);
    device->EndScene();
    const auto px = ReadBack();
    // The source alpha is 0x7F, yet a kept pixel is compared with 0xFF0000FF: blending is off and
    // the back buffer's alpha reads as opaque.
    EXPECT_EQ(px[0] == 0xFF0000FF, c.below) << c.func;
    EXPECT_EQ(px[1] == 0xFF0000FF, c.equal) << c.func;
    EXPECT_EQ(px[2] == 0xFF0000FF, c.above) << c.func;
  }
}

TEST_F(SoftDevice, DrawingIsClippedToTheViewportAndTarget) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  UseVertexColour();
  Quad(-100, -100, 300, 300, 0xFFFFFFFF);  // far past every edge
  device->EndScene();
  for (uint32_t p : ReadBack()) ASSERT_EQ(p, 0xFFFFFFFF);
  // The viewport covers columns and rows 4 to 11. Pixels 4 and 11 on the diagonal are therefore
  // the first and last that the clear may touch, and 12 is the first it must leave white.
  D3DVIEWPORT9 vp{4, 4, 8, 8, 0, 1};
  ASSERT_EQ(device->SetViewport(&vp), D3D_OK);
  SetPixelProjection(8, 8);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);  // clears the viewport only
  const auto px = ReadBack();
  EXPECT_EQ(px[0], 0xFFFFFFFF);
  EXPECT_EQ(px[4 * 16 + 4], 0xFF000000);
  EXPECT_EQ(px[11 * 16 + 11], 0xFF000000);
  EXPECT_EQ(px[12 * 16 + 12], 0xFFFFFFFF);
}

// A clear that later drawing covers whole is left out where it is covered;
// the picture must be the one that drawing everything in order gives.
TEST_F(SoftDevice, ClearsUnderLaterDrawingGiveThePictureOfDrawingInOrder) {
  constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;
  struct Case {
    const char* name;
    int x, w;  // the quad's columns (rows 4..11)
    bool blend, alphaTest;
    uint32_t colour;
    uint32_t texel;   // of a 2x2 texture modulated by the colour; 0: none
    uint32_t inside;  // expected under the quad
  };
  // Where the result mixes, alpha 0x80 over red leaves 255 * 127/255 = 0x7F red and gives 0x80
  // green. The last case has an opaque texture, but modulating by alpha 0x80 makes the source
  // translucent, so the clear must still show. The narrower quad leaves column 15 to the clear.
  const Case cases[] = {
      {"opaque, full width", 0, 16, false, false, kGreen, 0, kGreen},
      {"opaque, one column short", 0, 15, false, false, kGreen, 0, kGreen},
      {"blended", 0, 16, true, false, 0x8000FF00, 0, 0xFF7F8000},
      {"alpha test rejects", 0, 16, false, true, 0x1000FF00, 0, kRed},
      {"opaque texture blended", 0, 16, true, false, 0xFFFFFFFF, kGreen, kGreen},
      {"translucent texture blended", 0, 16, true, false, 0xFFFFFFFF, 0x8000FF00, 0xFF7F8000},
      {"opaque texture, translucent colour", 0, 16, true, false, 0x80FFFFFF, kGreen, 0xFF7F8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh device per case, as texture, stage and blend settings would otherwise carry over to
    // the next.
    Make();
    UseVertexColour();
    std::shared_ptr<Direct3DTexture9> texture;
    // Zero serves as the mark for no texture, so a fully transparent black texel cannot be tested
    // through this field. Without a texture, stage 0 keeps passing the vertex colour on.
    if (c.texel != 0) {
      texture = MakeTexture(2, 2, std::vector<uint32_t>(4, c.texel));
      device->SetTexture(0, texture);
      device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
      device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
      device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    }
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0);  // the blue is all covered
    device->BeginScene();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend ? 1 : 0);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, c.alphaTest ? 1 : 0);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device->SetRenderState(D3DRS_ALPHAREF, 0x80);
    Quad(static_cast<float>(c.x), 4, static_cast<float>(c.w), 8, c.colour);
    device->EndScene();
    const auto px = ReadBack();
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool under = y >= 4 && y < 12 && x >= c.x && x < c.x + c.w;
        ASSERT_EQ(px[y * 16 + x], under ? c.inside : kRed) << x << "," << y;
      }
  }
}

// A texture once opaque and then locked and given a translucent texel is
// blended as it is now: the clear beneath it counts again.
TEST_F(SoftDevice, ATextureRewrittenTranslucentIsBlendedOverTheClear) {
  auto texture = MakeTexture(2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
  device->SetTexture(0, texture);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // One whole frame, returning pixel (5, 5). It is drawn once before the texture is rewritten, so
  // that anything the device has noted about the opaque texels is in place, and once after.
  const auto frame = [&] {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    device->BeginScene();
    Quad(0, 0, 16, 16, 0xFFFFFFFF);
    device->EndScene();
    return ReadBack()[5 * 16 + 5];
  };
  EXPECT_EQ(frame(), 0xFF00FF00u);
  D3DLOCKED_RECT lr;
  ASSERT_EQ(texture->LockRect(0, &lr, nullptr, 0), D3D_OK);
  // Walks the 2x2 texels as column i % 2 and row i / 2, with the row stepped by the pitch; i = 3
  // is column 1 of row 1.
  for (int i = 0; i < 4; ++i)
    static_cast<uint32_t*>(lr.pBits)[i % 2 + i / 2 * lr.Pitch / 4] = 0x8000FF00;
  texture->UnlockRect(0);
  EXPECT_EQ(frame(), 0xFF7F8000u);
}

// Leaving out the last pixel lets joined lines share an end without drawing it twice. The ends are
// whole coordinates, which are pixel centres, so no half-pixel shift is applied: 2 to 10 fills
// columns 2 to 9, and 5 to 12 fills rows 5 to 11.
TEST_F(SoftDevice, LineListDrawsFirstEndButNotLast) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  UseVertexColour();
  const LineVert lines[4] = {
      {2, 3, 0, 0xFFFF0000}, {10, 3, 0, 0xFFFF0000}, {5, 5, 0, 0xFF00FF00}, {5, 12, 0, 0xFF00FF00}};
  device->SetFVF(kLineFvf);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 2, lines, sizeof(LineVert)), D3D_OK);
  device->EndScene();
  const auto px = ReadBack();
  for (int x = 0; x < 16; ++x)
    EXPECT_EQ(px[3 * 16 + x], (x >= 2 && x < 10) ? 0xFFFF0000 : 0xFF000000) << x;
  for (int y = 0; y < 16; ++y) EXPECT_EQ(px[y * 16 + 5] == 0xFF00FF00, y >= 5 && y < 12) << y;
}

// Follows one colour through two passes: 0x80FF8000 is drawn into an 8x8 texture, read back with
// its alpha, and then sampled onto the back buffer at the same size.
TEST_F(SoftDevice, RenderTargetTextureIsDrawnIntoReadBackAndSampled) {
  std::shared_ptr<Direct3DTexture9> target;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  &target, nullptr),
            D3D_OK);
  std::shared_ptr<Direct3DSurface9> surface, back;
  target->GetSurfaceLevel(0, &surface);
  // Taken before the switch, because this is how the test gets back to the back buffer for the
  // second pass.
  device->GetRenderTarget(0, &back);
  D3DLOCKED_RECT lr;
  EXPECT_NE(surface->LockRect(&lr, nullptr, 0), D3D_OK);  // default-pool targets are not lockable
  ASSERT_EQ(device->SetRenderTarget(0, surface), D3D_OK);
  // The target is now 8x8, so the projection for 16x16 would put the quad in the wrong place and
  // at the wrong scale.
  SetPixelProjection(8, 8);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
  device->BeginScene();
  UseVertexColour();
  Quad(2, 2, 4, 4, 0x80FF8000);
  device->EndScene();
  const auto px = ReadBack();
  EXPECT_EQ(px[0], 0x00000000u);  // an A8R8G8B8 target keeps its alpha
  EXPECT_EQ(px[3 * 8 + 3], 0x80FF8000u);

  // The texture has to stop being the render target before it is sampled.
  ASSERT_EQ(device->SetRenderTarget(0, back), D3D_OK);
  SetPixelProjection(16, 16);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  // UseVertexColour pointed both arguments at the vertex colour; they must select the texture now,
  // or the quad would come out white.
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTexture(0, target);
  Quad(0, 0, 8, 8, 0xFFFFFFFF);
  device->EndScene();
  EXPECT_EQ(ReadBack()[3 * 16 + 3], 0xFFFF8000u);  // alpha written, colour kept
}

// The colour arguments are left at their defaults, texture and current colour. The vertex colour
// therefore comes through unchanged only if the absent texture counts as 1 in every channel.
TEST_F(SoftDevice, StageWithoutTextureModulatesVertexColourWithWhite) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  Quad(0, 0, 4, 4, 0xFF336699);
  device->EndScene();
  EXPECT_EQ(ReadBack()[0], 0xFF336699u);
}

TEST_F(SoftDevice, LaterStagesThatPassTheColourOnLeaveThePictureAlone) {
  // A gradient texture, bilinear and blended, drawn with stage 0 alone and
  // again with stages 1..7 in forms that only pass the current colour on;
  // then once with a later stage that does change it.
  std::vector<uint32_t> texels(16);
  // Alpha runs from 64 to 64 + 15 * 12 = 244 and red from 0 to 240, so both stay within their
  // bytes and no channel spills into the next.
  for (uint32_t i = 0; i < 16; ++i) texels[i] = (0x40u + i * 12) << 24 | (i * 16) << 16 | 0x80u;
  // Each call starts from a new device, so the pictures differ only by what stages() sets. It runs
  // after stage 0 is set up and before anything is drawn.
  const auto draw = [&](const std::function<void()>& stages) {
    Make();
    device->SetTexture(0, MakeTexture(4, 4, texels));
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    stages();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
    device->BeginScene();
    Quad(1, 2, 13, 11, 0xC0FF8040);
    device->EndScene();
    return ReadBack();
  };
  const auto alone = draw([] {});
  const auto passing = draw([&] {
    // Odd stages multiply the current colour by their texture, which is not bound and counts as
    // white. Even stages select the current colour and turn the alpha operation off. Both forms
    // should leave colour and alpha as they were.
    for (uint32_t s = 1; s < 8; ++s) {
      const bool select = s % 2 == 0;
      device->SetTextureStageState(s, D3DTSS_COLOROP, select ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
      device->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_CURRENT);
      device->SetTextureStageState(s, D3DTSS_COLORARG2, D3DTA_TEXTURE);
      device->SetTextureStageState(s, D3DTSS_ALPHAOP, select ? D3DTOP_DISABLE : D3DTOP_MODULATE);
      device->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      device->SetTextureStageState(s, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    }
  });
  EXPECT_EQ(passing, alone);
  // The counterpart that must show: adding the unbound stage's white saturates the colour before
  // blending. Blue is about 128 * 64/255 = 32 out of stage 0 and 255 after stage 1, so a device
  // that skipped all later stages would fail here.
  const auto adding = draw([&] {
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  });
  EXPECT_NE(adding, alone);
  EXPECT_GT(Ch(adding[5 * 16 + 5], 0), Ch(alone[5 * 16 + 5], 0)) << "adding white brightens";
}

// The same random scene drawn on every instruction-set path the processor
// runs gives one picture to the bit: textured and plain quads and slanted
// triangles, point and bilinear, clamped and wrapped, tinted, blended over,
// added, opaque and through the general blend, with many clear and opaque
// texels so that runs of both occur.
TEST_F(SoftDevice, EveryPathDrawsTheSamePicture) {
  std::mt19937 random(11);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  struct Draw {
    int texture, blend;
    bool linear, wrap;
    float x, y, w, h, u0, v0, u1, v1;
    uint32_t colour;
    bool slanted;
  };
  std::vector<Draw> draws;
  // The list is made once, outside draw, so all paths get the same 120 draws. Positions start at
  // -20 and may run past the 97x61 target, which brings clipping in.
  for (int i = 0; i < 120; ++i)
    draws.push_back(Draw{
        pick(4), pick(4), pick(2) == 0, pick(2) == 0, uniform(-20, 90), uniform(-20, 60),
        uniform(1, 80), uniform(1, 50), uniform(-1, 1), uniform(-1, 1), uniform(0, 3),
        uniform(0, 3), pick(2) == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(random()), pick(5) == 0});
  // Besides powers of two there is a 5x7 texture, for wrapping that cannot be done by masking
  // bits, and one with a single row.
  const int sizes[4][2] = {{256, 256}, {16, 8}, {5, 7}, {64, 1}};
  const auto draw = [&] {
    Make(97, 61);
    std::shared_ptr<Direct3DTexture9> textures[4];
    // Has its own generator, seeded anew in each call. Sharing the outer one would give every path
    // different texels, and the pictures could not be compared.
    std::mt19937 texelRandom(3);
    for (int t = 0; t < 4; ++t) {
      std::vector<uint32_t> texels(static_cast<size_t>(sizes[t][0] * sizes[t][1]));
      for (uint32_t& texel : texels) {
        const uint32_t alpha[4] = {0, 0xFF, 0x80, static_cast<uint32_t>(texelRandom() & 0xFF)};
        texel = alpha[texelRandom() % 4] << 24 | static_cast<uint32_t>(texelRandom() & 0xFFFFFF);
      }
      textures[t] = MakeTexture(sizes[t][0], sizes[t][1], texels);
    }
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    device->BeginScene();
    // Each row is blending on or off, source factor, destination factor. In order: over, adding,
    // opaque, and a pair that depends on both colours.
    const uint32_t blends[4][3] = {{1, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                                   {1, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                                   {0, D3DBLEND_ONE, D3DBLEND_ZERO},
                                   {1, D3DBLEND_SRCCOLOR, D3DBLEND_INVDESTCOLOR}};
    for (const Draw& d : draws) {
      device->SetTexture(0, d.texture == 3 && d.slanted ? nullptr : textures[d.texture]);
      device->SetSamplerState(0, D3DSAMP_MAGFILTER, d.linear ? D3DTEXF_LINEAR : D3DTEXF_POINT);
      device->SetSamplerState(0, D3DSAMP_ADDRESSU, d.wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
      device->SetSamplerState(0, D3DSAMP_ADDRESSV, d.wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
      device->SetRenderState(D3DRS_ALPHABLENDENABLE, blends[d.blend][0]);
      device->SetRenderState(D3DRS_SRCBLEND, blends[d.blend][1]);
      device->SetRenderState(D3DRS_DESTBLEND, blends[d.blend][2]);
      if (!d.slanted) {
        Quad(d.x, d.y, d.w, d.h, d.colour, d.u0, d.v0, d.u1, d.v1);
        continue;
      }
      // The second vertex has red and blue inverted, so the colour changes across the triangle and
      // its interpolation is compared as well.
      const TexVertex v[3] = {{d.x, d.y, 0, d.colour, d.u0, d.v0},
                              {d.x + d.w, d.y + d.h * 0.3f, 0, d.colour ^ 0x00FF00FFu, d.u1, d.v0},
                              {d.x + d.w * 0.2f, d.y + d.h, 0, d.colour, d.u0, d.v1}};
      device->SetFVF(kTexFvf);
      EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(TexVertex)), D3D_OK);
    }
    device->EndScene();
    return ReadBack();
  };
  const SimdPath widest = WidestSimdPath();
  // The scalar picture is the reference; the loop then compares the other paths with it, and makes
  // no check if the processor has none.
  SetSimdPath(SimdPath::Scalar);
  const std::vector<uint32_t> scalar = draw();
  for (int path = 1; path <= static_cast<int>(widest); ++path) {
    SetSimdPath(static_cast<SimdPath>(path));
    const std::vector<uint32_t> picture = draw();
    int differing = 0;
    // Compares whole words, alpha included, with no tolerance: a rounding difference of 1 on any
    // path fails.
    for (size_t i = 0; i < picture.size(); ++i) differing += picture[i] != scalar[i];
    EXPECT_EQ(differing, 0) << "path " << path;
  }
  SetSimdPath(widest);
}

TEST_F(SoftDevice, Dxt5TextureIsLockedByBlocksAndSampled) {
  std::shared_ptr<Direct3DTexture9> tex;
  ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &tex, nullptr), D3D_OK);
  D3DLOCKED_RECT lr;
  // Left edge 1 falls inside a 4x4 block, and compressed textures can be locked only in whole
  // blocks.
  const RECT odd{1, 0, 4, 4};
  EXPECT_NE(tex->LockRect(0, &lr, &odd, 0), D3D_OK);
  ASSERT_EQ(tex->LockRect(0, &lr, nullptr, 0), D3D_OK);
  // Pitch counts bytes per row of blocks: 8 texels are two blocks of 16 bytes, so 32.
  EXPECT_EQ(lr.Pitch, 32);
  // Every block: alpha 255, colour 0 = pure red (0xF800), all indices 0.
  for (int b = 0; b < 4; ++b) {
    // Block b is in column b % 2 and block row b / 2. The pixel checked below, (5, 5), lies in the
    // last block, so it depends on the pitch step too.
    uint8_t* block = static_cast<uint8_t*>(lr.pBits) + (b / 2) * lr.Pitch + (b % 2) * 16;
    const uint8_t data[16] = {255, 255, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0, 0, 0, 0, 0, 0};
    std::copy(data, data + 16, block);
  }
  tex->UnlockRect(0);
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  device->SetTexture(0, tex);
  Quad(0, 0, 8, 8, 0xFFFFFFFF);
  device->EndScene();
  EXPECT_EQ(ReadBack()[5 * 16 + 5], 0xFFFF0000u);
}

TEST_F(SoftDevice, ResetLosesDefaultPoolAndKeepsManagedTextures) {
  std::shared_ptr<Direct3DTexture9> target;
  device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target,
                        nullptr);
  auto managed = MakeTexture(1, 1, {0xFF123456});
  // The binding and the blend state are set away from their defaults so that the checks after the
  // reset can tell that they went back.
  device->SetTexture(0, managed);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);

  device->SetStrictReset(true);
  // The live default-pool target makes a strict reset fail, and the device then waits for a reset
  // until one succeeds. Releasing the target below is what lets the second try through.
  EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL);
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  target.reset();
  ASSERT_EQ(device->Reset(&params), D3D_OK);
  EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);

  std::shared_ptr<Direct3DTexture9> bound;
  device->GetTexture(0, &bound);
  EXPECT_FALSE(bound);  // no texture stays bound
  // Starts at 1, so the check also fails if the call leaves it unwritten.
  uint32_t blend = 1;
  device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
  EXPECT_EQ(blend, 0u);  // states are back at their defaults
  D3DLOCKED_RECT lr;
  ASSERT_EQ(managed->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(*static_cast<uint32_t*>(lr.pBits), 0xFF123456u);
  managed->UnlockRect(0);

  // Without strict mode a live default-pool texture is lost, not kept.
  device->SetStrictReset(false);
  device->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target,
                        nullptr);
  ASSERT_EQ(device->Reset(&params), D3D_OK);
  std::shared_ptr<Direct3DSurface9> lost;
  target->GetSurfaceLevel(0, &lost);
  // The surface object is still there, but the device must refuse to draw into it.
  EXPECT_NE(device->SetRenderTarget(0, lost), D3D_OK);
}

// Goes through the states in order: lost, where even Reset fails; ready to be reset after
// AllowReset; and working again once Reset succeeds. The scene and present at the end show that
// the device is usable, not just reporting so.
TEST_F(SoftDevice, LostDeviceRefusesScenesUntilReset) {
  device->LoseDevice();
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_NE(device->BeginScene(), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
  device->AllowReset();
  EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  ASSERT_EQ(device->Reset(&params), D3D_OK);
  EXPECT_EQ(device->BeginScene(), D3D_OK);
  EXPECT_EQ(device->EndScene(), D3D_OK);
  EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST(SoftDeviceLibrary, LibrariesLoadUnlessForbidden) {
  // Upper case here and lower case below: the name is expected to match either way.
  DeviceLibraryHandle d3d9 = LoadDeviceLibrary("D3D9.DLL");
  ASSERT_NE(d3d9, nullptr);
  EXPECT_NE(FindDeviceLibraryEntry(d3d9, "Direct3DCreate9"), nullptr);
  EXPECT_EQ(FindDeviceLibraryEntry(d3d9, "Direct3DCreate8"), nullptr);
  FreeDeviceLibrary(d3d9);
  SetDeviceLibraryAvailable("d3d9.dll", false);
  EXPECT_EQ(LoadDeviceLibrary("d3d9.dll"), nullptr);
  // Made available again at once, as the setting outlives this test.
  SetDeviceLibraryAvailable("d3d9.dll", true);
  EXPECT_EQ(LoadDeviceLibrary("opengl32.dll"), nullptr);
  // Not the D3D_SDK_VERSION that the fixture passes, so no object is created.
  EXPECT_EQ(Direct3DCreate9(31), nullptr);
}

TEST(SoftDeviceDxt5, AlphaAndColourTablesInterpolate) {
  // alpha 0 = 200, alpha 1 = 100 (eight-value table); texel 0 uses index 2.
  // colours: c0 white, c1 black; texel 0 uses index 2 (two thirds white).
  const uint8_t block[16] = {200, 100, 2, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 2, 0, 0, 0};
  uint32_t out[16];
  DecodeDxt5Block(block, out, 4);
  // The first alpha is the larger, so index 2 is six parts of it to one of the other: 1300 / 7 =
  // 185. Colour index 2 is (2 * 255 + 0) / 3 = 170. Texel 1 has index 0 in both tables and gets
  // the first entries whole: alpha 200 (0xC8) and white.
  EXPECT_EQ(out[0] >> 24, (6u * 200 + 1u * 100) / 7);
  EXPECT_EQ(out[0] & 0xFF, 170u);
  EXPECT_EQ(out[1], 0xC8FFFFFFu);
}

}  // namespace
}  // namespace Kit
