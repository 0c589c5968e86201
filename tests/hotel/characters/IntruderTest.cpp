/*
 * Tests what intruders share and what the cat and the servant add. An intruder is made on the Bare
 * clip, most often placed on a graph node, and updated in frames of 0.1 seconds with the mouse put
 * on or off its picture. The cat goes from parked to roaming, caught and released, and stays
 * parked until StartRoaming. Its room node matters throughout, since a run is never aimed at that
 * room.
 */
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelIntruder.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/core/config/TRuleConfigs.h"

#include "GuestWorld.h"

#include <cstdlib>
#include <set>
#include <string>

namespace {

using GuestTest::GuestFixture;

// An intruder that counts its hover hook.
class CountingIntruder : public THotelIntruder {
 public:
  NodePtr GetTargetNode() const override { return nullptr; }
  void Deactivate() override {}
  void Act() override {}
  void OnHoverUpdate() override { ++hooks; }
  int hooks = 0;
};

class IntruderTest : public GuestFixture {
 protected:
  // The room set here is the cat's own, which its runs leave out; placing it there is a separate
  // step. A null cat is passed on for the test to check.
  std::shared_ptr<THotelCatIntruder> MakeCat(const std::string& room = "R1") {
    auto cat = THotelCatIntruder::Create(game, Clip("_root.Characters.Bare"),
                                         game->config->FindCharacterConfig("Cat"));
    if (cat) {
      cat->SetRoomNode(NodeNamed(room));
      cat->PlaceAtNode(NodeNamed(room));
    }
    return cat;
  }
  void Step(THotelIntruder& intruder, int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) intruder.Update(dt, 100.0f);
  }
  // The mouse over the character's idle picture, which stands on the
  // clip's point: its right, opaque half or its left, transparent one.
  void PointAt(const TCharacter& character, bool opaque = true) {
    const Kit::KitVector2 at = character.GetClip()->GetWorldPosition();
    // The picture is 40 wide and centred, so +10 is column 30, in the opaque half, and -10 is
    // column 10.
    zoom->mMouse = Kit::KitVector2(at.x + (opaque ? 10.0f : -10.0f), at.y - 5.0f);
  }
  // Runs the cat until its run ends (within 20 seconds).
  void StepUntilStanding(THotelIntruder& intruder) {
    for (int i = 0; i < 200 && intruder.IsMoving(); ++i) Step(intruder, 1);
  }
  void PointAway() { zoom->mMouse = Kit::KitVector2(-500.0f, -500.0f); }
};

TEST_F(IntruderTest, IntrudersWalkAtAHundredWhateverTheirConfigurationSays) {
  const auto cat = MakeCat();
  ASSERT_NE(cat, nullptr);
  EXPECT_FLOAT_EQ(game->config->FindCharacterConfig("Cat")->mfSpeed, 250.0f);
  EXPECT_FLOAT_EQ(cat->GetSpeed(), 100.0f);
  EXPECT_FALSE(cat->IsClickableWhileMoving());
  EXPECT_EQ(cat->GetAction(), ECharacterAction::Idle);
  EXPECT_TRUE(cat->IsLoose() == false) << "a new cat waits, parked";
}

TEST_F(IntruderTest, TheHoverHookRunsEveryFrameAndOnceMoreWhenTheFlagChanges) {
  auto intruder = std::make_shared<CountingIntruder>();
  ASSERT_TRUE(intruder->Init(intruder, game, Clip("_root.Characters.Bare"), nullptr));
  intruder->PlaceAtNode(NodeNamed("Hall"));
  PointAway();
  // Making and placing may already have run the hook, so counting starts afresh.
  intruder->hooks = 0;
  Step(*intruder, 1);
  EXPECT_EQ(intruder->hooks, 1);
  PointAt(*intruder, false);
  Step(*intruder, 1);
  EXPECT_TRUE(intruder->IsHovered()) << "a transparent pixel inside the picture hits";
  // The count goes from 1 to 3: one call for the frame and one for the flag that turned on.
  EXPECT_EQ(intruder->hooks, 3);
  Step(*intruder, 1);
  EXPECT_EQ(intruder->hooks, 4);
}

TEST_F(IntruderTest, TheCatRunsOnlyToOtherRoomDefinitions) {
  const auto cat = MakeCat("R1");
  cat->StartRoaming();
  std::set<std::string> reached;
  // A fixed seed gives the same series of rooms on each run with one runtime.
  std::srand(3);
  for (int run = 0; run < 40; ++run) {
    Step(*cat, 1);
    ASSERT_NE(cat->GetTargetNode(), nullptr);
    reached.insert(cat->GetTargetNode()->mName);
    // The run ends and the rest of 5 seconds passes.
    Step(*cat, 120);
  }
  EXPECT_EQ(reached, (std::set<std::string>{"R2", "R3"}))
      << "never its own room, never Room01Defx or RoomA1Xyz";
}

TEST_F(IntruderTest, HoverShowsPickOnAStandingLooseCatOnly) {
  const auto cat = MakeCat();
  PointAt(*cat);
  Step(*cat, 1);
  EXPECT_EQ(cat->GetAction(), ECharacterAction::Idle) << "a parked cat keeps its animation";
  // A roaming cat at rest after its first run.
  cat->StartRoaming();
  // This frame starts the run; without it the cat would still stand and the wait below would end
  // at once.
  Step(*cat, 1);
  StepUntilStanding(*cat);
  ASSERT_FALSE(cat->IsMoving());
  PointAt(*cat);
  Step(*cat, 1);
  EXPECT_EQ(cat->GetAction(), ECharacterAction::Pick);
  PointAway();
  Step(*cat, 1);
  EXPECT_EQ(cat->GetAction(), ECharacterAction::Idle);
}

TEST_F(IntruderTest, AWalkingCatCannotBeCaughtAStandingOneCanAndIsReleasedIntoARoom) {
  const auto cat = MakeCat();
  cat->StartRoaming();
  Step(*cat, 1);
  ASSERT_TRUE(cat->IsMoving());
  cat->Catch();
  EXPECT_FALSE(cat->IsCaught()) << "caught while running";
  StepUntilStanding(*cat);
  ASSERT_FALSE(cat->IsMoving());
  cat->Catch();
  EXPECT_TRUE(cat->IsCaught());
  EXPECT_EQ(cat->GetAction(), ECharacterAction::None);
  EXPECT_EQ(cat->GetTargetNode(), nullptr);
  Step(*cat, 100);
  EXPECT_FALSE(cat->IsMoving()) << "a caught cat does nothing";

  // Release sets the room as the cat's new home, so R3 drops out of its targets from now on.
  cat->Release(NodeNamed("R3"));
  EXPECT_FALSE(cat->IsCaught());
  EXPECT_EQ(cat->GetRoomNode(), NodeNamed("R3"));
  Step(*cat, 1);
  EXPECT_TRUE(cat->IsMoving()) << "comes out of that room at the very next update";
  EXPECT_NE(cat->GetTargetNode(), NodeNamed("R3"));
}

TEST_F(IntruderTest, ACatWithNoRoomToGoToStaysPut) {
  // Takes the room ids away but keeps the names, so MakeCat still finds R1. The look-alike ids
  // remain and must not draw the cat.
  for (const char* id : {"Room01Def", "Room02Def", "Room03Def"})
    for (const auto& node : screen->GetScene()->mGraphs.front().GetNodes())
      if (node->mId == id) node->mId = "Hall";
  const auto cat = MakeCat();
  cat->StartRoaming();
  Step(*cat, 100);
  EXPECT_FALSE(cat->IsMoving());
  EXPECT_EQ(cat->GetTargetNode(), nullptr);
  EXPECT_EQ(cat->GetCurrentNode(), NodeNamed("R1"));
}

TEST_F(IntruderTest, VanishingTakesTheCatOutOfTheScene) {
  const auto cat = MakeCat();
  cat->Vanish();
  EXPECT_TRUE(cat->IsVanished());
  EXPECT_EQ(Clip("_root.Characters.Bare"), nullptr);
  // The cat keeps its clip although the scene no longer finds it.
  EXPECT_FLOAT_EQ(cat->GetClip()->GetPosition().x, -1000.0f);
}

TEST_F(IntruderTest, TheServantTakesItsOwnConfigurationAndComesFirstAtTheElevators) {
  auto config = std::make_shared<TCharacterConfig>();
  config->mfSpeed = 200.0f;
  // The entry is found by the name Igor, not by that of the clip he is made from.
  game->config->mCharacterConfigs["Igor"] = config;
  const auto igor = THotelIgor::Create(game, Clip("_root.Characters.Bare"));
  ASSERT_NE(igor, nullptr);
  EXPECT_FLOAT_EQ(igor->GetSpeed(), 200.0f);
  EXPECT_EQ(igor->GetElevatorPriority(), 5);
  EXPECT_EQ(igor->GetAction(), ECharacterAction::Idle);
}

}  // namespace
