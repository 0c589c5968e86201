/*
 * Runs the Direct3D 8 renderer on the software device and checks both the pixels it draws and the
 * states it leaves on the device. A harness opens the device and reads finished frames back. It
 * serves as the type parameter of two shared suites, which are compiled against it, and as a
 * member of the fixture for tests particular to this renderer. Those tests drive the renderer
 * through its setters and then ask the device itself, so a value that is merely cached does not
 * pass for one that was sent. The factory test stands apart and works by switching device
 * libraries on and off.
 */
#include "Renderer/DirectX8/D3D8Image.h"
#include "Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/DirectX8/D3D8Texture.h"
#include "Renderer/NullRenderer.h"
#include "support/RendererPixelChecks.h"
#include "Renderer/WholeChainPicture.h"
#include "app/core/System.h"
#include "platform/d3d/DeviceLibrary.h"
#include "support/SoftDeviceHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kit {
namespace {

// The Direct3D 8 renderer on the software device, on a hidden window of
// the dummy video driver, registered as the renderer service.
class D3D8Harness : public KitTest::SoftDeviceHarness<D3D8Renderer> {
 public:
  // Keeps the size before opening, because EndFrameAndRead sizes its copy from it. On failure it
  // returns false with the reason in why, and the caller decides whether to skip.
  bool SetUp(std::string& why, int w = KitTest::kPixelW, int h = KitTest::kPixelH) {
    mW = w;
    mH = h;
    return Open(why, L"dx8 test", "Direct3D 8", CreateD3D8Renderer, w, h);
  }
  void TearDown() { Close(); }

  // Dereferences the renderer unchecked, so it may be called only after SetUp has succeeded and
  // before TearDown.
  D3D8Renderer& Dx8() { return *mRenderer; }

  // Ends the frame first, then copies the back buffer to an image surface whose pixels can be read
  // directly. The copy is read as one run of mW * mH pixels, which relies on its rows having no
  // gap between them.
  std::vector<std::uint32_t> EndFrameAndRead() {
    EXPECT_TRUE(mRenderer->EndFrame());
    std::shared_ptr<Direct3DSurface9> back, copy;
    const auto& device = mRenderer->GetDevice();
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    device->CreateImageSurface(mW, mH, D3DFMT_A8R8G8B8, &copy);
    EXPECT_EQ(device->CopyRects(back, nullptr, 0, copy, nullptr), D3D_OK);
    const auto* px = copy->Pixels();
    std::vector<std::uint32_t> out(px, px + mW * mH);
    // Drops the alpha byte, so callers compare colour alone: 0xFF203040 comes back as 0x203040.
    for (auto& p : out) p &= 0xFFFFFFu;
    return out;
  }

 private:
  int mW = KitTest::kPixelW;
  int mH = KitTest::kPixelH;
};

}  // namespace
}  // namespace Kit

namespace KitTest {
// The instantiations must stand in the namespace of the suites they name, which is why Kit is
// closed here and opened again below.
INSTANTIATE_TYPED_TEST_SUITE_P(Dx8, RendererPixelChecks, Kit::D3D8Harness);
INSTANTIATE_TYPED_TEST_SUITE_P(Dx8, WholeChainPicture, Kit::D3D8Harness);
}  // namespace KitTest

namespace Kit {
namespace {

class D3D8RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    // Skipping inside SetUp keeps the test body from running, so no test reaches Dx8() without a
    // device. TearDown still runs after a skip.
    if (!h.SetUp(why)) GTEST_SKIP() << why;
  }
  void TearDown() override { h.TearDown(); }

  // Reads from the device rather than from the renderer. The value starts at zero so that it is
  // defined even if the device writes nothing.
  std::uint32_t StageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type) {
    std::uint32_t value = 0;
    h.Dx8().GetDevice()->GetTextureStageState(stage, type, &value);
    return value;
  }
  std::uint32_t Sampler(std::uint32_t stage, D3DSAMPLERSTATETYPE type) {
    std::uint32_t value = 0;
    h.Dx8().GetDevice()->GetSamplerState(stage, type, &value);
    return value;
  }

  D3D8Harness h;
};

// In a window the interval stays at the default even while GetVSync reports true. Entering full
// screen does not apply the earlier wish either; only the next SetVSync call changes the interval,
// to ONE or IMMEDIATE.
TEST_F(D3D8RendererTest, PresentationIntervalBelongsToFullScreen) {
  auto& r = h.Dx8();
  EXPECT_EQ(r.GetPresentParameters().PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
  r.SetVSync(true);
  EXPECT_TRUE(r.GetVSync());
  EXPECT_EQ(r.GetPresentParameters().PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
  r.SetFullscreen(true, KitTest::kPixelW, KitTest::kPixelH);
  EXPECT_TRUE(r.IsFullscreen());
  EXPECT_EQ(r.GetPresentParameters().PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
  // Repeats a value that is already set, so SetVSync must not return early when nothing seems to
  // change.
  r.SetVSync(true);
  EXPECT_EQ(r.GetPresentParameters().PresentationInterval, D3DPRESENT_INTERVAL_ONE);
  r.SetVSync(false);
  EXPECT_EQ(r.GetPresentParameters().PresentationInterval, D3DPRESENT_INTERVAL_IMMEDIATE);
}

// The colour is dropped rather than stored, so the getter gives 0 and the device never sees it. A
// blend function that needs the colour reads back as the ordinary SrcAlpha, InvSrcAlpha pair.
TEST_F(D3D8RendererTest, NoConstantBlendColour) {
  auto& r = h.Dx8();
  r.SetBlendColor(0xFF00FF00);
  EXPECT_EQ(r.GetBlendColor(), 0u);
  std::uint32_t factor = 1;
  r.GetDevice()->GetRenderState(D3DRS_BLENDFACTOR, &factor);
  EXPECT_NE(factor, 0xFF00FF00u);
  r.SetBlendFunc(BlendFactor::BlendColor, BlendFactor::Zero);
  int src = 0, dst = 0;
  r.GetBlendFunc(src, dst);
  EXPECT_EQ(src, BlendFactor::SrcAlpha);
  EXPECT_EQ(dst, BlendFactor::InvSrcAlpha);
}

TEST_F(D3D8RendererTest, FiltersAreStageStatesAndRestoreResendsEveryStage) {
  auto& r = h.Dx8();
  ASSERT_GE(r.GetStageCount(), 2);
  // Stages count from zero, so the count itself is the first index refused.
  EXPECT_FALSE(r.SetTextureStage(r.GetStageCount()));
  // Selects the stage that the setters below act on.
  ASSERT_TRUE(r.SetTextureStage(1));
  r.SetMinFilter(TextureFilter::Linear);
  r.SetAddressU(AddressMode::Wrap);
  r.SetColorOp(StageOp::Add);
  EXPECT_EQ(Sampler(1, D3DSAMP_MINFILTER), static_cast<std::uint32_t>(D3DTEXF_LINEAR));
  EXPECT_EQ(Sampler(1, D3DSAMP_ADDRESSU), static_cast<std::uint32_t>(D3DTADDRESS_WRAP));
  // Disturb the device behind the renderer's back; restoring sends the
  // cached states of stage 1 as well as stage 0.
  const auto& device = r.GetDevice();
  // Each value written here differs from the one expected after the restore, so a state that is
  // not sent again shows up as a mismatch.
  device->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  r.RestoreDeviceState();
  EXPECT_EQ(Sampler(1, D3DSAMP_MINFILTER), static_cast<std::uint32_t>(D3DTEXF_LINEAR));
  EXPECT_EQ(Sampler(1, D3DSAMP_ADDRESSU), static_cast<std::uint32_t>(D3DTADDRESS_WRAP));
  EXPECT_EQ(StageState(1, D3DTSS_COLOROP), static_cast<std::uint32_t>(D3DTOP_ADD));
  // The test never set this argument through the renderer, so the restore has to cover more than
  // the states a caller has touched.
  EXPECT_EQ(StageState(1, D3DTSS_COLORARG1), static_cast<std::uint32_t>(D3DTA_CURRENT));
  EXPECT_EQ(Sampler(0, D3DSAMP_MAGFILTER), static_cast<std::uint32_t>(D3DTEXF_POINT));
  std::uint32_t fvf = 0;
  device->GetFVF(&fvf);
  EXPECT_EQ(fvf, static_cast<std::uint32_t>(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
}

TEST_F(D3D8RendererTest, DdsTextureRefilledThroughCreateIsRawPixels) {
  KitTest::TempFolder folder;
  ASSERT_TRUE(KitTest::WriteDxt5Fixture(folder.File("tile.dds")));
  auto texture = std::dynamic_pointer_cast<D3D8Texture>(h.Dx8().CreateTexture());
  // The name is given without its extension; the file on disk is tile.dds.
  ASSERT_TRUE(texture->LoadDDS(folder.File("tile"), 8, 8));
  EXPECT_EQ(texture->GetFormat(), TextureFormat::DXT5);
  EXPECT_TRUE(texture->IsOnDevice());
  // A failed load must leave the format of the earlier one in place.
  EXPECT_FALSE(texture->LoadDDS(folder.File("missing"), 8, 8));
  EXPECT_EQ(texture->GetFormat(), TextureFormat::DXT5);
  ASSERT_TRUE(texture->Create(2, 2));
  const std::uint32_t px[4] = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
  ASSERT_TRUE(texture->WritePixels(px, 2, 2, 0, 0, false));
  ASSERT_TRUE(texture->UploadPixels());
  EXPECT_EQ(texture->GetFormat(), TextureFormat::Raw);
  std::uint32_t back[4] = {};
  ASSERT_TRUE(texture->GetPixels(0, 0, 2, 2, back));
  EXPECT_EQ(back[3], 0xFFAABBCCu);
  // Columns 1 and 2 are asked of a texture two pixels wide, so the rectangle runs over the right
  // edge and is refused.
  EXPECT_FALSE(texture->GetPixels(1, 0, 2, 1, back));
}

// The same call succeeds before the loss and fails after it, so the result depends on the device
// and not on the arguments.
TEST_F(D3D8RendererTest, RenderTargetReadBackFailsWhileTheDeviceIsLost) {
  auto target = h.Dx8().CreateImage();
  ASSERT_TRUE(target->Create(16, 16, 0));
  std::vector<std::uint32_t> px(16 * 16);
  EXPECT_TRUE(target->ReadPixels(0, 0, 16, 16, px.data()));
  h.Dx8().GetDevice()->LoseDevice();
  EXPECT_FALSE(target->ReadPixels(0, 0, 16, 16, px.data()));
  h.Dx8().GetDevice()->AllowReset();
}

TEST(D3D8Factory, DefaultFallsBackToDirect3D8ThenNull) {
  // Availability outlives this test, so both libraries are switched back on below. Everything
  // before that point is an EXPECT, which lets the test carry on to the restoring lines even when
  // a check fails.
  SetDeviceLibraryAvailable("d3d9.dll", false);
  auto renderer = CreateDefaultRenderer();
  EXPECT_TRUE(std::dynamic_pointer_cast<D3D8Renderer>(renderer));
  SetDeviceLibraryAvailable("d3d8.dll", false);
  renderer = CreateDefaultRenderer();
  EXPECT_TRUE(std::dynamic_pointer_cast<NullRenderer>(renderer));
  SetDeviceLibraryAvailable("d3d9.dll", true);
  SetDeviceLibraryAvailable("d3d8.dll", true);
  renderer = CreateDefaultRenderer();
  EXPECT_FALSE(std::dynamic_pointer_cast<D3D8Renderer>(renderer));
  // The Direct3D 9 entry point is not in "d3d8.dll".
  auto dx8 = std::dynamic_pointer_cast<D3D8Renderer>(CreateD3D8Renderer());
  ASSERT_TRUE(dx8);
  EXPECT_EQ(LoadedDeviceLibraries(), 1);
}

}  // namespace
}  // namespace Kit
