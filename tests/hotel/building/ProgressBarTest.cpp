/*
 * Drives a THotelProgressBar over a small detached clip tree and reads the results back from the
 * clips themselves. The fixture builds the tree with a Progress.Bar clip and an animated Icon; a
 * test passes it to Create, then checks the bar's scale, the icon's state or the root's
 * visibility. The tree must be whole before Create, which returns null when the bar or the icon is
 * missing.
 */
#include "hotel/building/THotelProgressBar.h"

#include "support/AnimationTestSupport.h"
#include "animation/TImageExRenderable.h"
#include "clip/Clip.h"

#include <gtest/gtest.h>

#include <memory>

using Kit::Clip;
using Kit::ClipBase;

namespace {

class ProgressBarTest : public testing::Test, public KitTest::ContentFixture {
 protected:
  void SetUp() override {
    Kit::Image* sheet = AddSheet("IMAGE_ICON", 128, 32, 32, 32);
    Kit::AnimInfo& anim = sheet->GetResource()->mAnimInfo;
    anim.mAnimType = Kit::AnimLoop;
    anim.mFrameDelay = 10;
    anim.Compute(4, 0, 0, 0);
    root = Clip::CreateDetached("ProgressBar");
    // AddChild returns the child it added, so the chained call puts Bar under Progress and not
    // under root.
    root->AddChild(Clip::CreateDetached("Progress"))->AddChild(Clip::CreateDetached("Bar"));
    icon = std::make_shared<Kit::TImageExRenderable>("IMAGE_ICON");
    root->AddChild(Clip::CreateDetached("Icon"))->SetContent(icon);
  }
  ClipBase::Ptr Bar() const { return root->FindChild("Progress.Bar"); }

  ClipBase::Ptr root;
  std::shared_ptr<Kit::TImageExRenderable> icon;
};

TEST_F(ProgressBarTest, StartsEmptyWithTheIconRunningAndNoCallback) {
  icon->SetStartFrame(2);
  // Paused before Create, so the checks below pass only if Create sets the icon running again.
  icon->Pause();
  const auto bar = THotelProgressBar::Create(nullptr, root);
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->GetProgress(), 0.0f);
  EXPECT_TRUE(icon->IsAnimating());
  EXPECT_FALSE(icon->IsPaused());
  EXPECT_FLOAT_EQ(icon->GetElapsed(), 0.0f);
  EXPECT_FALSE(bar->GetOnFull());
  bar->StopIcon();
  EXPECT_TRUE(icon->IsPaused());
}

TEST_F(ProgressBarTest, TheProgressIsTheBarsHorizontalScaleClampedToZeroAndOne) {
  const auto bar = THotelProgressBar::Create(nullptr, root);
  const struct {
    float given, scale;
  } cases[] = {{0.25f, 0.25f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {1.0f, 1.0f}};
  for (const auto& c : cases) {
    bar->SetProgress(c.given);
    EXPECT_FLOAT_EQ(Bar()->GetScale().x, c.scale) << c.given;
    EXPECT_FLOAT_EQ(Bar()->GetScale().y, 1.0f);
    EXPECT_FLOAT_EQ(bar->GetProgress(), c.scale);
  }
}

TEST_F(ProgressBarTest, ABarWithoutItsBarOrIconIsNotMade) {
  EXPECT_EQ(THotelProgressBar::Create(nullptr, nullptr), nullptr);
  // Works on a clone so that root keeps its icon for the second half, where only the bar may be
  // missing.
  const ClipBase::Ptr noIcon = root->CloneTree();
  noIcon->RemoveChild("Icon");
  EXPECT_EQ(THotelProgressBar::Create(nullptr, noIcon), nullptr);
  const ClipBase::Ptr noBar = root->CloneTree();
  noBar->FindChild("Progress")->RemoveChild("Bar");
  EXPECT_EQ(THotelProgressBar::Create(nullptr, noBar), nullptr);
}

TEST_F(ProgressBarTest, KeepsItsCallbackWithoutCallingItAndHidesWithItsClip) {
  const auto bar = THotelProgressBar::Create(nullptr, root);
  int calls = 0;
  bar->SetOnFull([&calls] { ++calls; });
  bar->SetProgress(1.0f);
  // Reaching 1 does not run the callback; whoever holds the bar fetches it with GetOnFull and
  // calls it.
  EXPECT_EQ(calls, 0);
  bar->GetOnFull()();
  EXPECT_EQ(calls, 1);
  bar->SetVisible(false);
  EXPECT_FALSE(root->IsVisible());
  EXPECT_FALSE(bar->IsVisible());
}

}  // namespace
