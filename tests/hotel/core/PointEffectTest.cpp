/*
 * Checks the pop-up texts that show points: what each line says, where the text is placed, how
 * long it lives and when its clip goes away. Make copies a named template to a point, and Text
 * reaches a string below the pop-up's clip. Most tests hold the pop-up and call Update by hand,
 * while the last one hands it to the game and lets frames age it. Live copies hang under
 * _root.PointEffects, so that clip's child count tells whether they were released.
 */
#include "hotel/core/THotelPointEffect.h"

#include "animation/TRenderableString.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

namespace ShiftTest {
namespace {

const Kit::Color kWhite(255, 255, 255, 255);

class PointEffectTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    Start();
  }
  std::shared_ptr<THotelPointEffect> Make(float x, float y, int mode = 0,
                                          const std::string& name = "PointEffect") {
    return THotelPointEffect::Create(std::static_pointer_cast<IGame>(hotel), name, mode, x, y);
  }
  // Gives null both for a path without a clip and for a clip whose content is not a string.
  static std::shared_ptr<Kit::TRenderableString> Text(const std::shared_ptr<TPointEffect>& effect,
                                                      const std::string& path) {
    const Kit::ClipBase::Ptr clip = effect->GetClip()->FindChild(path);
    return clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
  }
};

TEST_F(PointEffectTest, EachAddWritesTheNextLine) {
  const auto effect = Make(500.0f, 300.0f);
  ASSERT_NE(effect, nullptr);
  // One call fills two lines: the points go to Line00 with their shadow, and the text of event 0
  // goes to Line01.
  effect->AddPointsAndText(10, 0, kWhite);
  EXPECT_EQ(Text(effect, "Line00.Text")->GetText(), L"+10");
  EXPECT_EQ(Text(effect, "Line00.TextShadow")->GetText(), L"+10");
  EXPECT_EQ(Text(effect, "Line01.Text")->GetTextId(), "COMMON_LUGGAGE_POINTS");
  // The template has no third line; it is counted all the same.
  effect->AddEventText(22, kWhite);
  EXPECT_EQ(effect->GetLineCount(), 3);
}

TEST_F(PointEffectTest, PointsShowTheirSignOnlyWhenPositive) {
  // Zero is the border case: it gets no plus, and a negative number brings its own minus.
  const std::pair<int, std::wstring> cases[] = {{25, L"+25"}, {0, L"0"}, {-100, L"-100"}};
  for (const auto& [points, text] : cases) {
    const auto effect = Make(500.0f, 300.0f);
    effect->AddPointsLine(points, kWhite);
    EXPECT_EQ(Text(effect, "Line00.Text")->GetText(), text);
  }
}

TEST_F(PointEffectTest, ARunIsWrittenAfterTheServicesName) {
  const auto effect = Make(500.0f, 300.0f);
  effect->AddPointsAndTextTimes(60, 3, 6, Kit::Color(0, 255, 0, 255));
  EXPECT_EQ(Text(effect, "Line00.Text")->GetText(), L"+60");
  EXPECT_EQ(Text(effect, "Line01.Text")->GetText(), L"[COMMON_LAUNDRY_POINTS] x 3");
  EXPECT_EQ(Text(effect, "Line01.Text")->GetInheritedColor().ToInt(), 0xff00ff00u);
}

TEST_F(PointEffectTest, EventsOutsideTheTableAreUnknown) {
  const auto effect = Make(500.0f, 300.0f);
  // Valid events run from 0 to 23, so 24 and -1 are the first values past either end.
  const std::pair<int, std::string> cases[] = {{0, "COMMON_LUGGAGE_POINTS"},
                                               {10, "COMMON_COLOR_MACHING_POINTS"},
                                               {22, "COMMON_GO"},
                                               {23, "COMMON_CAT"},
                                               {24, "UNKNOWN"},
                                               {-1, "UNKNOWN"}};
  for (const auto& [event, id] : cases) EXPECT_EQ(effect->GetTextId(event), id) << event;
}

// The text is 80 pixels wide and centred, so x = 5 moves to 40, half its width. On the right, 983
// is 1024 - 40 - 1, with the same spare pixel as at the bottom edge below.
TEST_F(PointEffectTest, TheTextIsKeptOnTheScreen) {
  // "+123456789" is ten characters of 8 pixels.
  const std::pair<float, float> cases[] = {{5.0f, 40.0f}, {1000.0f, 983.0f}, {500.0f, 500.0f}};
  for (const auto& [x, placed] : cases) {
    const auto effect = Make(x, 300.0f);
    effect->AddPointsLine(123456789, kWhite);
    EXPECT_FLOAT_EQ(effect->GetClip()->GetWorldPosition().x, placed) << x;
  }
  const auto low = Make(500.0f, 770.0f);
  low->AddPointsLine(5, kWhite);
  low->AddPointsLine(5, kWhite);
  // Lines at -10 and +10 (the test font's lines have no height): the block
  // spans 20 pixels from line 0, and its middle stays 10 above the bottom.
  EXPECT_FLOAT_EQ(low->GetClip()->GetWorldPosition().y, 768.0f - 10.0f - 1.0f + 10.0f);
}

TEST_F(PointEffectTest, ARisingPopUpLivesOneAndAHalfSecondsOfFrames) {
  const auto effect = Make(500.0f, 300.0f);
  const Kit::ClipBase::Ptr clip = effect->GetClip();
  for (int i = 0; i < 15; ++i) effect->Update(0.1f);
  // The life starts at 1.48 seconds, and fifteen updates of 0.1 leave -0.02. The update that
  // crosses zero still leaves the pop-up alive; the next one ends it and detaches the clip.
  EXPECT_NEAR(effect->GetTimeLeft(), -0.02f, 1e-4f);
  EXPECT_NEAR(clip->GetWorldPosition().y, 300.0f - 15 * 3.5f, 1e-3f);
  EXPECT_TRUE(effect->IsAlive());
  effect->Update(0.1f);
  EXPECT_FALSE(effect->IsAlive());
  EXPECT_EQ(clip->GetParent(), nullptr);
  EXPECT_EQ(Clip("_root.PointEffects")->GetChildCount(), 0);
}

TEST_F(PointEffectTest, AZoomingPopUpGrowsWhileItFades) {
  const auto effect = Make(500.0f, 300.0f, 1, "LargeZoomPointEffect");
  ASSERT_NE(effect, nullptr);
  effect->Update(0.1f);
  // A zooming pop-up loses 0.18 per update of 0.1 seconds, so the first leaves 1.30 and a scale of
  // about 1.61.
  const float t = 1.48f - 0.18f;
  EXPECT_NEAR(effect->GetClip()->GetScale().x, (1.48f - t) * 5 / 1.48f + 1, 1e-4f);
  int frames = 1;
  // Nine updates take 1.62 from 1.48, and the tenth finds the time run out. The limit of 100 ends
  // the loop if the pop-up never dies.
  while (effect->IsAlive() && frames < 100) {
    effect->Update(0.1f);
    ++frames;
  }
  EXPECT_EQ(frames, 10);
}

TEST_F(PointEffectTest, CopiesGetNamesOfTheirOwnAndGoWithThePopUp) {
  auto first = Make(100.0f, 100.0f);
  auto second = Make(100.0f, 100.0f);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first->GetClip()->GetName(), second->GetClip()->GetName());
  EXPECT_EQ(Clip("_root.PointEffects")->GetChildCount(), 2);
  first.reset();
  EXPECT_EQ(Clip("_root.PointEffects")->GetChildCount(), 1);
}

TEST_F(PointEffectTest, WithoutTheTemplateOrItsParentThereIsNoPopUp) {
  EXPECT_EQ(Make(0.0f, 0.0f, 0, "Missing"), nullptr);
  EXPECT_EQ(Make(0.0f, 0.0f, 0, "CollectStarEffect"), nullptr);
  EXPECT_NE(THotelPointEffect::CreateDefault(std::static_pointer_cast<IGame>(hotel), 0, 0, 0),
            nullptr);
}

TEST_F(ServicesFixture, ThePlayUpdateDropsPopUpsThatHaveRunOut) {
  StartPlaying();
  Impl().AddPointEffect(
      THotelPointEffect::CreateDefault(std::static_pointer_cast<IGame>(hotel), 500.0f, 300.0f, 0));
  ASSERT_EQ(Impl().GetPointEffects().size(), 1u);
  // The same count as with updates by hand: fifteen frames leave the time just below zero, and the
  // sixteenth removes the entry from the list.
  Step(15);
  EXPECT_EQ(Impl().GetPointEffects().size(), 1u);
  Step();
  EXPECT_TRUE(Impl().GetPointEffects().empty());
}

}  // namespace
}  // namespace ShiftTest
