#include "platform/d3d/Direct3D9.h"
#include "platform/system/EveryBandDrawn.h"
#include "support/PixelProjection.h"

#include <gtest/gtest.h>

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

constexpr int kBackW = 80, kBackH = 64;  // eight bands of eight rows
constexpr int kPictureSize = 64;         // the picture uses 64 x 48 of it

// A frame drawn as the game draws one: its picture into a render target,
// then that picture scaled into the back buffer.
struct Frame {
  // A translucent square moving over the picture.
  float squareX = 10, squareY = 20, squareH = 10;
  uint32_t squareColour = 0x80FFC040;
  // The picture starts from a clear of its top left clearCols x clearRows
  // pixels and an opaque background over them.
  bool freshPicture = true;
  int clearCols = 64, clearRows = 48;
  // The scaled copy: its filter, its top row and whether it is blended.
  bool linear = true, wrap = false;
  float copyY = 2;
  bool blendCopy = false;
};

// A device with its render target and background texture.
class Scene {
 public:
  Scene() {
    d3d.reset(Direct3DCreate9(D3D_SDK_VERSION));
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = kBackW;
    params.BackBufferHeight = kBackH;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = 1;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &device), D3D_OK);
    device->GetRenderTarget(0, &back);
    EXPECT_EQ(device->CreateTexture(kPictureSize, kPictureSize, 1, D3DUSAGE_RENDERTARGET,
                                    D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &picture, nullptr),
              D3D_OK);
    picture->GetSurfaceLevel(0, &pictureSurface);
    EXPECT_EQ(device->CreateTexture(kPictureSize, kPictureSize, 1, 0, D3DFMT_A8R8G8B8,
                                    D3DPOOL_MANAGED, &background, nullptr),
              D3D_OK);
    PaintBackground(0);
    SetStates();
  }

  // Texture times vertex colour, alpha too, clamped, as the renderers draw.
  void SetStates() {
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
  }

  // Opaque texels in a pattern that differs along both axes.
  void PaintBackground(uint32_t shift) {
    D3DLOCKED_RECT lr;
    ASSERT_EQ(background->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (int y = 0; y < kPictureSize; ++y)
      for (int x = 0; x < kPictureSize; ++x)
        static_cast<uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x] =
            0xFF000000u | (static_cast<uint32_t>(x * 4 + shift) & 0xFF) << 16 |
            static_cast<uint32_t>(y * 4) << 8 | static_cast<uint32_t>((x ^ y) * 4);
    background->UnlockRect(0);
  }

  void Draw(const Frame& f) {
    ASSERT_EQ(device->SetRenderTarget(0, pictureSurface), D3D_OK);
    Projection(kPictureSize, kPictureSize);
    device->BeginScene();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    if (f.freshPicture) {
      const RECT area{0, 0, f.clearCols, f.clearRows};
      device->Clear(1, &area, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
      device->SetTexture(0, background);
      Quad(0, 0, static_cast<float>(f.clearCols), static_cast<float>(f.clearRows),
           static_cast<float>(f.clearCols) / 64, static_cast<float>(f.clearRows) / 64);
    }
    device->SetTexture(0, nullptr);
    Quad(f.squareX, f.squareY, 12, f.squareH, 1.0f, 1.0f, f.squareColour);
    device->EndScene();
    pictureBands = device->BandsDrawn();

    ASSERT_EQ(device->SetRenderTarget(0, back), D3D_OK);
    Projection(kBackW, kBackH);
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, f.blendCopy ? 1 : 0);
    const uint32_t filter = f.linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    const uint32_t address = f.wrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
    device->SetTexture(0, picture);
    Quad(0, f.copyY, 80, 60, 1.0f, 0.75f);
    device->EndScene();
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    copyBands = device->BandsDrawn();
  }

  // Every pixel of both targets touched from outside the device: it draws
  // them all again, as if it had drawn nothing before.
  void Forget() {
    back->Pixels();
    pictureSurface->Pixels();
  }

  std::vector<uint32_t> Picture() {
    std::shared_ptr<Direct3DSurface9> copy;
    device->CreateOffscreenPlainSurface(kBackW, kBackH, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                        nullptr);
    EXPECT_EQ(device->GetRenderTargetData(back, copy), D3D_OK);
    return std::vector<uint32_t>(copy->ReadPixels(), copy->ReadPixels() + kBackW * kBackH);
  }

  std::unique_ptr<Direct3D9> d3d;
  std::shared_ptr<Direct3DDevice9> device;
  std::shared_ptr<Direct3DSurface9> back, pictureSurface;
  std::shared_ptr<Direct3DTexture9> picture, background;
  int copyBands = -1;     // bands the scaled copy drew last
  int pictureBands = -1;  // and the picture

 private:
  void Projection(int w, int h) {
    KitTest::SetPixelProjection(*device, static_cast<float>(w), static_cast<float>(h));
  }

  // A quad at pixel (x, y), the texture's columns 0..u1 and rows 0..v1
  // across it.
  void Quad(float x, float y, float w, float h, float u1, float v1, uint32_t colour = 0xFFFFFFFF) {
    x -= 0.5f;
    y -= 0.5f;
    const Vertex c[4] = {{x, y, 0, colour, 0, 0},
                         {x + w, y, 0, colour, u1, 0},
                         {x + w, y + h, 0, colour, u1, v1},
                         {x, y + h, 0, colour, 0, v1}};
    const Vertex v[6] = {c[0], c[1], c[3], c[1], c[2], c[3]};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(Vertex)), D3D_OK);
  }
};

// The frame drawn once on a device of its own, changed first as given.
std::vector<uint32_t> FreshPicture(Frame f, void (*change)(Scene&, Frame&) = nullptr) {
  Scene fresh;
  if (change) change(fresh, f);
  fresh.Draw(f);
  return fresh.Picture();
}

TEST(RasterHistory, TheScaledCopyOfAFrameIsDrawnAgainOnlyWhereThePictureChanged) {
  Scene scene;
  Frame frame;
  scene.Draw(frame);
  EXPECT_EQ(scene.copyBands, 8);
  const int pictureBands = scene.pictureBands;
  EXPECT_GE(pictureBands, 6);
  scene.Draw(frame);
  EXPECT_EQ(scene.copyBands, 0) << "nothing changed";
  // The picture's background covers its bands: drawn from the same
  // primitives and texels, they would come out as they are.
  EXPECT_EQ(scene.pictureBands, 0) << "nothing changed";
  EXPECT_EQ(scene.Picture(), FreshPicture(frame));

  // The square moves two rows down: rows 20..31 of the picture change,
  // which the copy scales onto rows 27..41 of the back buffer; the bands
  // far from them stay as they are.
  frame.squareY = 22;
  scene.Draw(frame);
  EXPECT_GE(scene.copyBands, 2);
  EXPECT_LT(scene.copyBands, 8);
  // Of the picture, the bands about the square's rows 20..31.
  EXPECT_GE(scene.pictureBands, 2);
  EXPECT_LT(scene.pictureBands, pictureBands);
  EXPECT_EQ(scene.Picture(), FreshPicture(frame));
  scene.Draw(frame);
  EXPECT_EQ(scene.copyBands, 0);
  EXPECT_EQ(scene.Picture(), FreshPicture(frame));
}

// Told to draw every band, the device draws the same frame again whole,
// to the same picture.
TEST(RasterHistory, EveryBandIsDrawnWhileAskedFor) {
  Scene scene;
  Frame frame;
  scene.Draw(frame);
  SetEveryBandDrawn(true);
  scene.Draw(frame);
  SetEveryBandDrawn(false);
  EXPECT_EQ(scene.copyBands, 8);
  EXPECT_GE(scene.pictureBands, 6);
  EXPECT_EQ(scene.Picture(), FreshPicture(frame));
  scene.Draw(frame);
  EXPECT_EQ(scene.copyBands, 0);
  EXPECT_EQ(scene.pictureBands, 0);
}

// The picture's rows change in bands of eight; the copy's rows that
// filter any of them, down to a tenth of a texel, are drawn again, and only
// those bands: the square on rows 26..29 changes the picture's band of rows
// 24..31, which the copy's rows 31..41 read (row 31 a tenth of row 24),
// in its bands 3, 4 and 5.
TEST(RasterHistory, TheCopysBandsThatFilterAChangedRowAreDrawnAgain) {
  Scene scene;
  Frame frame;
  frame.squareY = 26;
  frame.squareH = 4;
  scene.Draw(frame);
  scene.Draw(frame);
  frame.squareColour = 0x80FFFFFF;
  scene.Draw(frame);
  EXPECT_EQ(scene.copyBands, 3);
  EXPECT_EQ(scene.Picture(), FreshPicture(frame));
}

// Each change between two frames that the copy's pixels depend on: the
// copy draws again where it must, and the picture is the frame's own.
TEST(RasterHistory, EverythingACopyDependsOnIsNoticed) {
  struct Case {
    const char* name;
    void (*change)(Scene&, Frame&);
    bool shows = true;  // the frame's picture differs from the one before
  };
  const Case cases[] = {
      {"the background texture rewritten", [](Scene& s, Frame&) { s.PaintBackground(64); }},
      {"the square's colour", [](Scene&, Frame& f) { f.squareColour = 0x80204080; }},
      {"the copy's filter", [](Scene&, Frame& f) { f.linear = false; }},
      {"the copy one row lower", [](Scene&, Frame& f) { f.copyY = 3; }},
      {"the copy's texture wrapped", [](Scene&, Frame& f) { f.wrap = true; }},
      {"the back buffer written by hand",
       [](Scene& s, Frame&) {
         uint32_t* px = s.back->Pixels();
         for (int i = 0; i < kBackW * kBackH; ++i) px[i] = 0xFF123456u;
       },
       false},
      {"the device reset",
       [](Scene& s, Frame&) {
         s.picture.reset();
         s.pictureSurface.reset();
         s.back.reset();
         D3DPRESENT_PARAMETERS params{};
         params.BackBufferWidth = kBackW;
         params.BackBufferHeight = kBackH;
         params.BackBufferFormat = D3DFMT_X8R8G8B8;
         params.SwapEffect = D3DSWAPEFFECT_DISCARD;
         params.Windowed = 1;
         ASSERT_EQ(s.device->Reset(&params), D3D_OK);
         s.device->GetRenderTarget(0, &s.back);
         ASSERT_EQ(s.device->CreateTexture(kPictureSize, kPictureSize, 1, D3DUSAGE_RENDERTARGET,
                                           D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &s.picture, nullptr),
                   D3D_OK);
         s.picture->GetSurfaceLevel(0, &s.pictureSurface);
         s.SetStates();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    Frame frame;
    scene.Draw(frame);
    scene.Draw(frame);
    ASSERT_EQ(scene.copyBands, 0);
    const std::vector<uint32_t> before = scene.Picture();
    c.change(scene, frame);
    scene.Draw(frame);
    EXPECT_GT(scene.copyBands, 0);
    const std::vector<uint32_t> expected = FreshPicture(Frame{}, c.change);
    EXPECT_EQ(scene.Picture(), expected);
    if (c.shows) {
      EXPECT_NE(expected, before) << "the change shows";
    }
  }
}

// Only bands whose every primitive replaces its pixels are left undrawn: a
// blended copy is drawn every time (the same pixels again, over the clear).
TEST(RasterHistory, ABlendedCopyIsDrawnEveryTime) {
  Scene scene;
  Frame frame;
  frame.blendCopy = true;
  scene.Draw(frame);
  scene.Draw(frame);
  EXPECT_EQ(scene.copyBands, 8);
  EXPECT_EQ(scene.Picture(), FreshPicture(frame));
}

// Frames that blend the square over the last frame's pixels change them
// each time, though each draws the same: with no clear at all, or where
// the square reaches below or beside what the clear and the background
// cover.
TEST(RasterHistory, ALayerBlendedOverTheLastFramesPixelsChangesThemEachTime) {
  Frame uncleared;
  uncleared.freshPicture = false;
  Frame belowTheClear;
  belowTheClear.clearRows = 40;
  belowTheClear.squareY = 38;
  belowTheClear.squareH = 6;
  Frame besideTheClear;
  besideTheClear.clearCols = 40;
  besideTheClear.squareX = 36;
  for (const Frame& frame : {uncleared, belowTheClear, besideTheClear}) {
    Scene scene, reference;
    std::vector<uint32_t> last;
    for (int i = 0; i < 3; ++i) {
      scene.Draw(frame);
      reference.Forget();
      reference.Draw(frame);
      EXPECT_GT(scene.copyBands, 0);
      EXPECT_EQ(scene.Picture(), reference.Picture());
      EXPECT_NE(scene.Picture(), last);
      last = scene.Picture();
    }
  }
}

// Wrapped, the copy's top rows filter the picture's bottom row: a change
// there, outside the rows copied, is drawn again.
TEST(RasterHistory, AWrappedCopyReadsTheRowsAcrossTheEdge) {
  Scene scene;
  Frame frame;
  frame.wrap = true;
  frame.clearRows = kPictureSize;
  frame.squareY = 58;
  frame.squareH = 6;
  scene.Draw(frame);
  scene.Draw(frame);
  frame.squareColour = 0x80FFFFFF;
  scene.Draw(frame);
  EXPECT_GT(scene.copyBands, 0);
  EXPECT_EQ(scene.Picture(), FreshPicture(frame));
}

}  // namespace
}  // namespace Kit
