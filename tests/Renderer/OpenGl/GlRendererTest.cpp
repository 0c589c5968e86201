/*
 * Runs the OpenGL renderer on a real context and reads its pixels back. GlHarness owns the system,
 * window and renderer; the shared pixel suites and the GlRendererTest fixture both drive it
 * through SetUp, a frame and TearDown. Where no context can be made the tests are skipped and do
 * not fail. The tests at the end cover rules of this backend alone: frame pairing, driver limits,
 * filtering, uploads, render targets and framebuffers.
 */
#include "Renderer/OpenGl/GlFramebuffer.h"
#include "Renderer/OpenGl/GlImage.h"
#include "Renderer/OpenGl/GlTexture.h"
#include "Renderer/OpenGl/GlWinRenderer.h"
#include "support/RendererPixelChecks.h"
#include "Renderer/WholeChainPicture.h"
#include "app/core/OsData.h"
#include "app/core/System.h"
#include "platform/window/NativeWindow.h"

#include <GL/gl.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace Kit {
namespace {

// Does no start-up work; the tests only need an object for gSystem that can hold the renderer.
class TestSystem : public System {
 public:
  void Init() override {}
};

// Opens the protected set-up steps that tests drive with made-up driver
// answers.
class TestGlRenderer : public GlWinRenderer {
 public:
  using GlRenderer::SetExtensionList;
  using GlRenderer::SetUnitCount;
};

// A GL renderer on a hidden window, registered as the renderer service. The
// video driver is the one the environment names (x11 under Xvfb), else the
// offscreen driver, which gives a real GL context through EGL.
class GlHarness {
 public:
  // On failure, why holds the reason and whatever was already made stays in place, so TearDown
  // must run after a false result too.
  bool SetUp(std::string& why, int w = KitTest::kPixelW, int h = KitTest::kPixelH) {
    mW = w;
    mH = h;
    // The dummy driver counts as no choice. The hint needs override priority, because otherwise
    // SDL would let the environment variable win.
    if (!std::getenv("SDL_VIDEODRIVER") || std::string(std::getenv("SDL_VIDEODRIVER")) == "dummy")
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // The video layer and the GL library stay loaded for the whole run:
    // unloading the GL driver would show its own allocations as leaks.
    static const bool video =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    // The static is set once per process, so after a failed start every later SetUp also returns
    // false here without trying again.
    if (!video) {
      why = std::string("no video driver: ") + SDL_GetError();
      return false;
    }
    mWindow =
        NativeWindow::Create(L"gl test", NativeWindow::Placement{0, 0, w, h}, true,
                             [](HWND, std::uint32_t, WPARAM, LPARAM) -> LRESULT { return 0; });
    if (!mWindow) {
      why = std::string("no GL window: ") + SDL_GetError();
      return false;
    }
    gSystem = &mSystem;
    mRenderer = std::make_shared<TestGlRenderer>();
    mSystem.SetRenderer(mRenderer);
    OsWinData data(mWindow.get());
    if (!mRenderer->Init(&data, w, h)) {
      why = "no GL context could be made on this display";
      return false;
    }
    mRenderer->SetClearColor(0xFF000000);
    return true;
  }

  // Copes with a SetUp that stopped early, hence the null check. The renderer shuts down while its
  // window still exists, and the window goes last.
  void TearDown() {
    if (mRenderer) mRenderer->Shutdown();
    mSystem.SetRenderer(nullptr);
    mRenderer.reset();
    gSystem = nullptr;
    mWindow.reset();
  }

  Renderer& GetRenderer() { return *mRenderer; }
  TestGlRenderer& Gl() { return *mRenderer; }

  // The back buffer, read before the swap leaves it undefined.
  std::vector<std::uint32_t> EndFrameAndRead() {
    // Call this inside an open frame, since it ends the frame itself. Pixels of 4 bytes fit GL's
    // default pack alignment, so rows come without padding.
    std::vector<std::uint32_t> rows(static_cast<size_t>(mW) * mH);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, mW, mH, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    EXPECT_TRUE(mRenderer->EndFrame());
    // GL returns the bottom row first, so the copy flips the rows: with a height of 64, row 0
    // comes from row 63. The mask drops alpha, leaving 0xRRGGBB.
    std::vector<std::uint32_t> px(rows.size());
    for (int y = 0; y < mH; ++y)
      for (int x = 0; x < mW; ++x)
        px[static_cast<size_t>(y) * mW + x] =
            rows[static_cast<size_t>(mH - 1 - y) * mW + x] & 0xFFFFFFu;
    return px;
  }

 private:
  TestSystem mSystem;
  std::unique_ptr<NativeWindow> mWindow;
  std::shared_ptr<TestGlRenderer> mRenderer;
  int mW = KitTest::kPixelW;
  int mH = KitTest::kPixelH;
};

}  // namespace
}  // namespace Kit

namespace KitTest {
// A harness has to offer SetUp, TearDown, GetRenderer and EndFrameAndRead to be used by these
// suites.
INSTANTIATE_TYPED_TEST_SUITE_P(Gl, RendererPixelChecks, Kit::GlHarness);
INSTANTIATE_TYPED_TEST_SUITE_P(Gl, WholeChainPicture, Kit::GlHarness);
}  // namespace KitTest

namespace Kit {
namespace {

// Each test gets a fresh harness, so renderer state does not carry over. GoogleTest runs TearDown
// even when SetUp skips the test body.
class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!h.SetUp(why)) GTEST_SKIP() << why;
  }
  void TearDown() override { h.TearDown(); }

  // Asks about the texture bound at that moment, so bind the material first.
  GLint BoundParameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
  }

  GlHarness h;
};

TEST_F(GlRendererTest, FramesPairUpAndTheTargetChangesOnlyBetweenFrames) {
  auto& r = h.Gl();
  EXPECT_FALSE(r.EndFrame());
  ASSERT_TRUE(r.BeginFrame());
  // A refused call leaves the frame as it was: the one open frame still ends normally below, and
  // only the EndFrame after that is refused.
  EXPECT_FALSE(r.BeginFrame());
  auto target = r.CreateImage();
  EXPECT_FALSE(r.SetRenderTarget(target.get()));
  EXPECT_TRUE(r.EndFrame());
  EXPECT_FALSE(r.EndFrame());
}

TEST_F(GlRendererTest, DriverAnswersAndExtensionWords) {
  auto& r = h.Gl();
  EXPECT_EQ(r.GetRendererKind(), RendererKind::OpenGL);
  EXPECT_GE(r.GetUnitCount(), 1);
  EXPECT_LE(r.GetUnitCount(), 8);
  // The count is held within 1 to 8, so 16 becomes 8 and 0 becomes 1.
  r.SetUnitCount(16);
  EXPECT_EQ(r.GetUnitCount(), 8);
  r.SetUnitCount(0);
  EXPECT_EQ(r.GetUnitCount(), 1);
  r.SetExtensionList(
      "GL_ARB_multitexture GL_EXT_framebuffer_object_extra gl_arb_texture_non_power_of_two");
  // Names match as whole words and without regard to case. A name that is only the start of a
  // listed word, as in the two refused lookups, does not count.
  EXPECT_TRUE(r.HasExtension("GL_ARB_MULTITEXTURE"));
  EXPECT_TRUE(r.HasExtension("GL_ARB_texture_non_power_of_two"));
  EXPECT_FALSE(r.HasExtension("GL_EXT_framebuffer_object"));
  EXPECT_FALSE(r.HasExtension("GL_ARB_multi"));
}

TEST_F(GlRendererTest, ScreenRotationAndPixelSnap) {
  auto& r = h.Gl();
  // Quarter turns wrap at four, so 5 is the same as 1.
  r.SetScreenRotation(5);
  EXPECT_EQ(r.GetRotation(), 1);
  // Quarter turn: (x, y) goes to (y, height - x).
  EXPECT_NEAR(r.GetRotationMatrix().m[13], static_cast<float>(KitTest::kPixelH), 1e-4);
  const cMatrix4x4 before = r.GetRotationMatrix();
  // A value of -1 is stored as it is and does not wrap to 3, and the matrix of the last turn stays
  // in force.
  r.SetScreenRotation(-1);
  EXPECT_EQ(r.GetRotation(), -1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r.GetRotationMatrix().m[i], before.m[i]);
  // Back to no turn, so that the snapping below is checked on an unturned screen.
  r.SetScreenRotation(0);

  auto image = r.CreateImage();
  const std::vector<std::uint32_t> pixels(4, 0xFFFFFFFF);
  ASSERT_TRUE(image->CreateFromPixels(2, 2, pixels.data()));
  r.SetVirtualScale(1.5f, 1.5f);
  r.SetPixelSnap(true);
  ASSERT_TRUE(r.BeginFrame());
  r.DrawImage(image.get(), 10.4f, 2.0f, 0xFFFFFFFF);
  EXPECT_EQ(r.GetSnapPosition().x, 16.0f);  // 15.6 + 0.5, truncated
  // 2.0 * 1.5 + 0.5 = 3.5, truncated to 3.
  EXPECT_EQ(r.GetSnapPosition().y, 3.0f);
  // 2 x 1.5 = 3 lies within 0.9 of no cel size but its own.
  EXPECT_EQ(r.GetSnapSize().x, 3.0f);
  ASSERT_TRUE(r.EndFrame());
}

TEST_F(GlRendererTest, ForcedLinearFilteringOnlyAboveFourPixels) {
  auto& r = h.Gl();
  auto narrow = r.CreateImage();
  auto square = r.CreateImage();
  // Sized for the larger image: 256 pixels for the 4 by 64 one, of which the 5 by 5 one reads 25.
  const std::vector<std::uint32_t> pixels(4 * 64, 0xFFFFFFFF);
  ASSERT_TRUE(narrow->CreateFromPixels(4, 64, pixels.data()));
  ASSERT_TRUE(square->CreateFromPixels(5, 5, pixels.data()));
  r.SetForceLinearFilter(true);
  ASSERT_TRUE(r.BeginFrame());
  r.SetMinFilter(TextureFilter::Point);
  r.SetMagFilter(TextureFilter::Point);
  r.BindMaterial(narrow.get());
  // One side of 4 is enough to keep the point filter that was asked for, however long the other
  // side is.
  EXPECT_EQ(BoundParameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);
  r.BindMaterial(square.get());
  // Both sides are above 4, so binding overrides the point filter for both directions.
  EXPECT_EQ(BoundParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  EXPECT_EQ(BoundParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  ASSERT_TRUE(r.EndFrame());
}

TEST_F(GlRendererTest, TextureThatCannotUploadIsDrawnWithThePlaceholder) {
  auto& r = h.Gl();
  auto image = std::dynamic_pointer_cast<GlImage>(r.CreateImage());
  const std::vector<std::uint32_t> pixels(4, 0xFFFFFFFF);
  ASSERT_TRUE(image->CreateFromPixels(2, 2, pixels.data()));
  auto texture = image->GetGlTexture();
  texture->SetRequiredVersion(3);
  EXPECT_FALSE(texture->UploadPixels());
  // The failed upload keeps the pixels in memory; a successful one drops them, as the last test
  // shows.
  EXPECT_TRUE(texture->HasCpuBuffer());
  ASSERT_TRUE(r.BeginFrame());
  r.SetMinFilter(TextureFilter::Point);
  r.SetMagFilter(TextureFilter::Point);
  DrawParams params;
  // Width and height take effect only with their flags set; they stretch the 2 by 2 image to 32 by
  // 32.
  params.flags = DrawParams::kWidth | DrawParams::kHeight;
  params.width = 32;
  params.height = 32;
  r.DrawImage(image.get(), 0.0f, 0.0f, &params);
  const auto px = h.EndFrameAndRead();
  // The image itself is all white, so green and red can only come from the placeholder. The
  // neighbours to the right and below both differ from the corner, as in a checker.
  EXPECT_RGB_NEAR(px[0], 0x00FF00u, 1);
  EXPECT_RGB_NEAR(px[1], 0xFF0000u, 1);
  EXPECT_RGB_NEAR(px[KitTest::kPixelW], 0xFF0000u, 1);
}

TEST_F(GlRendererTest, RenderTargetSizesAndFramebufferRules) {
  auto& r = h.Gl();
  ASSERT_TRUE(r.SupportsRenderTargets());
  auto image = std::dynamic_pointer_cast<GlImage>(r.CreateImage());
  ASSERT_TRUE(image->Create(300, 200, 0));
  auto texture = image->GetGlTexture();
  // Sides are rounded up to powers of two, so 300 by 200 becomes 512 by 256.
  EXPECT_EQ(texture->GetWidth(), 512);
  EXPECT_EQ(texture->GetHeight(), 256);
  const FQuad& corners = *image->GetTexCoords(0);
  // The image covers 200 / 256 of the height and 300 / 512 of the width. The top corner has the
  // larger y because the target's rows run bottom up.
  EXPECT_FLOAT_EQ(corners[0].y, 0.78125f);
  EXPECT_FLOAT_EQ(corners[2].x, 0.5859375f);
  EXPECT_FLOAT_EQ(corners[2].y, 0.0f);
  std::vector<std::uint32_t> out(4);
  // 511 + 2 passes the width of 512, while 510 + 2 just reaches it.
  EXPECT_FALSE(texture->GetPixels(511, 0, 2, 1, out.data()));
  EXPECT_TRUE(texture->GetPixels(510, 0, 2, 1, out.data()));

  GlFramebuffer fb;
  ASSERT_TRUE(fb.Create(std::static_pointer_cast<GlRenderer>(r.shared_from_this())));
  // Attaching needs a bound framebuffer. Bind and Unbind must alternate, and a second call of
  // either is refused. While bound, a null texture is accepted.
  EXPECT_FALSE(fb.AttachTexture(texture.get()));
  ASSERT_TRUE(fb.Bind());
  EXPECT_FALSE(fb.Bind());
  EXPECT_TRUE(fb.IsBound());
  EXPECT_TRUE(fb.AttachTexture(nullptr));
  EXPECT_TRUE(fb.Unbind());
  EXPECT_FALSE(fb.Unbind());
}

TEST_F(GlRendererTest, LoadedPixelsWaitForTheFrameEndWhenNoContextIsCurrent) {
  auto& r = h.Gl();
  auto texture = std::dynamic_pointer_cast<GlTexture>(r.CreateTexture());
  ASSERT_TRUE(texture->Create(4, 4));
  r.QueueTextureUpload(texture);
  // Queuing alone uploads nothing; one complete frame does it and then frees the memory copy.
  EXPECT_FALSE(texture->IsOnDevice());
  ASSERT_TRUE(r.BeginFrame());
  ASSERT_TRUE(r.EndFrame());
  EXPECT_TRUE(texture->IsOnDevice());
  EXPECT_FALSE(texture->HasCpuBuffer());
  texture->Release();
  EXPECT_EQ(texture->GetName(), 0u);
  // A released texture reports a width of 1, not its former 4 and not 0.
  EXPECT_EQ(texture->GetWidth(), 1);
}

}  // namespace
}  // namespace Kit
