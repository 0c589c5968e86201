/*
 * Runs the helpers that play, find and randomise picture animations on small detached clip trees,
 * and the one that builds a hit mask from a clip's picture. The fixture registers one animated
 * sheet and one still picture, from which most tests build their trees. A test starts an animation
 * through a helper, then uses Finish to advance and draw the picture, and reads the result from
 * call counts or from which clips are visible. The hit map test registers a sheet of its own,
 * because it needs real pixels.
 */
#include "menu/ClipAnimationHelpers.h"

#include "support/AnimationTestSupport.h"
#include "animation/TImageExRenderable.h"
#include "clip/Clip.h"
#include "graphics/Graphics.h"
#include "support/ImageMemoryBackend.h"
#include "widgets/cImageHitMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Kit {
namespace {

// A play-once sheet of 4 cels (40 hundredths) and a still picture.
struct ClipAnimFixture : ::testing::Test, KitTest::ContentFixture {
  void SetUp() override {
    Image* once = AddSheet("IMAGE_ONCE", 128, 32, 32, 32);
    AnimInfo& anim = once->GetResource()->mAnimInfo;
    anim.mAnimType = AnimOnce;
    anim.mFrameDelay = 10;
    anim.Compute(4, 0, 0, 0);
    // The cel is as large as the picture, 40 by 20, so there is a single cel and nothing to
    // animate.
    AddSheet("IMAGE_STILL", 40, 20, 40, 20);
  }
  // Makes a new picture on each call, so clips that share the sheet can still be finished one at a
  // time.
  std::shared_ptr<TImageExRenderable> Animated() {
    auto image = std::make_shared<TImageExRenderable>("IMAGE_ONCE");
    image->SetStartFrame(0);
    return image;
  }
  // Gives null when the content isn't an image; Finish and the counting loop below use the result
  // unchecked, so pass them image clips only.
  static std::shared_ptr<TImageExRenderable> ImageOf(const ClipPtr& clip) {
    return std::dynamic_pointer_cast<TImageExRenderable>(clip->GetContent());
  }
  // Runs the picture past its end and draws it, which fires its callback.
  void Finish(const ClipPtr& clip) {
    // This reference keeps the picture alive through Draw even if the callback drops the clip's
    // content.
    const auto image = ImageOf(clip);
    // One second is 100 hundredths against the sheet's 40, so a single step is enough to pass the
    // end.
    image->Update(1.0f);
    image->Draw(&mGraphics, KitTransform2D());
  }
};

}  // namespace

TEST_F(ClipAnimFixture, PlayCallsBackOnceAndClearsItself) {
  auto root = Clip::CreateDetached("root");
  const ClipPtr still = root->AddChild(std::make_shared<TImageExRenderable>("IMAGE_STILL"), "s");
  int calls = 0;
  // A still picture has no end to wait for, so the count is 1 before anything is updated or drawn.
  PlayClipAnimation(still, [&calls] { ++calls; });
  EXPECT_EQ(calls, 1) << "a still picture calls back at once";

  const ClipPtr moving = root->AddChild(Animated(), "m");
  PlayClipAnimation(moving, [&calls] { ++calls; });
  EXPECT_EQ(calls, 1);
  Finish(moving);
  EXPECT_EQ(calls, 2);
  // The second finish shows that a callback serves one run only: the count stays at 2 instead of
  // reaching 3.
  Finish(moving);
  EXPECT_EQ(calls, 2) << "the callback removed itself";
}

TEST_F(ClipAnimFixture, ACallbackMayRemoveItsOwnClip) {
  auto root = Clip::CreateDetached("root");
  const ClipPtr moving = root->AddChild(Animated(), "m");
  const std::weak_ptr<ClipBase> watch = moving;
  // Taken before the callback can run, so that the picture outlives its removal from the tree
  // while its own Draw is still on the stack.
  std::shared_ptr<TImageExRenderable> content = ImageOf(moving);
  PlayClipAnimation(moving, [&] { root->RemoveChild("m"); });
  content->Update(1.0f);
  const ClipPtr keep;
  content->Draw(&mGraphics, KitTransform2D());
  EXPECT_EQ(root->GetChildCount(), 0);
}

TEST_F(ClipAnimFixture, FindImageClipSkipsStillPicturesWhenAsked) {
  auto top = Clip::CreateDetached("top");
  top->SetContent(std::make_shared<TImageExRenderable>("IMAGE_STILL"));
  const ClipPtr child = top->AddChild(Animated(), "child");
  // The search starts with the clip it is given: top's own still picture is the answer here, and
  // only the animated-only search goes down to the child.
  EXPECT_EQ(FindImageClip(top, false), top);
  EXPECT_EQ(FindImageClip(top, true), child);
  EXPECT_EQ(FindImageClip(nullptr, true), nullptr);
}

TEST_F(ClipAnimFixture, RandomGroupsShowIdleAndStopClearsEveryCallback) {
  // character: [body (no image): [idle, wave, yawn], shadow (image)]
  auto character = Clip::CreateDetached("character");
  const ClipPtr body = character->AddChild(Clip::CreateDetached("body"));
  const ClipPtr idle = body->AddChild(Animated(), "idle");
  const ClipPtr wave = body->AddChild(Animated(), "wave");
  const ClipPtr yawn = body->AddChild(Animated(), "yawn");
  const ClipPtr shadow = character->AddChild(Animated(), "shadow");

  // A fixed seed makes the random choices below repeatable on a given C library.
  std::srand(1);
  StartRandomAnimations(character);
  EXPECT_TRUE(idle->IsVisible());
  EXPECT_FALSE(wave->IsVisible());
  EXPECT_FALSE(yawn->IsVisible());
  EXPECT_TRUE(shadow->IsVisible()) << "a lone picture is a group of one";

  // Finishing the idle animation often enough reaches a special one and
  // always comes back to idle after it.
  bool sawSpecial = false;
  // Each finish either plays idle again or picks a special animation, so the number of rounds
  // isn't known; the limit of 200 keeps a broken choice from looping for ever.
  for (int i = 0; i < 200 && !sawSpecial; ++i) {
    Finish(idle);
    sawSpecial = wave->IsVisible() || yawn->IsVisible();
  }
  ASSERT_TRUE(sawSpecial);
  EXPECT_FALSE(idle->IsVisible());
  Finish(wave->IsVisible() ? wave : yawn);
  EXPECT_TRUE(idle->IsVisible());

  StopRandomAnimations(character);
  EXPECT_TRUE(idle->IsVisible());
  EXPECT_FALSE(wave->IsVisible());
  int calls = 0;
  // Finishes all the pictures by hand, so a callback left behind would fire here and hide idle.
  // The count is 4 for idle, wave, yawn and shadow; body carries no image and isn't visited.
  ForEachClipAnimation(character, [&](const ClipPtr& c) {
    ImageOf(c)->Update(1.0f);
    ImageOf(c)->Draw(&mGraphics, KitTransform2D());
    ++calls;
  });
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(idle->IsVisible()) << "no callback is left to switch animations";
}

TEST_F(ClipAnimFixture, HitMapCoversTheFirstCelOfAnAnimatedPicture) {
  // A 256 x 128 texture of 4 x 2 cels; the first cel's top-left pixel is
  // opaque, everything else clear.
  auto image = std::make_shared<KitTest::ImageMemoryImage>();
  std::vector<std::uint32_t> pixels(256 * 128, 0x00FFFFFF);
  pixels[0] = 0xFFFFFFFF;
  pixels[64] = 0xFFFFFFFF;  // second cel: outside the mask
  ASSERT_TRUE(image->CreateFromPixels(256, 128, pixels.data()));
  mResources->AddImage("IMAGE_SHEET", 256, 128);
  ResourceManager::ImageRes* const record = mResources->FindImageRes("IMAGE_SHEET");
  ASSERT_NE(record, nullptr);
  record->mImage = image;
  // Record and image must point at each other: the line above leads from the record to the pixels,
  // this one from the image back to the record with its cel data.
  image->SetResource(record);
  // The cel size decides the mask's size: 64 by 64, not the texture's 256 by 128.
  record->mCelWidth = 64;
  record->mCelHeight = 64;
  AnimInfo& anim = record->mAnimInfo;
  anim.mAnimType = AnimLoop;
  anim.mFrameDelay = 10;
  anim.Compute(8, 0, 0, 0);

  auto clip = Clip::CreateDetached("sheet");
  auto content = std::make_shared<TImageExRenderable>("IMAGE_SHEET");
  content->SetStartFrame(0);
  clip->SetContent(content);
  const std::shared_ptr<cImageHitMap> map = CreateHitMapFromClip(clip);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->mMaskWidth, 64);
  EXPECT_EQ(map->mMaskHeight, 64);
  EXPECT_EQ(map->GetThreshold(), 128);
  // Pixel 0 has alpha 255, above the threshold of 128, and its right neighbour has alpha 0, so
  // only the first of the two points is a hit.
  EXPECT_TRUE(map->Contains(0, 0));
  EXPECT_FALSE(map->Contains(1, 0));
  EXPECT_EQ(CreateHitMapFromClip(Clip::CreateDetached("empty")), nullptr);
}

}  // namespace Kit
