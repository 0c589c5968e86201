/*
 * Checks a chest that keeps items in numbered slots and mirrors them into the clips of its poses.
 * Adding an item fills a slot and puts a clone of the item's carried clip, named Item, under the
 * matching slot clip of each pose; removing it clears both. State and direction separately choose
 * which pose clip is visible. The tests therefore compare two views, the slot list from the chest
 * and the clips found by path, which must agree after each change.
 */
#include "hotel/building/TItemChest.h"

#include "clip/ClipBase.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/TItem.h"
#include "hotel/characters/CharacterNames.h"

#include "BuildingWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A chest whose idle poses list three slots and whose walking pose lists
// four, with an eating pose that has no slots; and a cup to carry.
const char* const kChest = R"(
  <clip name="Chest">
    <clip name="IdleRight"><clip name="Slots"><clip name="Slot00"/><clip name="Slot01"/><clip name="Slot02"/></clip></clip>
    <clip name="IdleLeft"><clip name="Slots"><clip name="Slot00"/><clip name="Slot01"/><clip name="Slot02"/></clip></clip>
    <clip name="Move"><clip name="Slots"><clip name="Slot00"/><clip name="Slot01"/><clip name="Slot02"/><clip name="Slot03"/></clip></clip>
    <clip name="Eat"/>
  </clip>
  <clip name="Cup" transx="7"/>
)";

class ItemChestTest : public testing::Test {
 protected:
  void SetUp() override {
    world.MakeGame(kChest);
    chest = TChest::Create(world.game, world.Clip("_root.Chest"));
  }
  // Items made here share the same Cup clip as their carried clip. With withClip false mItemClip
  // stays null, as for an item that cannot be drawn.
  std::shared_ptr<TItem> Item(std::int32_t kind, std::int32_t category, bool withClip = true) {
    auto item = std::make_shared<TItem>();
    item->miKind = kind;
    item->miCategory = category;
    if (withClip) item->mItemClip = world.Clip("_root.Cup");
    return item;
  }
  std::shared_ptr<TItem> Carry(std::int32_t kind = ERequestKind::Drink) {
    return Item(kind, ERequestCategory::Carry);
  }
  // Finds the clip drawn for a slot in one pose, or null when nothing is drawn there. State Move
  // and slot 1 give _root.Chest.Move.Slots.Slot01.Item.
  Kit::ClipBase::Ptr Shown(const std::string& state, int slot) const {
    // The longest path used here, with IdleRight, has 39 characters; snprintf would cut a path
    // that does not fit, and the lookup would then miss.
    char path[64];
    std::snprintf(path, sizeof path, "_root.Chest.%s.Slots.Slot%02d.Item", state.c_str(), slot);
    return world.Clip(path);
  }
  // The item of each slot, empty for a free slot.
  std::vector<std::shared_ptr<TItem>> Slots() const {
    std::vector<std::shared_ptr<TItem>> items;
    for (const auto& slot : chest->GetSlots()) items.push_back(slot->mItem);
    return items;
  }

  BuildingTest::BuildingWorld world;
  std::shared_ptr<TChest> chest;
};

TEST_F(ItemChestTest, TheFirstPoseWithSlotsGivesTheCountAndTheChestStartsHidden) {
  // The idle poses list three slots and Move lists four, so 3 shows that the counts are neither
  // added up nor taken from the largest pose.
  EXPECT_EQ(chest->GetSlotCount(), 3);
  EXPECT_EQ(chest->GetState(), EChestState::None);
  EXPECT_EQ(chest->GetDirection(), ECharacterDirection::Right);
  EXPECT_FALSE(world.Clip("_root.Chest")->IsVisible());
  EXPECT_FALSE(world.Clip("_root.Chest.IdleRight")->IsVisible());

  // From here on world.Clip looks in the new markup, so the test goes on with a chest of its own.
  world.MakeGame("<clip name=\"Bare\"><clip name=\"Idle\"/></clip>");
  const auto bare = TChest::Create(world.game, world.Clip("_root.Bare"));
  EXPECT_EQ(bare->GetSlotCount(), 0);
  EXPECT_FALSE(bare->Add(Carry())) << "a chest without slots takes nothing";
}

TEST_F(ItemChestTest, ItemsFillTheFirstFreeSlotAndShowInEveryPose) {
  const auto x = Carry(), y = Carry(), z = Carry();
  ASSERT_TRUE(chest->Add(x));
  ASSERT_TRUE(chest->Add(y));
  ASSERT_TRUE(chest->Add(z));
  EXPECT_FALSE(chest->Add(Carry())) << "full";
  EXPECT_FALSE(chest->Add(nullptr));
  // Removing from the middle leaves a gap: z stays in slot 2 and does not move down. The next Add
  // then uses slot 1.
  chest->Remove(y);
  EXPECT_EQ(Slots(), (std::vector<std::shared_ptr<TItem>>{x, nullptr, z}));
  // The clips are in place in all three poses although the chest is still hidden and in state
  // None, so a later change of pose has nothing to add.
  for (const char* pose : {"IdleRight", "IdleLeft", "Move"}) {
    EXPECT_NE(Shown(pose, 0), nullptr) << pose;
    EXPECT_EQ(Shown(pose, 1), nullptr) << pose;
  }
  ASSERT_NE(Shown("Move", 2), nullptr);
  // The 7 is the transx of Cup, which shows that the clone keeps its position.
  EXPECT_EQ(Shown("Move", 2)->GetPosition().x, 7.0f) << "a clone of the carried clip";
  const auto w = Carry();
  ASSERT_TRUE(chest->Add(w));
  EXPECT_EQ(Slots(), (std::vector<std::shared_ptr<TItem>>{x, w, z}));
  EXPECT_NE(Shown("IdleLeft", 1), nullptr);
}

TEST_F(ItemChestTest, AnItemWithoutACarriedClipHoldsItsSlotAndShowsNothing) {
  const auto trap = Item(ERequestKind::Trap, ERequestCategory::None, false);
  ASSERT_TRUE(chest->Add(trap));
  // The slot counts as taken by the item, not by its clip.
  EXPECT_EQ(Slots()[0], trap);
  EXPECT_EQ(Shown("IdleRight", 0), nullptr);
  EXPECT_FALSE(chest->HasAnyCategory()) << "category none does not count";
}

TEST_F(ItemChestTest, SearchesByKindItemAndCategory) {
  const auto x = Carry(ERequestKind::Drink);
  const auto w = Item(ERequestKind::Laundry, ERequestCategory::Laundry);
  ASSERT_TRUE(chest->Add(x));
  ASSERT_TRUE(chest->Add(w));
  // The same item may be held twice. The slots are now x, w, x.
  ASSERT_TRUE(chest->Add(x));
  EXPECT_EQ(chest->Count(x), 2);
  EXPECT_EQ(chest->CountCategory(ERequestCategory::Carry, true), 2);
  // With true the category must be equal, and neither item has category 3. With false 3 matches
  // both Carry and Laundry, so the count below is 3: x twice and w once.
  EXPECT_FALSE(chest->HasCategory(3, true));
  EXPECT_TRUE(chest->HasCategory(3, false));
  EXPECT_EQ(chest->CountCategory(3, false), 3);
  EXPECT_TRUE(chest->HasAnyCategory());
  // Both Carry slots hold the excepted item, so nothing of that category goes. The next call
  // widens the category to 3, which takes out w and spares x again.
  chest->RemoveCategoryExcept(x, ERequestCategory::Carry, false);
  EXPECT_EQ(chest->Count(x), 2) << "the excepted item stays";
  chest->RemoveCategoryExcept(x, 3, false);
  EXPECT_FALSE(chest->Contains(w));
  // Clears both slots that hold x, along with their clips.
  chest->RemoveAll(x);
  EXPECT_EQ(chest->Count(x), 0);
  EXPECT_EQ(Shown("IdleRight", 0), nullptr);
}

TEST_F(ItemChestTest, RemoveKindClearsOnlyTheLowerSlot) {
  const auto first = Carry(ERequestKind::Food), second = Carry(ERequestKind::Food);
  ASSERT_TRUE(chest->Add(Carry(ERequestKind::Drink)));
  ASSERT_TRUE(chest->Add(first));
  ASSERT_TRUE(chest->Add(second));
  // Slot 0 holds a drink, and slots 1 and 2 hold food. One call removes one item, the food in slot
  // 1.
  chest->RemoveKind(ERequestKind::Food);
  EXPECT_FALSE(chest->Contains(first));
  EXPECT_TRUE(chest->Contains(second));
}

// Direction 9 faces down and right at once. MoveDownRight wins if it exists, then a clip for one
// of the two parts, then plain Move. State None has no clip whatever the direction.
TEST_F(ItemChestTest, StateClipsFallBackFromTheFullFacingToItsPartsToTheStateAlone) {
  struct Case {
    const char* children;
    const char* expected;
  };
  for (const Case each :
       {Case{"<clip name=\"Move\"/><clip name=\"MoveRight\"/>", "MoveRight"},
        Case{"<clip name=\"Move\"/><clip name=\"MoveDown\"/>", "MoveDown"},
        Case{"<clip name=\"Move\"/>", "Move"},
        Case{"<clip name=\"MoveDownRight\"/><clip name=\"MoveRight\"/>", "MoveDownRight"}}) {
    world.MakeGame(std::string("<clip name=\"C\">") + each.children + "</clip>");
    const auto moving = TChest::Create(world.game, world.Clip("_root.C"));
    const auto found = moving->FindStateClip(EChestState::Move, 9);
    ASSERT_NE(found, nullptr) << each.children;
    EXPECT_EQ(found->GetName(), each.expected);
    EXPECT_EQ(moving->FindStateClip(EChestState::None, 9), nullptr);
  }
}

TEST_F(ItemChestTest, PosesShowOneStateClipAndEatingReturnsToThePoseBefore) {
  chest->SetState(EChestState::Idle);
  EXPECT_TRUE(world.Clip("_root.Chest.IdleRight")->IsVisible());
  // Turning picks the clip again for the current state, so the old facing must be hidden in the
  // same step.
  chest->SetDirection(ECharacterDirection::Left);
  EXPECT_TRUE(world.Clip("_root.Chest.IdleLeft")->IsVisible());
  EXPECT_FALSE(world.Clip("_root.Chest.IdleRight")->IsVisible());
  // An eating pose without a picture ends at once.
  chest->PlayEat();
  // Both the state and the facing from before the meal are kept, hence IdleLeft and not IdleRight.
  EXPECT_EQ(chest->GetState(), EChestState::Idle);
  EXPECT_TRUE(world.Clip("_root.Chest.IdleLeft")->IsVisible());
  EXPECT_FALSE(world.Clip("_root.Chest.Eat")->IsVisible());
}

TEST_F(ItemChestTest, SlotsBeyondTenAreDrawnAtTheirTwoDigitClips) {
  std::string slots;
  for (int i = 0; i < 13; ++i) {
    char name[32];
    // Names are padded to two digits, Slot00 to Slot12, in the same form the chest looks up.
    std::snprintf(name, sizeof name, "<clip name=\"Slot%02d\"/>", i);
    slots += name;
  }
  // Cup has to be in this markup too, because Carry looks it up in the current world.
  world.MakeGame("<clip name=\"Big\"><clip name=\"Idle\"><clip name=\"Slots\">" + slots +
                 "</clip></clip></clip><clip name=\"Cup\"/>");
  const auto big = TChest::Create(world.game, world.Clip("_root.Big"));
  ASSERT_EQ(big->GetSlotCount(), 13);
  for (int i = 0; i < 13; ++i) ASSERT_TRUE(big->Add(Carry()));
  // Slot07 checks the padding and Slot12 a number that needs both digits.
  EXPECT_NE(world.Clip("_root.Big.Idle.Slots.Slot07.Item"), nullptr);
  EXPECT_NE(world.Clip("_root.Big.Idle.Slots.Slot12.Item"), nullptr);
}

}  // namespace
