// Parts of a frame of play: the goal and expert checks, each heard once and
// the expert one only after the goal's, and the characters' drawing order.
#include "hotel/core/ShiftFixture.h"

#include "clip/ClipBase.h"

#include <algorithm>
#include <string>

using ShiftTest::ShiftFixture;

namespace {

int CountOf(const std::vector<std::string>& list, const std::string& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

}  // namespace

// Stage 0 asks for 600 points and 900 for the expert goal.
TEST_F(ShiftFixture, TheGoalAndThenTheExpertGoalAreHeardOnceEach) {
  StartPlaying();
  const auto goalSounds = [this] { return CountOf(screen->played, "SOUND_GM_EVENT_GOAL_REACHED"); };
  SetPendingScore(599);
  Step(2);
  EXPECT_EQ(goalSounds(), 0);
  // A score past both goals at once: the goal fires this frame, the expert
  // goal only in the next.
  SetPendingScore(1000);
  Step(1);
  EXPECT_EQ(goalSounds(), 1);
  Step(1);
  EXPECT_EQ(goalSounds(), 2);
  Step(5);
  EXPECT_EQ(goalSounds(), 2) << "each goal is heard once";
}

TEST_F(ShiftFixture, TheEndlessStageHearsNoGoal) {
  host->session.ChooseEndless(true);
  StartPlaying();
  SetPendingScore(5000);
  Step(3);
  EXPECT_EQ(CountOf(screen->played, "SOUND_GM_EVENT_GOAL_REACHED"), 0);
}

// Every frame the characters' layer is drawn from the top of the screen
// down, so a figure nearer the viewer covers one behind it.
TEST_F(ShiftFixture, CharactersAreDrawnFromTheTopDown) {
  StartPlaying();
  const Kit::ClipBase::Ptr layer = Clip("_root.Characters");
  ASSERT_NE(layer, nullptr);
  const Kit::ClipBase::Ptr low = layer->AddChild(std::shared_ptr<Kit::TRenderable>(), "Low");
  const Kit::ClipBase::Ptr high = layer->AddChild(std::shared_ptr<Kit::TRenderable>(), "High");
  ASSERT_TRUE(low && high);
  low->SetPosition(10.0f, 700.0f);
  high->SetPosition(10.0f, 50.0f);
  Step(1);
  const auto& children = layer->GetChildren();
  const auto at = [&children](const Kit::ClipBase::Ptr& clip) {
    return std::find(children.begin(), children.end(), clip) - children.begin();
  };
  EXPECT_LT(at(high), at(low));
  EXPECT_EQ(layer->FindChild("Low"), low) << "the children are still found by name";
  for (std::size_t i = 1; i < children.size(); ++i) {
    const Kit::ClipBase::Ptr player = hotel->GetPlayer() ? hotel->GetPlayer()->GetClip() : nullptr;
    const auto y = [&player](const Kit::ClipBase::Ptr& c) {
      return c->GetWorldPosition().y + (c == player ? 20.0f : 0.0f);
    };
    EXPECT_LE(y(children[i - 1]), y(children[i]));
  }
}
