/*
 * Checks the player character against a small level that the fixture writes to a file and loads,
 * so that speed, chests, items and walks run on real clips, nodes and config text. The scene holds
 * two inventory chests, a tray item to clone and a short row of nodes. A test usually sets an
 * upgrade level if it needs one, builds a player standing on P0, then drives it with item calls,
 * MoveTo and Update. Results are read from the player, from the visibility and children of the
 * clips, and from the sounds the screen has kept. Sounds pile up in one list, so tests that
 * compare it more than once clear it in between.
 */
#include "hotel/characters/THotelPlayer.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TItemChest.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/TRuleConfigs.h"

#include "clip/Clip.h"
#include "support/ShiftAppHost.h"

#include "../core/config/ConfigTestGame.h"
#include "CharacterWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using CharacterTest::Node;
using CharacterTest::Where;

// The game screen keeps the sounds it is asked to play.
using SoundScreen = KitTest::RecordingGameScreen;

// A hotel with the player's stop request.
class PlayerGame : public ConfigTest::Game {
 public:
  bool IsStopRequested() const override { return stop; }
  void SetStopRequested(bool raised) override { stop = raised; }
  // Public so that a test can raise the request directly and then watch for the update that lowers
  // it through SetStopRequested.
  bool stop = false;
};

// Two chests: "Small" holds two items (its Move pose has the same slots),
// "Big" three. A carried item shows as a clone named "Item" in its slot of
// every pose.
const char* const kPlayer = R"(
  <clip name="Characters">
    <clip name="Player">
      <clip name="AnimIdleRight"/><clip name="AnimIdleLeft"/><clip name="AnimWalkRight"/>
      <clip name="Inventory">
        <clip name="Small">
          <clip name="IdleRight"><clip name="Slots"><clip name="Slot00"/><clip name="Slot01"/></clip></clip>
          <clip name="MoveRight"><clip name="Slots"><clip name="Slot00"/><clip name="Slot01"/></clip></clip>
        </clip>
        <clip name="Big">
          <clip name="Idle"><clip name="Slots"><clip name="Slot00"/><clip name="Slot01"/><clip name="Slot02"/></clip></clip>
        </clip>
      </clip>
    </clip>
  </clip>
  <clip name="Tray"><clip name="Bun"/></clip>)";

// The tests rely on these numbers: speed 300 with the first upgrade value 1.5 gives 450. The chest
// list has four entries, so level 3 is the last one, although the scene has only two chests.
const char* const kConfigs =
    "    <struct name=\"CharacterPlayerCfg\" Speed=\"300\" "
    "Upgrades=\"10,(value=1.5),20,(value=2)\"/>\n"
    "    <struct name=\"ItemChestCfg\" "
    "GlobalUpgrades=\"-1,(value=2),10,(value=3),20,(value=4),30,(value=5)\"/>\n";

// P0, P1 and P2 lie 100 apart on one line. At the base speed of 300 an update of 0.1 covers 30, so
// one leg takes four updates (30, 60, 90, then the rest). "Left" has no links to the others.
std::string Graph() {
  return "<graph name=\"Lobby\">" + Node("P0", "StartDef", 100, 500, {"P1"}) +
         Node("P1", "", 200, 500, {"P0", "P2"}) + Node("P2", "", 300, 500, {"P1"}) +
         Node("Left", "", 0, 500, {}) + "</graph>";
}

class PlayerTest : public testing::Test {
 protected:
  // The order matters: the level file is written before the screen loads it, and the game gets its
  // owner before the config is created from it. A failed ASSERT here keeps the test body from
  // running.
  void SetUp() override {
    const std::string path = world.appData.File("player.xml");
    KitTest::WriteFileBytes(path, ConfigTest::LevelText(kConfigs, kPlayer + Graph()));
    screen = std::make_shared<SoundScreen>();
    screen->Init(screen, world.host, "", {});
    ASSERT_TRUE(screen->GetScene()->LoadSceneFile(path));
    game = std::make_shared<PlayerGame>();
    game->owner = screen;
    game->config = THotelConfig::Create(game);
    ASSERT_NE(game->config, nullptr);
  }
  // Set the chest level before calling this if the test depends on which chest shows, because
  // building the player fixes that. A failed Create comes back as null without being placed, for
  // the caller to check.
  std::shared_ptr<THotelPlayer> MakePlayer() {
    auto player = THotelPlayer::Create(game, Clip("Characters.Player"));
    if (player) player->PlaceAtNode(NodeNamed("P0"));
    return player;
  }
  Kit::ClipBase::Ptr Clip(const std::string& path) const {
    return screen->GetScene()->GetClip("_root." + path);
  }
  TCharacter::NodePtr NodeNamed(const std::string& name) const {
    return screen->GetScene()->mGraphs.front().FindNode(name);
  }
  // The names leave out the affixes of the config text: "Player" finds CharacterPlayerCfg and
  // "Chest" finds ItemChestCfg. The flag picks the lookup, since items and characters are found by
  // separate calls.
  std::shared_ptr<TUpgradeConfig> Upgrades(const char* name, bool item) const {
    if (item) return game->config->FindItemConfig(name);
    return game->config->FindCharacterConfig(name);
  }
  // The clip is what a slot clones to show the item. Without one, the item still takes a slot and
  // counts by its kind.
  std::shared_ptr<THotelItem> Item(std::int32_t kind, Kit::ClipBase::Ptr clip = nullptr) const {
    return THotelItem::Create(kind, game, nullptr, clip, nullptr);
  }

  // Members are destroyed in reverse order, so the game and the screen go before the world whose
  // host the screen was given.
  ConfigTest::World world;
  std::shared_ptr<SoundScreen> screen;
  std::shared_ptr<PlayerGame> game;
};

TEST_F(PlayerTest, TheSpeedIsTheConfiguredSpeedTimesTheUpgradeValue) {
  const auto player = MakePlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_FLOAT_EQ(player->GetSpeed(), 300.0f) << "no level bought";
  // Level 0 is the first bought level, not the state of having none: 300 * 1.5 = 450. The player
  // already exists here, so the speed must follow the config's present level rather than a copy
  // taken at creation.
  Upgrades("Player", false)->SetLevel(0);
  EXPECT_FLOAT_EQ(player->GetSpeed(), 450.0f);
  EXPECT_EQ(player->GetElevatorPriority(), 5);
  EXPECT_EQ(player->GetAction(), ECharacterAction::Idle);
  EXPECT_EQ(player->miScore, 0);
}

// Which chest shows is fixed when the chests are built; the items go to the
// chest of the level current when they are added.
TEST_F(PlayerTest, TheChestOfTheUpgradeLevelShowsAndTakesTheItems) {
  Upgrades("Chest", true)->SetLevel(3);
  const auto player = MakePlayer();
  ASSERT_EQ(player->GetChests().size(), 2u);
  EXPECT_FALSE(Clip("Characters.Player.Inventory.Small")->IsVisible());
  EXPECT_TRUE(Clip("Characters.Player.Inventory.Big")->IsVisible());
  EXPECT_EQ(player->GetChest(), player->GetChests()[1]) << "level 3 is clamped to the last chest";
  EXPECT_EQ(player->GetChests()[1]->GetSlotCount(), 3);
  EXPECT_EQ(player->GetChests()[1]->GetState(), EChestState::Idle);

  // Lowering the level after the chests are built separates the two rules: Food lands in the first
  // chest while the second stays on screen.
  Upgrades("Chest", true)->SetLevel(0);
  EXPECT_TRUE(player->AddItemOfKind(ERequestKind::Food));
  EXPECT_TRUE(player->GetChests()[0]->HasKind(ERequestKind::Food));
  EXPECT_FALSE(player->GetChests()[1]->HasKind(ERequestKind::Food));
  EXPECT_TRUE(Clip("Characters.Player.Inventory.Big")->IsVisible()) << "the shown chest stays";
}

// With no chest level bought, the two-slot chest is used. Bun takes slot 0 and tea slot 1, so pie
// is refused until bun is removed; pie then gets slot 0, and a second drink follows it there once
// Food is removed.
TEST_F(PlayerTest, TheTrayTakesItemsUntilFullAndShowsThemInEveryPose) {
  const auto player = MakePlayer();
  const auto bun = Item(ERequestKind::Food, Clip("Tray.Bun"));
  const auto tea = Item(ERequestKind::Drink);
  const auto pie = Item(ERequestKind::Food);
  ASSERT_TRUE(bun && tea && pie);
  EXPECT_TRUE(player->AddItem(bun));
  EXPECT_TRUE(player->AddItem(tea));
  EXPECT_FALSE(player->HasFreeSlot());
  EXPECT_FALSE(player->AddItem(pie)) << "two slots";
  EXPECT_FALSE(player->HasItem(pie));
  EXPECT_TRUE(player->HasItem(bun));
  EXPECT_EQ(player->CountKind(ERequestKind::Food), 1);
  EXPECT_TRUE(player->CarriesServiceItem());
  for (const char* pose : {"IdleRight", "MoveRight"}) {
    const auto slot =
        Clip(std::string("Characters.Player.Inventory.Small.") + pose + ".Slots.Slot00");
    ASSERT_NE(slot->FindChild("Item"), nullptr) << pose;
    // The source clip must stay in the tray, so the slot has to hold a different object from the
    // one passed to the item.
    EXPECT_NE(slot->FindChild("Item"), Clip("Tray.Bun")) << "a clone";
  }

  player->RemoveItem(bun);
  EXPECT_EQ(Clip("Characters.Player.Inventory.Small.IdleRight.Slots.Slot00.Item"), nullptr);
  EXPECT_TRUE(player->AddItem(pie));
  EXPECT_EQ(player->GetChest()->GetSlots()[0]->mItem, pie) << "the freed slot first";
  player->RemoveKind(ERequestKind::Food);
  EXPECT_FALSE(player->HasKind(ERequestKind::Food));
  EXPECT_TRUE(player->AddItemOfKind(ERequestKind::Drink));
  EXPECT_EQ(player->CountKind(ERequestKind::Drink), 2);
  player->RemoveAllOfKind(ERequestKind::Drink);
  EXPECT_EQ(player->CountKind(ERequestKind::Drink), 0);
  // The chest is empty by now, so these two refusals come from the arguments and not from a lack
  // of room.
  EXPECT_FALSE(player->AddItem(nullptr));
  EXPECT_FALSE(player->AddItemOfKind(25)) << "no such kind";
}

TEST_F(PlayerTest, PickingUpTheCatPlaysItsSoundBeforeTheDefaultOne) {
  const auto player = MakePlayer();
  EXPECT_TRUE(player->PickUpKind(ERequestKind::Cat));
  EXPECT_EQ(screen->played,
            (std::vector<std::string>{"SOUND_GM_PICKUP_CAT", "SOUND_GM_PICKUP_DEFAULT"}));
  screen->played.clear();
  EXPECT_TRUE(player->PickUpItem(Item(ERequestKind::Book)));
  EXPECT_EQ(screen->played, (std::vector<std::string>{"SOUND_GM_PICKUP_DEFAULT"}));
  screen->played.clear();
  // Cat and Book have filled both slots, so this pick-up fails, yet the default sound is still
  // played.
  EXPECT_FALSE(player->PickUpKind(ERequestKind::Food)) << "full";
  EXPECT_EQ(screen->played, (std::vector<std::string>{"SOUND_GM_PICKUP_DEFAULT"}));
}

// Trash drops what is carried to serve, except the luggage; laundry and
// cash stay too.
TEST_F(PlayerTest, TrashKeepsLuggageLaundryAndCash) {
  Upgrades("Chest", true)->SetLevel(1);
  struct Case {
    std::int32_t kind;
    bool kept;
  };
  const Case cases[] = {
      {ERequestKind::Luggage, true},  {ERequestKind::Food, false},  {ERequestKind::Drink, false},
      {ERequestKind::Potion, false},  {ERequestKind::Book, false},  {ERequestKind::Gift, false},
      {ERequestKind::Perfume, false}, {ERequestKind::Charm, false}, {ERequestKind::Cat, false},
      {ERequestKind::Laundry, true},  {ERequestKind::Cash, true}};
  for (const Case& c : cases) {
    // A new player for each case starts with empty slots; otherwise kept items such as Luggage
    // would use up the room.
    const auto player = MakePlayer();
    // Carried in every case as a control: whatever happens to the item under test, this one must
    // survive the same Trash call.
    const auto luggage = Item(ERequestKind::Luggage);
    const auto item = Item(c.kind);
    ASSERT_TRUE(player->AddItem(luggage));
    ASSERT_TRUE(player->AddItem(item));
    // The screen outlives the player of one case, so the previous case's trash sound would still
    // be listed. The sound is expected even where nothing is dropped, as with Cash.
    screen->played.clear();
    player->Trash();
    EXPECT_EQ(player->HasItem(item), c.kept) << c.kind;
    EXPECT_TRUE(player->HasItem(luggage));
    EXPECT_EQ(screen->played, (std::vector<std::string>{"SOUND_GM_ACTION_TRASH"}));
  }
}

TEST_F(PlayerTest, TheChestsFollowTheWalkAndTheFacing) {
  const auto player = MakePlayer();
  const auto chest = player->GetChest();
  player->MoveTo(NodeNamed("P1"), {});
  player->Update(0.1f);
  EXPECT_EQ(chest->GetState(), EChestState::Move);
  EXPECT_TRUE(Clip("Characters.Player.Inventory.Small.MoveRight")->IsVisible());
  EXPECT_FALSE(Clip("Characters.Player.Inventory.Small.IdleRight")->IsVisible());
  // P1 is 100 away and the first update covered 30. Three more reach it, and the last two are
  // spare.
  for (int i = 0; i < 5; ++i) player->Update(0.1f);
  EXPECT_EQ(chest->GetState(), EChestState::Idle);
  // Small has poses for the right only, so facing left hides the idle pose although the chest
  // still takes the new direction.
  player->SetDirection(ECharacterDirection::Left);
  EXPECT_EQ(chest->GetDirection(), ECharacterDirection::Left);
  EXPECT_FALSE(Clip("Characters.Player.Inventory.Small.IdleRight")->IsVisible())
      << "no pose for the left";
  player->SetAction(ECharacterAction::Clean, 0);
  EXPECT_EQ(chest->GetState(), EChestState::None);
}

// Raised while the player walks P0, P1, P2, the request ends the walk at
// P1, Idle and without the arrival; the next update in which the player
// stands lowers it.
TEST_F(PlayerTest, AStopRequestEndsTheWalkAtTheNextNode) {
  const auto player = MakePlayer();
  int arrived = 0;
  player->MoveTo(NodeNamed("P2"), [&arrived] { ++arrived; });
  player->Update(0.1f);
  game->stop = true;
  // The second update brings the player to about x = 160, between two nodes, where the request
  // must neither halt the walk nor be lowered yet.
  player->Update(0.1f);
  EXPECT_TRUE(player->IsMoving());
  EXPECT_TRUE(game->stop) << "lowered only once the player stands";
  player->Update(0.1f);
  // This fourth update would pass 100 in all, so the player has reached P1 at x = 200, and by its
  // end the request is lowered.
  player->Update(0.1f);
  EXPECT_FALSE(player->IsMoving());
  EXPECT_EQ(player->GetCurrentNode(), NodeNamed("P1"));
  EXPECT_FLOAT_EQ(Where(*player).x, 200.0f);
  EXPECT_EQ(player->GetAction(), ECharacterAction::Idle);
  EXPECT_EQ(arrived, 0);
  EXPECT_FALSE(game->stop);
  player->MoveTo(NodeNamed("P2"), [&arrived] { ++arrived; });
  for (int i = 0; i < 6; ++i) player->Update(0.1f);
  EXPECT_EQ(arrived, 1) << "a walk without the request arrives";
}

}  // namespace
