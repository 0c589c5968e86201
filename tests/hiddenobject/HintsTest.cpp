/*
 * These tests cover hints in three steps: whether a hint is open, how the player's actions use it
 * up, and what it shows when asked. Conditions read an array of done flags, and a hint writes its
 * own flag there by its index, so one hint can open another. Picks, clicks and uses are reported
 * to the hints, which count down only for matching names in the current location. Showing a hint
 * leaves particle clips below the scene's root, and the tests read the result from their names and
 * places.
 */
#include "HoTestGame.h"

#include "hiddenobject/Hints.h"
#include "hiddenobject/Inventory.h"
#include "particles/hgeParticleSystem.h"
#include "Renderer/NullImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Game = Kit::TakeUseGamesBase;
using Condition = std::shared_ptr<Game::HintCondition>;

namespace {

// Answers a fixed value and counts how often it was asked.
class Probe : public Game::HintCondition {
 public:
  explicit Probe(bool value) : mValue(value) {}
  // The flags are ignored, so the answer depends on the constructor alone and a test may pass any
  // array.
  bool Evaluate(const bool*) override {
    ++asked;
    return mValue;
  }
  bool mValue;
  int asked = 0;
};

// The hint particles exist, so shown hints leave effect clips in the
// location; each test counts them.
struct HintsTest : ::testing::Test {
  void SetUp() override {
    for (const char* id : {"PARTICLE_COMMON_HINT_PICK", "PARTICLE_COMMON_HINT",
                           "PARTICLE_COMMON_HINT_ON_INVENTORY"}) {
      auto prototype = std::make_shared<HGE::hgeParticleSystem>();
      prototype->SetImage(std::make_shared<Kit::NullImage>());
      world.resources->AddParticle(id, prototype);
    }
  }
  template <class Hint>
  std::shared_ptr<Hint> MakeHint(const int index) {
    // The index and the game are set before the count, because SetCount also writes the game's
    // done flag at that index. The hint is added to the game's list, where location hints look for
    // open work.
    auto hint = std::make_shared<Hint>();
    hint->mIndex = index;
    hint->mGame = world.game;
    hint->mLocation = world.location->mScene;
    hint->SetCount(1);
    world.game->mHints.push_back(hint);
    return hint;
  }
  // The names of the effect clips in the location, in order.
  std::vector<std::string> Effects() const {
    std::vector<std::string> names;
    for (const Kit::ClipBase::Ptr& child : world.location->mScene->mRoot->GetChildren()) {
      // rfind from position 0 matches only at the start of the name, so clips that belong to
      // objects are left out.
      if (child->GetName().rfind("PARTICLE_", 0) == 0) names.push_back(child->GetName());
    }
    return names;
  }

  HoTest::World world;
};

}  // namespace

TEST_F(HintsTest, ConditionsReadTheDoneFlagsAndShortCircuit) {
  bool done[4] = {true, false, true, false};
  struct Case {
    const char* what;
    bool leftValue;
    bool useAnd;
    bool result;
    int rightAsked;
  };
  const Case cases[] = {
      {"false and", false, true, false, 0},
      {"true and", true, true, true, 1},
      {"true or", true, false, true, 0},
      {"false or", false, false, true, 1},
  };
  for (const Case& c : cases) {
    const auto left = std::make_shared<Probe>(c.leftValue);
    // The right side is always true, so a wrong evaluation order shows in its counter: it must
    // stay 0 where the left side settles the result.
    const auto right = std::make_shared<Probe>(true);
    const Condition both = c.useAnd ? Condition(std::make_shared<And>(left, right))
                                    : Condition(std::make_shared<Or>(left, right));
    EXPECT_EQ(both->Evaluate(done), c.result) << c.what;
    EXPECT_EQ(right->asked, c.rightAsked) << c.what;
  }
  EXPECT_TRUE(RequiredHint(2).Evaluate(done));
  EXPECT_FALSE(RequiredHint(3).Evaluate(done));
  // done[1] is false, so its negation holds.
  EXPECT_TRUE(HintNeg(std::make_shared<RequiredHint>(1)).Evaluate(done));
  const And nested(
      std::make_shared<RequiredHint>(0),
      std::make_shared<Or>(std::make_shared<RequiredHint>(1),
                           std::make_shared<HintNeg>(std::make_shared<RequiredHint>(3))));
  // done[0] and (done[1] or not done[3]) comes to true and (false or true).
  EXPECT_TRUE(const_cast<And&>(nested).Evaluate(done));
}

TEST_F(HintsTest, CountsGoDownOnMatchingActionsInTheHintsLocationOnly) {
  const auto pick = MakeHint<Game::cPickHint>(7);
  pick->mName = "Key";
  pick->SetCount(2);
  EXPECT_FALSE(pick->mDone);
  // Another name is refused and leaves the count at 2.
  EXPECT_FALSE(pick->NotifyPick("Pin"));
  EXPECT_TRUE(pick->NotifyPick("Key"));
  EXPECT_EQ(pick->mCount, 1);
  // The flag goes up only when the count reaches 0, not on the first of two picks.
  EXPECT_FALSE(world.game->mHintDone[7]);
  EXPECT_TRUE(pick->NotifyPick("Key"));
  EXPECT_TRUE(pick->mDone);
  EXPECT_TRUE(world.game->mHintDone[7]);
  // A done hint takes no further picks, even of the right name.
  EXPECT_FALSE(pick->NotifyPick("Key"));
  pick->SetCount(0);
  EXPECT_TRUE(pick->mDone);
  pick->SetCount(2);
  // A new count above 0 opens the hint again and lowers the game's flag with it, which also
  // affects conditions that read the flag.
  EXPECT_FALSE(pick->mDone);
  EXPECT_FALSE(world.game->mHintDone[7]);

  // In another location the same pick counts for nothing.
  pick->mLocation = Kit::Scene::Create();
  EXPECT_FALSE(pick->NotifyPick("Key"));
  EXPECT_EQ(pick->mCount, 2);

  const auto click = MakeHint<Game::cClickHint>(8);
  click->mName = "Door";
  const auto use = MakeHint<Game::cUseHint>(9);
  use->mItemName = "Key";
  use->mTargetName = "Lock";
  // Item and target both have to match; the right item on another target counts for nothing.
  EXPECT_FALSE(use->NotifyUse("Key", "Door"));
  EXPECT_TRUE(use->NotifyUse("Key", "Lock"));
  EXPECT_TRUE(use->mDone);
  // A condition on the use hint's flag opens the click hint.
  click->mCondition.mCondition = std::make_shared<RequiredHint>(9);
  EXPECT_TRUE(click->IsAvailable());
  // Lowering flag 9 closes the click hint again. Its name still matches below, but a hint that is
  // not available refuses the click.
  use->SetDone(false);
  EXPECT_FALSE(click->IsAvailable());
  EXPECT_FALSE(click->NotifyClick("Door"));
  // A game that is gone has no current location.
  world.game->mHints.clear();
  // This hint is made without the helper, so it has no game. The name and count would fit, which
  // leaves the missing location as the reason for refusal.
  const auto orphan = std::make_shared<Game::cClickHint>();
  orphan->mName = "Door";
  orphan->SetCount(1);
  EXPECT_FALSE(orphan->IsInCurrentLocation());
  EXPECT_FALSE(orphan->NotifyClick("Door"));
}

TEST_F(HintsTest, APickHintPointsAtTheFirstItemNotInTheInventory) {
  world.AddClip("Key");
  const auto inventory = std::make_shared<Kit::Inventory>();
  inventory->mSelf = inventory;
  world.game->mInventory = inventory;
  std::shared_ptr<Kit::Item> carried = world.MakeItem("Key");
  const std::shared_ptr<Kit::Item> kept = carried;
  // The first item of that name goes into the inventory, so the search has to step over it to the
  // second one.
  ASSERT_TRUE(inventory->PutItem(carried));
  const std::shared_ptr<Kit::Item> lying = world.MakeItem("Key");
  lying->MoveTo(300.0f, 100.0f);

  const auto pick = MakeHint<Game::cPickHint>(1);
  pick->mName = "Key";
  ASSERT_TRUE(pick->Show());
  ASSERT_EQ(Effects(), std::vector<std::string>{"PARTICLE_COMMON_HINT_PICK"});
  const Kit::ClipBase::Ptr effect = world.location->mScene->mRoot->GetChildren().back();
  // The effect is 10 left of the 300 the second item was moved to, so it belongs to that item and
  // not to the carried one.
  EXPECT_EQ(effect->GetWorldPosition().x, 290.0f);
  // Not pickable and blocked are tested one at a time, with the other set back first, as either
  // alone is enough to refuse.
  lying->mPickable = false;
  EXPECT_FALSE(pick->Show());
  lying->mPickable = true;
  lying->SetBlocked(true);
  EXPECT_FALSE(pick->Show());
  lying->SetBlocked(false);
  // With nothing left to count the hint is done and shows nothing, though the item could be picked
  // again.
  pick->SetCount(0);
  EXPECT_FALSE(pick->Show());
}

TEST_F(HintsTest, AUseHintCirclesTheItemThenPointsAtTheTarget) {
  std::shared_ptr<Kit::Item> key = world.MakeItem("Key");
  const auto use = MakeHint<Game::cUseHint>(2);
  use->mItemName = "Key";
  use->mTargetName = "Lock";
  // No target of that name: true, and nothing shown.
  EXPECT_TRUE(use->Show());
  EXPECT_TRUE(Effects().empty());

  const auto lock = world.MakeObject<Kit::ActiveObject>("Lock");
  lock->SetPosition(500.0f, 400.0f);
  ASSERT_TRUE(use->Show());
  // The item's effect comes before the target's in the list of children.
  EXPECT_EQ(Effects(), (std::vector<std::string>{"PARTICLE_COMMON_HINT_ON_INVENTORY",
                                                 "PARTICLE_COMMON_HINT"}));
  EXPECT_TRUE(world.location->mScene->mRoot->GetChildren()[0]->IsDrawAbsolute() ||
              world.location->mScene->mRoot->GetChild(0)->IsDrawAbsolute());
  // An inactive target makes Show fail, whereas a missing one above still gave true.
  lock->mActive = false;
  EXPECT_FALSE(use->Show());
  lock->mActive = true;
  // An item held by a slot cannot be used.
  const auto elsewhere = std::make_shared<Kit::Inventory>();
  // The item refers to its container weakly, so the container has to stay alive here for the item
  // to count as held.
  key->mContainer = elsewhere;
  EXPECT_FALSE(use->Show());
}

TEST_F(HintsTest, ALocationHintLeadsOnlyToOpenWorkThatIsNotOfKindThree) {
  const std::shared_ptr<Kit::Scene> attic = Kit::Scene::Create();
  const auto arrow = world.MakeObject<Kit::ActiveObject>("ToAttic");
  const auto way = MakeHint<Game::cLocationHint>(3);
  way->mName = "ToAttic";
  way->mTarget = attic;
  // The arrow exists, but no hint belongs to the attic yet, so there is no work to lead to.
  EXPECT_FALSE(way->Show());

  const auto there = MakeHint<Game::cClickHint>(4);
  there->mLocation = attic;
  // The attic now has an unfinished hint, but work of kind 3 does not count. Changing just the
  // kind to 4 below is enough to open the way.
  there->mKind = 3;
  EXPECT_FALSE(way->Show());
  there->mKind = 4;
  EXPECT_TRUE(way->Show());
  EXPECT_EQ(Effects(), std::vector<std::string>{"PARTICLE_COMMON_HINT"});
  // Finished work closes the way again.
  there->SetCount(0);
  EXPECT_FALSE(way->Show());
  // Without a location the hint may show anywhere; with another it may not.
  there->SetCount(1);
  way->mLocation.reset();
  EXPECT_TRUE(way->Show());
  way->mLocation = attic;
  // The attic still has open work, but this hint now belongs to the attic and the player is not
  // there.
  EXPECT_FALSE(way->Show());
}
