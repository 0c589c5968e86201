/*
 * Checks that a renderer which draws nothing still lets its callers run unchanged. Setters are
 * accepted without effect, getters give constants, and the images and combiners it makes report
 * success while holding no texture. The last test walks the usual order from Init through a frame
 * to Shutdown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Renderer/Image.h"
#include "Renderer/NullCombiner.h"
#include "Renderer/NullImage.h"
#include "Renderer/NullRenderer.h"

using Kit::NullRenderer;

TEST(NullRenderer, FixedAnswers) {
  NullRenderer r;
  EXPECT_EQ(r.GetVirtualSize(), Kit::KitVector2(1.0f, 1.0f));
  EXPECT_EQ(r.GetVirtualScale(), Kit::KitVector2(1.0f, 1.0f));
  EXPECT_FALSE(r.IsFullscreen());
  EXPECT_FALSE(r.GetVSync());
  EXPECT_FALSE(r.GetPixelSnap());
  // The rectangle is dropped: the getter below still returns an empty one.
  r.SetClipRect(1.0f, 2.0f, 3.0f, 4.0f);
  EXPECT_EQ(r.GetClipRect(), Kit::TRect<float>());
  EXPECT_EQ(r.GetClearColor(), 0xFFFFFFFFu);
  EXPECT_EQ(r.GetBlendColor(), 0xFFFFFFFFu);
  EXPECT_EQ(r.GetAlphaRef(), 255);
  EXPECT_TRUE(r.SetTextureStage(7));
  EXPECT_EQ(r.GetRendererKind(), -1);
  EXPECT_EQ(r.GetFillMode(), 2);
  EXPECT_EQ(r.GetMaxTextureSize(), 2048);
  EXPECT_EQ(r.GetFrameTextureBytes(), 0);
  EXPECT_EQ(r.GetFrameSharedTextures(), 0);
  EXPECT_TRUE(r.SupportsNonPowerOfTwo());
  EXPECT_FALSE(r.SupportsRenderTargets());
  EXPECT_EQ(r.CreateTexture(), nullptr);

  // One shared identity for all three matrices.
  EXPECT_EQ(r.GetViewMatrix(), r.GetProjectionMatrix());
  // These compare pointers, so all three getters must return the same object and not merely equal
  // matrices.
  EXPECT_EQ(r.GetWorldMatrix(), r.GetViewMatrix());
  EXPECT_FLOAT_EQ(r.GetWorldMatrix()->m[15], 1.0f);
}

TEST(NullRenderer, OutputParametersAreLeftUntouched) {
  NullRenderer r;
  // Four different values, so that a write to any of them would show.
  int x = 11, y = 12, w = 13, h = 14;
  r.GetViewport(x, y, w, h);
  EXPECT_EQ(x, 11);
  EXPECT_EQ(y, 12);
  EXPECT_EQ(w, 13);
  EXPECT_EQ(h, 14);
  int src = 8, dst = 9;
  r.GetBlendFunc(src, dst);
  EXPECT_EQ(src, 8);
  EXPECT_EQ(dst, 9);
}

TEST(NullRenderer, ImagesStayOneByOneWithoutTexture) {
  NullRenderer r;
  const std::shared_ptr<Kit::Image> image = r.CreateImage();
  ASSERT_NE(dynamic_cast<Kit::NullImage*>(image.get()), nullptr);
  EXPECT_TRUE(image->LoadFromFiles("anything.png", "anything_alpha.png"));
  EXPECT_TRUE(image->Create(64, 32, 0));
  // Null pixels are accepted even with a size of 4 by 4.
  EXPECT_TRUE(image->CreateFromPixels(4, 4, nullptr));
  EXPECT_TRUE(image->Bind(0));
  EXPECT_EQ(image->EchoArgument(42), 42);
  // Still 1, although Create was asked for 64 by 32 and CreateFromPixels for 4 by 4.
  EXPECT_FLOAT_EQ(image->GetWidth(), 1.0f);
  EXPECT_EQ(image->GetHeightInt(), 1);
  // Starting from 5 shows that GetTextureSize really writes zeros when it fails, unlike the
  // renderer getters that leave their outputs alone.
  int w = 5, h = 5;
  EXPECT_FALSE(image->GetTextureSize(w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  const std::shared_ptr<Kit::Image> hidden = r.CreateHiddenImage();
  ASSERT_NE(hidden, nullptr);
  // The flag belongs to the single image: the ordinary one made earlier stays drawable.
  EXPECT_TRUE(hidden->IsDrawDisabled());
  EXPECT_FALSE(image->IsDrawDisabled());

  const std::shared_ptr<Kit::Combiner> combiner = r.CreateCombiner();
  ASSERT_NE(dynamic_cast<Kit::NullCombiner*>(combiner.get()), nullptr);
  EXPECT_TRUE(combiner->Bind(0));
  EXPECT_EQ(combiner->GetKind(), Kit::Material::kCombiner);
}

TEST(NullRenderer, WholeFrameSucceeds) {
  NullRenderer r;
  // Null window data is enough here, since no device is opened.
  EXPECT_TRUE(r.Init(nullptr, 1024, 768));
  EXPECT_TRUE(r.SetRenderTarget(nullptr));
  EXPECT_TRUE(r.BeginFrame());
  const std::shared_ptr<Kit::Image> image = r.CreateImage();
  const Kit::KitMatrix3 m;
  Kit::DrawParams params;
  r.DrawImage(image.get(), 1.0f, 2.0f, &params);
  r.DrawImage(image.get(), &m, 0xFFFFFFFFu);
  r.FillRect(0.0f, 0.0f, 10.0f, 10.0f, 0xFF00FF00u);
  r.DrawLine(0.0f, 0.0f, 5.0f, 5.0f, 0xFFFFFFFFu);
  // A null list goes with a count of zero.
  r.DrawImageRects(image.get(), nullptr, 0);
  EXPECT_TRUE(r.EndFrame());
  EXPECT_TRUE(r.Shutdown());
}
