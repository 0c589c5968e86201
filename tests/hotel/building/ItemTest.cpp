/*
 * Checks how an item is made from its kind: its points from the level's variables, its clips from
 * the library templates, and its name and category from the kind. Each test builds a game whose
 * text has the templates placed before the root, calls THotelItem::Create and inspects the item.
 * The different transx values in the templates tell which one a clip was cloned from. The last
 * test calls Use and reads the sounds the host recorded.
 */
#include "hotel/building/THotelItem.h"

#include "clip/ClipBase.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/TRequest.h"

#include "BuildingWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Templates for Food (all three clips) and Trap (the carried clip only).
const char* const kTemplates = R"(
  <library>
    <clip name="Items">
      <clip name="Food">
        <clip name="Item" transx="1"/><clip name="Request" transx="2"/>
        <clip name="SecondRequest" transx="3"/>
      </clip>
      <clip name="Trap"><clip name="Item"/></clip>
    </clip>
  </library>
)";

class ItemTest : public testing::Test {
 protected:
  // Returns the game without storing it in world.game, so the test's own pointer is the one to
  // keep while items are made.
  std::shared_ptr<ConfigTest::Game> MakeGame(const std::string& variables) {
    // The templates section goes in front of the root.
    std::string text = ConfigTest::LevelText(variables);
    // The level text must contain a root tag: with no match find returns npos, and insert would
    // throw std::out_of_range.
    text.insert(text.find("<root"), kTemplates);
    return world.world.MakeGame(text);
  }
  BuildingTest::BuildingWorld world;
};

TEST_F(ItemTest, PointsComeFromTheLevelOr100) {
  const auto scored = MakeGame("<struct name=\"RequestPoints\" Food=\"250\"/>\n");
  EXPECT_EQ(THotelItem::Create(ERequestKind::Food, scored, nullptr, nullptr, nullptr)->miPoints,
            250);
  // The struct is there but has no Drink entry, so the default of 100 applies to that kind alone.
  // The second game below has no struct at all.
  EXPECT_EQ(THotelItem::Create(ERequestKind::Drink, scored, nullptr, nullptr, nullptr)->miPoints,
            100);
  const auto plain = MakeGame("");
  EXPECT_EQ(THotelItem::Create(ERequestKind::Food, plain, nullptr, nullptr, nullptr)->miPoints,
            100);
}

TEST_F(ItemTest, ClipsAreClonedPerItemUnlessGiven) {
  const auto game = MakeGame("");
  const auto scene = game->owner->GetScene();
  const auto first = THotelItem::Create(ERequestKind::Food, game, nullptr, nullptr, nullptr);
  const auto second = THotelItem::Create(ERequestKind::Food, game, nullptr, nullptr, nullptr);
  ASSERT_NE(first->mItemClip, nullptr);
  ASSERT_NE(first->mRequestClip, nullptr);
  ASSERT_NE(first->mSecondRequestClip, nullptr);
  EXPECT_EQ(first->mItemClip->GetPosition().x, 1.0f);
  EXPECT_EQ(first->mRequestClip->GetPosition().x, 2.0f);
  EXPECT_EQ(first->mSecondRequestClip->GetPosition().x, 3.0f);
  EXPECT_NE(first->mItemClip, scene->GetClip("_library.Items.Food.Item"));
  // Moving one item's clip must not move the other's: the second stays at 1, so the two items do
  // not share a clone.
  first->mItemClip->SetPosition(50.0f, 0.0f);
  EXPECT_EQ(second->mItemClip->GetPosition().x, 1.0f);

  const auto own = scene->GetClip("_library.Items.Trap.Item")->CloneTree();
  // A clip passed in is used as it is, not cloned, and replaces just that one template; the
  // request clip still comes from Food, at 2.
  const auto given = THotelItem::Create(ERequestKind::Food, game, nullptr, own, nullptr);
  EXPECT_EQ(given->mItemClip, own);
  ASSERT_NE(given->mRequestClip, nullptr);
  EXPECT_EQ(given->mRequestClip->GetPosition().x, 2.0f);
}

TEST_F(ItemTest, KindsOutsideTheTableMakeNoItemAndMissingTemplatesStayEmpty) {
  const auto game = MakeGame("");
  // Kinds outside the range give null, whereas a known kind without templates still gives an item,
  // as Cash does below.
  EXPECT_EQ(THotelItem::Create(25, game, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(THotelItem::Create(-1, game, nullptr, nullptr, nullptr), nullptr);
  // The item holds its source weakly, so this pointer must stay alive for lock to return it.
  const auto source = std::make_shared<TRequest>();
  const auto trap = THotelItem::Create(ERequestKind::Trap, game, source, nullptr, nullptr);
  ASSERT_NE(trap, nullptr);
  EXPECT_EQ(trap->msName, "Trap");
  EXPECT_EQ(trap->miCategory, ERequestCategory::None);
  EXPECT_NE(trap->mItemClip, nullptr);
  EXPECT_EQ(trap->mRequestClip, nullptr);
  EXPECT_EQ(trap->mSecondRequestClip, nullptr);
  EXPECT_EQ(trap->mSource.lock(), source);
  const auto cash = THotelItem::Create(ERequestKind::Cash, game, nullptr, nullptr, nullptr);
  EXPECT_EQ(cash->miCategory, ERequestCategory::Service);
  EXPECT_EQ(cash->mItemClip, nullptr);
}

TEST_F(ItemTest, UsePlaysTheLaundrySoundForLaundryAndTheDoneSoundOtherwise) {
  auto game = MakeGame("");
  // The list belongs to the host, not to the game, so this reference is still good after the game
  // is released below.
  auto& sounds = world.world.host->sounds;
  // The two laundry kinds share one sound, which is why it appears twice in the expected list.
  THotelItem::Create(ERequestKind::LaundrySpecial, game, nullptr, nullptr, nullptr)->Use();
  THotelItem::Create(ERequestKind::Laundry, game, nullptr, nullptr, nullptr)->Use();
  THotelItem::Create(ERequestKind::Food, game, nullptr, nullptr, nullptr)->Use();
  EXPECT_EQ(sounds, (std::vector<std::string>{"SOUND_GM_ACTION_LAUNDRY", "SOUND_GM_ACTION_LAUNDRY",
                                              "SOUND_GM_REQUEST_DONE"}));
  // The item is made while the game exists and used after the test has released it. Use must then
  // return without a sound, leaving the count at 3.
  const auto orphan = THotelItem::Create(ERequestKind::Food, game, nullptr, nullptr, nullptr);
  game.reset();
  world.game.reset();
  orphan->Use();
  EXPECT_EQ(sounds.size(), 3u);
}

}  // namespace
