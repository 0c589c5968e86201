/*
 * Checks the Direct3D 9 renderer on a software device: that drawing reaches the expected pixels,
 * and that state, render targets and frames survive a device reset or loss. Most of the fixture's
 * tests act through the renderer and then look at the back buffer or ask the device itself, so a
 * cache that disagrees with the device is noticed. The clipping and batching tests use a renderer
 * that was never initialised, since that work happens on vertices in memory. The last tests cover
 * the choice of renderer and the message logged when no device can be made.
 */
#include "Renderer/DirectX/D3D9Image.h"
#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/DirectX/D3D9Texture.h"
#include "Renderer/NullRenderer.h"
#include "app/core/System.h"
#include "platform/d3d/DeviceLibrary.h"
#include "platform/d3d/Direct3D9.h"
#include "support/LogCapture.h"
#include "support/SoftDeviceHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Kit {
namespace {

int Ch(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// A D3D9 renderer on a hidden offscreen window, registered as the renderer
// service, drawing a 64x48 back buffer.
class D3D9RendererTest : public ::testing::Test {
 protected:
  // The pixel at (x, y) of a back buffer is at index y * kW + x.
  static constexpr int kW = 64, kH = 48;

  void SetUp() override {
    std::string why;
    ASSERT_TRUE(device.Open(why, L"test", "Direct3D 9", CreateD3D9Renderer, kW, kH)) << why;
    renderer = device.Device();
  }
  void TearDown() override {
    // The fixture's own reference goes first, so that it doesn't keep the renderer alive past
    // Close.
    renderer.reset();
    device.Close();
  }

  std::vector<std::uint32_t> BackBuffer() { return device.BackBuffer(); }

  KitTest::SoftDeviceHarness<D3D9Renderer> device;
  std::shared_ptr<D3D9Renderer> renderer;
};

TEST_F(D3D9RendererTest, FilledRectAndImageReachThePixels) {
  auto image = renderer->CreateImage();
  const std::vector<std::uint32_t> pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF};
  ASSERT_TRUE(image->CreateFromPixels(2, 2, pixels.data()));
  ASSERT_TRUE(renderer->BeginFrame());
  renderer->FillRect(2.0f, 3.0f, 10.0f, 5.0f, 0xFF336699);
  renderer->SetMinFilter(TextureFilter::Point);
  renderer->SetMagFilter(TextureFilter::Point);
  DrawParams params;
  // The flags name the fields in use. The 2 x 2 image is stretched to 8 x 8, so with point
  // filtering each texel covers a 4 x 4 square.
  params.flags = DrawParams::kWidth | DrawParams::kHeight;
  params.width = 8;
  params.height = 8;
  renderer->DrawImage(image.get(), 20.0f, 10.0f, &params);
  ASSERT_TRUE(renderer->EndFrame());
  const auto px = BackBuffer();
  // The rectangle covers columns 2 to 11 and rows 3 to 7. Its first and last pixels are checked,
  // then one just below it and one just above it.
  EXPECT_EQ(px[3 * kW + 2], 0xFF336699u);
  EXPECT_EQ(px[7 * kW + 11], 0xFF336699u);
  EXPECT_EQ(px[8 * kW + 11], 0xFF000000u);
  EXPECT_EQ(px[2 * kW + 2], 0xFF000000u);
  EXPECT_EQ(px[10 * kW + 20], 0xFFFF0000u);
  EXPECT_EQ(px[10 * kW + 27], 0xFF00FF00u);
  EXPECT_EQ(px[17 * kW + 20], 0xFF0000FFu);
  // Half-transparent white over black, blended by source alpha.
  EXPECT_NEAR(Ch(px[17 * kW + 27], 16), 128, 1);
}

TEST_F(D3D9RendererTest, ClipRectangleCutsQuadsAndRenderStatesAreCached) {
  ASSERT_TRUE(renderer->BeginFrame());
  // The arguments are position and size, so the clip covers 10 to 29 on both axes and pixel 30 is
  // already outside.
  renderer->SetClipRect(10.0f, 10.0f, 20.0f, 20.0f);
  EXPECT_TRUE(renderer->IsClipEnabled());
  renderer->FillRect(0.0f, 0.0f, 64.0f, 48.0f, 0xFFFFFFFF);
  // The clip is lifted before the frame ends, yet the white quad must stay cut: clipping applies
  // at the time of the draw call.
  renderer->ResetClipRect();
  renderer->SetBlendFunc(12, 5);
  int src = 0, dst = 0;
  renderer->GetBlendFunc(src, dst);
  EXPECT_EQ(src, BlendFactor::SrcAlpha);
  EXPECT_EQ(dst, BlendFactor::InvSrcAlpha);
  // Stages count from 0, so the stage count itself is the first invalid index.
  EXPECT_FALSE(renderer->SetTextureStage(renderer->GetStageCount()));
  ASSERT_TRUE(renderer->EndFrame());
  const auto px = BackBuffer();
  EXPECT_EQ(px[9 * kW + 9], 0xFF000000u);
  EXPECT_EQ(px[10 * kW + 10], 0xFFFFFFFFu);
  EXPECT_EQ(px[29 * kW + 29], 0xFFFFFFFFu);
  EXPECT_EQ(px[30 * kW + 30], 0xFF000000u);
}

TEST_F(D3D9RendererTest, WorldStackIgnoresOverflowAndUnderflow) {
  // The x translation is element 12 of the matrix.
  cMatrix4x4 m = cMatrix4x4::Translation(5, 0, 0);
  renderer->SetWorldMatrix(&m);
  // More pushes than the stack has room for. The surplus is dropped, so the equal number of pops
  // below goes past the bottom, and that must be harmless too. Each saved level holds the same
  // matrix, so 5 is the right answer throughout.
  for (int i = 0; i < 70; ++i) renderer->PushWorldMatrix();
  EXPECT_EQ(renderer->GetWorldMatrix()->m[12], 5.0f);
  for (int i = 0; i < 70; ++i) renderer->PopWorldMatrix();
  EXPECT_EQ(renderer->GetWorldMatrix()->m[12], 5.0f);
}

TEST_F(D3D9RendererTest, RenderTargetImageIsDrawnIntoReadBackAndSurvivesReset) {
  auto target = std::dynamic_pointer_cast<D3D9Image>(renderer->CreateImage());
  ASSERT_TRUE(target->Create(30, 20, 0));
  int tw = 0, th = 0;
  ASSERT_TRUE(target->GetTextureSize(tw, th));
  // The texture behind a 30 x 20 target is 32 x 32, so the picture ends at 30/32 across and 20/32
  // down.
  EXPECT_FLOAT_EQ((*target->GetTexCoords(0))[2].x, 30.0f / 32.0f);
  EXPECT_FLOAT_EQ((*target->GetTexCoords(0))[2].y, 20.0f / 32.0f);
  ASSERT_TRUE(renderer->SetRenderTarget(target.get()));
  renderer->SetClearColor(0xFF102030);
  ASSERT_TRUE(renderer->BeginFrame());
  renderer->FillRect(0.0f, 0.0f, 4.0f, 4.0f, 0xFFFF8000);
  ASSERT_TRUE(renderer->EndFrame());
  std::vector<std::uint32_t> px(30 * 20);
  // The read covers the 30 x 20 picture only, without the spare texels of the larger texture.
  // Pixel (5, 5) is outside the small rectangle, so it shows the clear colour.
  ASSERT_TRUE(target->GetBits(px.data(), static_cast<int>(px.size() * 4)));
  EXPECT_EQ(px[0], 0xFFFF8000u);
  EXPECT_EQ(px[5 * 30 + 5], 0xFF102030u);

  // The strict device refuses a reset while default-pool textures live; the
  // renderer releases its render targets around the reset and rebuilds them.
  renderer->GetDevice()->SetStrictReset(true);
  // Changing the vertical sync resets the device. A texture still held at that moment would make
  // the strict device refuse, and the cooperative level below would not be D3D_OK.
  renderer->SetVSync(true);
  EXPECT_EQ(renderer->GetDevice()->TestCooperativeLevel(), D3D_OK);
  EXPECT_TRUE(target->HoldsTexture());
  ASSERT_TRUE(renderer->BeginFrame());
  ASSERT_TRUE(renderer->EndFrame());
  renderer->SetRenderTarget(nullptr);
}

TEST_F(D3D9RendererTest, ARenderTargetFreedWhileSetSendsFramesToTheScreen) {
  auto target = renderer->CreateImage();
  ASSERT_TRUE(target->Create(16, 16, 0));
  ASSERT_TRUE(renderer->SetRenderTarget(target.get()));
  ASSERT_TRUE(renderer->BeginFrame());
  ASSERT_TRUE(renderer->EndFrame());
  // This drops the last reference. The renderer doesn't keep a target alive; it has to notice that
  // it is gone and fall back to the back buffer.
  target.reset();

  ASSERT_TRUE(renderer->BeginFrame());
  renderer->FillRect(0, 0, 10, 10, 0xFF00FF00);
  ASSERT_TRUE(renderer->EndFrame());
  EXPECT_EQ(BackBuffer()[5 * kW + 5], 0xFF00FF00u);

  // An image no shared pointer owns can't be watched, so it is refused.
  D3D9Image loose;
  ASSERT_TRUE(loose.Create(8, 8, 0));
  EXPECT_FALSE(renderer->SetRenderTarget(&loose));
}

TEST_F(D3D9RendererTest, AResetLeavesTheDeviceHoldingWhatTheCachesSay) {
  // States are changed on stage 1 and then stage 0 is selected again, so the reset has to bring
  // back the stages that are not current as well.
  renderer->SetTextureStage(1);
  renderer->SetMinFilter(TextureFilter::Linear);
  renderer->SetMagFilter(TextureFilter::Linear);
  renderer->SetAlphaOp(StageOp::SelectFirst);
  renderer->SetTextureStage(0);
  renderer->SetAlphaTestEnable(true);
  cMatrix4x4 moved;
  moved.m[12] = 3.0f;
  renderer->SetWorldMatrix(&moved);
  // The reset. In Direct3D 9 it puts the device's states back to their defaults, so from here on
  // the values are read from the device and not from the renderer.
  renderer->SetVSync(true);
  const auto& device = renderer->GetDevice();
  std::uint32_t value = 0;
  device->GetFVF(&value);
  EXPECT_EQ(value, 0x142u);
  // Each value here differs from the Direct3D 9 default, so a state that was not set again after
  // the reset fails its row. Only the alpha test was changed by this test; the others are the
  // renderer's own settings.
  const struct {
    D3DRENDERSTATETYPE state;
    std::uint32_t value;
  } states[] = {{D3DRS_LIGHTING, 0},         {D3DRS_CULLMODE, D3DCULL_NONE},
                {D3DRS_ALPHABLENDENABLE, 1}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
                {D3DRS_ALPHATESTENABLE, 1},  {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
  for (const auto& s : states) {
    device->GetRenderState(s.state, &value);
    EXPECT_EQ(value, s.value) << "render state " << s.state;
  }
  device->GetSamplerState(1, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(value, static_cast<std::uint32_t>(D3DTEXF_LINEAR));
  device->GetSamplerState(1, D3DSAMP_ADDRESSU, &value);
  EXPECT_EQ(value, static_cast<std::uint32_t>(D3DTADDRESS_CLAMP));
  device->GetTextureStageState(1, D3DTSS_ALPHAOP, &value);
  EXPECT_EQ(value, static_cast<std::uint32_t>(D3DTOP_SELECTARG1));
  device->GetTextureStageState(1, D3DTSS_ALPHAARG1, &value);
  EXPECT_EQ(value, static_cast<std::uint32_t>(D3DTA_CURRENT));
  // By default stage 1 reads the second set of texture coordinates. Zero shows that the renderer
  // pointed it back at the first set.
  device->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX, &value);
  EXPECT_EQ(value, 0u);
  D3DMATRIX world{};
  device->GetTransform(D3DTS_WORLD, &world);
  EXPECT_EQ(world.m[12], 3.0f);
}

TEST_F(D3D9RendererTest, DeviceLossDuringAFrameKeepsFramesRunningUntilReset) {
  ASSERT_TRUE(renderer->BeginFrame());
  // The device is lost between BeginFrame and EndFrame. EndFrame still succeeds, so a main loop
  // that watches its result keeps running.
  renderer->GetDevice()->LoseDevice();
  EXPECT_TRUE(renderer->EndFrame());
  EXPECT_TRUE(renderer->IsDeviceLost());
  EXPECT_FALSE(renderer->BeginFrame());
  renderer->FillRect(0, 0, 10, 10, 0xFFFFFFFF);  // does nothing while lost
  // EndFrame is called even though BeginFrame was refused. A loop has to do this, because it is
  // EndFrame that finds the device ready again and resets it.
  EXPECT_TRUE(renderer->EndFrame());
  renderer->GetDevice()->AllowReset();
  // The frame that finds the device ready resets it and still ends.
  EXPECT_TRUE(renderer->EndFrame());
  EXPECT_FALSE(renderer->IsDeviceLost());
  renderer->SetRenderTarget(nullptr);
  ASSERT_TRUE(renderer->BeginFrame());
  renderer->FillRect(0, 0, 10, 10, 0xFF00FF00);
  ASSERT_TRUE(renderer->EndFrame());
  EXPECT_EQ(BackBuffer()[5 * kW + 5], 0xFF00FF00u);
}

TEST(SharedRendererClipping, ClipRectangleAndClipperEdgeCases) {
  D3D9Renderer r;
  // In whole numbers this is 0, 0, 1024, 768, the full screen, which counts as no clipping. A
  // width of 1023 is a real clip.
  r.SetClipRect(0.5f, 0.9f, 1024.7f, 768.2f);
  EXPECT_FALSE(r.IsClipEnabled());
  r.SetClipRect(0.0f, 0.0f, 1023.0f, 768.0f);
  EXPECT_TRUE(r.IsClipEnabled());
  r.SetClipRect(10.0f, 10.0f, 100.0f, 100.0f);
  const FQuad unit(0.0f, 0.0f, 1.0f, 1.0f);
  RenderVertex quad[6];
  std::vector<RenderVertex> out;

  // The clip runs from 10 to 110 and the quad from 20 to 50, so nothing is cut. The result is
  // false, and the six vertices are still copied to the output.
  RendererCommon::BuildQuad(quad, 20.0f, 20.0f, 30.0f, 30.0f, 0xFFFFFFFF, &unit);
  EXPECT_FALSE(r.ClipTriangles(quad, 2, out));
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[4].x, 50.0f);

  // At 200 to 230 the quad is wholly to the right of the clip. The result is true and the output
  // is empty, so the six vertices of the call before must have been cleared. True alone doesn't
  // mean there is something to draw.
  RendererCommon::BuildQuad(quad, 200.0f, 20.0f, 30.0f, 30.0f, 0xFFFFFFFF, &unit);
  EXPECT_TRUE(r.ClipTriangles(quad, 2, out));
  EXPECT_TRUE(out.empty());

  // One vertex on the top edge (within 0.01), the others inside: not split.
  const RenderVertex tri[3] = {
      {20, 10.005f, 0, 0, 0, 0, 0}, {40, 30, 0, 0, 0, 0, 0}, {20, 30, 0, 0, 0, 0, 0}};
  EXPECT_FALSE(r.ClipTriangles(tri, 1, out));
  EXPECT_EQ(out.size(), 3u);

  // Straddling the left edge by half its width: the kept half spans 10..20
  // with u running from 0.5 to 1.
  RendererCommon::BuildQuad(quad, 0.0f, 20.0f, 20.0f, 20.0f, 0xFFFFFFFF, &unit);
  EXPECT_TRUE(r.ClipTriangles(quad, 2, out));
  ASSERT_FALSE(out.empty());
  float minX = 1e9f, maxX = -1e9f, minU = 1e9f;
  for (const RenderVertex& v : out) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    // The edge at 10 cuts a quad running from 0 to 20, so u there is 10 / 20 = 0.5. As u grows
    // with x, the smallest u belongs to the left edge.
    if (v.x == minX) minU = std::min(minU, v.u);
  }
  EXPECT_FLOAT_EQ(minX, 10.0f);
  EXPECT_FLOAT_EQ(maxX, 20.0f);
  EXPECT_FLOAT_EQ(minU, 0.5f);
  // Every triangle keeps the quad's clockwise winding.
  for (size_t t = 0; t < out.size(); t += 3) {
    // The cross product of two sides of the triangle. With y pointing down the screen, a positive
    // value means clockwise.
    const RenderVertex* v = &out[t];
    EXPECT_GT((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y), 0.0f);
  }
  // A projection without width is refused.
  EXPECT_FALSE(r.SetOrthoProjection(0, 768));
}

TEST(SharedRendererBatching, RectRecordsArriveInFullBatchesThenTheRest) {
  D3D9Renderer r;
  const FQuad unit(0.0f, 0.0f, 1.0f, 1.0f);
  // One full batch and nine more, so both the flush of a full batch and the final partial one are
  // used.
  const int total = RendererCommon::kBatchQuads + 9;
  std::vector<ImageRect> records(static_cast<size_t>(total));
  for (int i = 0; i < total; ++i) {
    // The position doubles as the record's number, which lets the end of the test check the order.
    records[static_cast<size_t>(i)].x = static_cast<float>(i);
    records[static_cast<size_t>(i)].width = 1.0f;
    records[static_cast<size_t>(i)].height = 1.0f;
    records[static_cast<size_t>(i)].srcW = 1.0f;
    records[static_cast<size_t>(i)].srcH = 1.0f;
  }
  std::vector<int> batches;
  std::vector<float> lefts;
  // The count is in vertices, six for each rectangle, and the first of the six is on the left
  // edge.
  const auto sink = [&](RenderVertex* vertices, int count) {
    batches.push_back(count);
    for (int v = 0; v < count; v += 6) lefts.push_back(vertices[v].x);
  };
  r.BatchRectQuads(&unit, records.data(), total, sink);
  // The second batch holds 9 * 6 = 54 vertices.
  EXPECT_EQ(batches, (std::vector<int>{RendererCommon::kBatchQuads * 6, 9 * 6}));
  ASSERT_EQ(lefts.size(), static_cast<size_t>(total));
  for (int i = 0; i < total; ++i)
    EXPECT_FLOAT_EQ(lefts[static_cast<size_t>(i)], static_cast<float>(i));

  batches.clear();
  // With no records the sink is not called at all, not even with a count of zero.
  r.BatchRectQuads(&unit, records.data(), 0, sink);
  EXPECT_TRUE(batches.empty());
}

TEST(RendererFactories, DefaultFallsBackToNullWithoutDeviceLibraries) {
  // Availability is switched for the whole process, so both libraries are turned back on below,
  // before the next factory call and the tests that follow.
  SetDeviceLibraryAvailable("d3d9.dll", false);
  SetDeviceLibraryAvailable("d3d8.dll", false);
  EXPECT_FALSE(CreateD3D9Renderer());
  auto fallback = CreateDefaultRenderer();
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->GetRendererKind(), RendererKind::Null);
  SetDeviceLibraryAvailable("d3d9.dll", true);
  SetDeviceLibraryAvailable("d3d8.dll", true);
  auto d3d = CreateDefaultRenderer();
  EXPECT_EQ(d3d->GetRendererKind(), RendererKind::Direct3D);
  // Capture starts here, so the log holds only what Init says about an OsData without a window.
  const KitTest::LogCapture log;
  OsData notAWindow;
  EXPECT_FALSE(d3d->Init(&notAWindow, 64, 48));
  EXPECT_EQ(
      log.Messages(),
      std::vector<std::string>{"Renderer: no device from Direct3DCreate9: no window to draw into"});
}

// A device that cannot be made leaves the game without a picture: the log
// says why, at the error level.
TEST(RendererFactories, ADeviceThatCannotBeMadeIsSaidWithItsReason) {
  // Capture starts before Open and is compared after Close, so one error entry must be all that
  // the failed start and the clean-up log between them.
  const KitTest::LogCapture log;
  Direct3D9::SetCreateDeviceFails(true);
  KitTest::SoftDeviceHarness<D3D9Renderer> device;
  std::string why;
  EXPECT_FALSE(device.Open(why, L"test", "Direct3D 9", CreateD3D9Renderer, 64, 48));
  // Cleared straight after the attempt, since the switch is static and would make later tests fail
  // to open their devices.
  Direct3D9::SetCreateDeviceFails(false);
  device.Close();
  const std::vector<KitTest::LogCapture::Entry> expected = {
      {LogLevel::Error, "Renderer: no device from Direct3DCreate9: CreateDevice failed"}};
  EXPECT_EQ(log.Entries(), expected);
}

}  // namespace
}  // namespace Kit
