// Every stage of every hotel the level map offers, set up from the level
// files as the build packs them: the shift is made, and everything the
// set-up and the shift look up for the stage is there: its configuration
// and its texts' ids, each guest's configuration, template, luggage and
// item templates, the rooms' configurations, the lift, the buttons' clips,
// the level's play list, the first stage's tutorial and the endless
// stage's health meter. Within a hotel the nights grow longer, busier and
// harder to win.
#include "hotel/core/ShiftFixture.h"

#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "clip/sVar.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/characters/THotelHucksterIntruder.h"
#include "hotel/core/THotelImpl.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TCustomerConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TLevelConfig.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "resources/ResourceManager.h"
#include "support/GameLevelData.h"
#include "support/ImageMemoryBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>

namespace {

const std::string kBuildDir = KIT_GAMEDATA_DIR;
constexpr int kLevels = 5;
constexpr int kEndlessStage = KitTest::kEndlessStage;
// The first stage with the monsters' behaviours and the intruders.
constexpr int kMonsterStage = 5;
// The first stage with a sleepwalker; a Frankenstein comes from the next.
constexpr int kSleepwalkerStage = 6;

std::string TwoDigits(const int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

class GameLevelStagesTest : public ShiftTest::ShiftFixture,
                            public testing::WithParamInterface<std::tuple<int, int>> {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    ASSERT_TRUE(KitTest::MountGamePak(kBuildDir, false, why)) << why;
  }
  void SetUp() override {
    ShiftFixture::SetUp();
    level = std::get<0>(GetParam());
    stage = std::get<1>(GetParam());
    levelName = KitTest::LevelName(level);
    mRegistry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
    mRegistry.SetResourceManager(resources);
    std::string why;
    ASSERT_TRUE(KitTest::LoadLevelResources(*resources, level, false, why)) << why;
    ASSERT_TRUE(KitTest::LoadStage(host->session, *screen->GetScene(), level, stage, why)) << why;
    // The level's buttons, as the hotel screen makes them once loaded.
    screen->CreateButtons();
    Start();
    shift = std::dynamic_pointer_cast<THotelImpl>(hotel);
    ASSERT_NE(shift, nullptr);
  }

  std::shared_ptr<TLevelConfig> StageConfig(const int number) const {
    return std::dynamic_pointer_cast<TLevelConfig>(
        hotel->GetConfig()->FindConfig("Level" + TwoDigits(number)));
  }

  int level = 0;
  int stage = 0;
  std::string levelName;
  std::shared_ptr<Kit::ResourceManager> resources = std::make_shared<Kit::ResourceManager>();
  std::shared_ptr<THotelImpl> shift;
};

TEST_P(GameLevelStagesTest, TheStageIsSetUpWithEverythingItLooksUp) {
  const auto config = hotel->GetConfig();
  const auto stageConfig = config->RequireCurrentLevelConfig();
  ASSERT_NE(stageConfig, nullptr);
  EXPECT_EQ(stageConfig, StageConfig(stage));
  EXPECT_FLOAT_EQ(shift->GetTimeLeft(), stageConfig->mfTime);
  // Their ids are checked with every other text id of the level files.
  EXPECT_FALSE(stageConfig->msBriefingText.empty());
  EXPECT_FALSE(stageConfig->msWinText.empty());
  EXPECT_FALSE(stageConfig->msLoseText.empty());

  // No guest of the list is left out, each comes while the night lasts,
  // and the list keeps the order of their arrivals.
  ASSERT_FALSE(stageConfig->mCustomerNames.empty());
  std::set<std::string> fixtures;
  EXPECT_EQ(shift->GetCustomerSchedule().size(), stageConfig->mCustomerNames.size());
  float previous = 0.0f;
  for (const auto& entry : shift->GetCustomerSchedule()) {
    SCOPED_TRACE(entry->configName);
    EXPECT_GT(entry->spawnTime, previous);
    previous = entry->spawnTime;
    EXPECT_LT(entry->spawnTime, stageConfig->mfTime);
    EXPECT_LT(entry->reception, static_cast<int>(shift->GetReceptions().size()));
    const auto guest = std::dynamic_pointer_cast<THotelCustomerConfig>(
        config->FindCustomerConfig(entry->configName));
    ASSERT_NE(guest, nullptr);
    EXPECT_GT(guest->mfPatience, 0.0f);
    const auto luggage = Clip("_library." + entry->templateName + ".Luggage");
    ASSERT_NE(luggage, nullptr) << entry->templateName;
    // A waiting guest is drawn without it: the store and the tray show the
    // luggage's own copy.
    EXPECT_FALSE(luggage->IsVisible()) << entry->templateName;
    const auto items = luggage->FindChild("Items");
    ASSERT_NE(items, nullptr);
    ASSERT_GT(items->GetChildCount(), 0);
    for (int n = 0; n < items->GetChildCount(); ++n) {
      EXPECT_NE(luggage->FindChild("Icon.Normal.Icon" + TwoDigits(n)), nullptr) << n;
      EXPECT_NE(luggage->FindChild("Icon.Highlight.Icon" + TwoDigits(n)), nullptr) << n;
    }
    ASSERT_FALSE(guest->mRequests.empty());
    EXPECT_EQ(guest->mRequests.back().miKind, ERequestKind::Cash)
        << "a stay ends with the checkout";
    for (const TRequestConfig& request : guest->mRequests) {
      const sRequestKindInfo* kind = FindRequestKindInfo(request.miKind);
      ASSERT_NE(kind, nullptr);
      // A request shows on its room's plate (a sleepwalker's shows in its
      // walk); what is carried shows in the player's tray too.
      if (kind->kind != ERequestKind::Sleepwalk) {
        EXPECT_NE(Clip(std::string("_library.Items.") + kind->name + ".Request"), nullptr)
            << kind->name;
      }
      if ((kind->category & (ERequestCategory::Carry | ERequestCategory::Laundry)) != 0) {
        EXPECT_NE(Clip(std::string("_library.Items.") + kind->name + ".Item"), nullptr)
            << kind->name;
      }
      // What the player brings comes from the fixture of the kind's name;
      // laundry goes to the laundry. Luggage and cats come from the guest.
      std::string fixture;
      if (kind->category == ERequestCategory::Laundry)
        fixture = "LaundryDef";
      else if (kind->category == ERequestCategory::Carry && kind->kind != ERequestKind::Luggage &&
               kind->kind != ERequestKind::Cat)
        fixture = std::string(kind->name) + "Def";
      if (!fixture.empty()) fixtures.insert(fixture);
    }
  }
  // Each fixture has its clickable area and its node the player walks to;
  // the bin takes what is carried by mistake.
  fixtures.insert("TrashDef");
  for (const std::string& fixture : fixtures) {
    EXPECT_EQ(shift->GetDefinitionButtons().count(std::wstring(fixture.begin(), fixture.end())), 1u)
        << fixture;
    EXPECT_NE(shift->FindDef(fixture), nullptr) << fixture;
  }

  // The building: both rooms with their configurations (a third after
  // the first night, for the busier nights and the phantom's neighbour),
  // the lift with its, both desks and the luggage store's four slots.
  ASSERT_EQ(shift->GetRooms().size(), stage >= 1 ? 3u : 2u);
  for (const auto& [number, room] : shift->GetRooms()) {
    ASSERT_NE(room, nullptr) << number;
    EXPECT_NE(room->GetConfig(), nullptr) << number;
    EXPECT_NE(room->GetRequestArea(), nullptr) << number << ": the plate requests show on";
  }
  EXPECT_NE(hotel->GetElevator(0), nullptr);
  EXPECT_NE(config->FindElevatorConfig(1), nullptr);
  EXPECT_EQ(shift->GetReceptions().size(), 2u);
  EXPECT_EQ(shift->GetLuggageStore()->GetSlots().size(), 4u);
  EXPECT_NE(Clip("_root.EndOfShift"), nullptr);

  // Every button of the level stands on a clip of the level.
  int buttons = 0;
  for (const auto& [name, var] : screen->GetScene()->mVars) {
    if (name.size() < 6 || name.compare(name.size() - 6, 6, "Button") != 0) continue;
    ++buttons;
    std::string clip;
    ASSERT_TRUE(var->GetString("clip", clip, std::string())) << name;
    EXPECT_NE(Clip(clip), nullptr) << name << ": " << clip;
  }
  EXPECT_GE(buttons, 4);

  // The play list the shift selects by the level's name.
  const auto music = Kit::Scene::Create();
  ASSERT_TRUE(music->LoadSceneFile("properties/MusicSetList.xml"));
  const auto playlist = music->mRoot ? music->mRoot->FindChild(levelName) : nullptr;
  ASSERT_NE(playlist, nullptr) << levelName;
  EXPECT_GT(playlist->GetChildCount(), 0);

  // From stage 5 on the monsters: a phantom flashes a neighbour (its
  // special animation, a flasher spot or door before every other room of
  // its floor), the old lady walks the second floor between two off-screen
  // spots, and the huckster comes in at the lobby and lays his snare on a
  // spot whose floor has a trap layer.
  const auto graph = screen->GetScene()->mGraphs.front();
  const auto mask = static_cast<std::uint32_t>(screen->GetScene()->mGroupMask);
  auto nodes = [&](const std::string& id) {
    std::vector<std::shared_ptr<Kit::TGraphNode>> found;
    graph.CollectNodesNamed(found, id, mask);
    return found;
  };
  int phantoms = 0;
  for (const auto& entry : shift->GetCustomerSchedule()) {
    const auto guest = std::dynamic_pointer_cast<THotelCustomerConfig>(
        config->FindCustomerConfig(entry->configName));
    if (!guest || guest->msTag != "Invisible") continue;
    ++phantoms;
    for (const char* facing : {"Right", "Left"})
      EXPECT_NE(Clip("_library." + entry->templateName + ".AnimSpecial" + facing), nullptr);
    for (const auto& [number, room] : shift->GetRooms()) {
      const std::string name = room->GetDefinitionClip()->GetName();
      EXPECT_FALSE(nodes(name + "FlasherDef").empty() && nodes(name + "Def").empty()) << name;
    }
  }
  EXPECT_EQ(phantoms > 0, level == 0 && stage >= kMonsterStage);
  // A guest asking to be combed shows its tangles and then the combing.
  for (const auto& entry : shift->GetCustomerSchedule()) {
    const auto guest = std::dynamic_pointer_cast<THotelCustomerConfig>(
        config->FindCustomerConfig(entry->configName));
    for (const TRequestConfig& request : guest ? guest->mRequests : std::vector<TRequestConfig>{}) {
      if (request.miKind != ERequestKind::Yeti) continue;
      for (const char* look : {".AnimSpecial", ".AnimSpecialEnd"})
        EXPECT_NE(Clip("_library." + entry->templateName + look), nullptr) << look;
    }
  }
  // From stage 6 on a sleepwalker: awake and asleep in each of its
  // standing and walking animations, its start when woken, and on every
  // floor of rooms (the player chooses its room) two spots to wander
  // between. From stage 7 on a Frankenstein: its arms stretched out across
  // the corridor, at a door the guests bound for another room pass.
  int sleepwalkers = 0, frankensteins = 0;
  for (const auto& entry : shift->GetCustomerSchedule()) {
    SCOPED_TRACE(entry->configName);
    const auto guest = std::dynamic_pointer_cast<THotelCustomerConfig>(
        config->FindCustomerConfig(entry->configName));
    ASSERT_NE(guest, nullptr);
    const std::string kind = "_library." + entry->templateName;
    const bool sleepwalks = std::any_of(
        guest->mRequests.begin(), guest->mRequests.end(),
        [](const TRequestConfig& request) { return request.miKind == ERequestKind::Sleepwalk; });
    if (sleepwalks) {
      ++sleepwalkers;
      for (const char* facing : {"Right", "Left"}) {
        for (const char* animation : {".AnimIdle", ".AnimWalk"})
          for (const char* look : {".Normal", ".Irritated", ".Angry", ".Sleepwalk"})
            EXPECT_NE(Clip(kind + animation + facing + look), nullptr)
                << animation << facing << look;
        EXPECT_NE(Clip(kind + ".AnimSpecial" + facing), nullptr) << facing;
      }
      for (const auto& [number, room] : shift->GetRooms()) {
        const std::string floor = "Floor" + TwoDigits(room->GetFloorNumber()) + "Sleepwalk";
        int spots = 0;
        for (const auto& node : graph.GetNodes())
          spots += node->mName.rfind(floor, 0) == 0 && (node->mGroups & mask) != 0;
        EXPECT_GE(spots, 2) << floor;
      }
    }
    if (guest->msTag == "Frankenstein") {
      ++frankensteins;
      EXPECT_NE(Clip(kind + ".AnimSpecial"), nullptr);
      std::vector<std::shared_ptr<Kit::TGraphNode>> way;
      graph.FindPath(way, graph.FindNode("Floor01Lift"), shift->FindDef("Room02Def"), mask);
      EXPECT_NE(std::find(way.begin(), way.end(), shift->FindDef("Room03Def")), way.end())
          << "the way to room 2 passes room 3's door";
    }
  }
  EXPECT_EQ(sleepwalkers > 0, level == 0 && stage >= kSleepwalkerStage);
  EXPECT_EQ(frankensteins > 0, level == 0 && stage >= kSleepwalkerStage + 1);
  int grannies = 0, hucksters = 0;
  for (const auto& intruder : shift->GetIntruders()) {
    const std::string name = intruder->GetClip()->GetName();
    SCOPED_TRACE(name);
    if (const auto granny = std::dynamic_pointer_cast<THotelGrannyIntruder>(intruder)) {
      ++grannies;
      const auto own = std::dynamic_pointer_cast<THotelGrannyIntruderConfig>(granny->GetConfig());
      ASSERT_NE(own, nullptr);
      const std::string floor = "Floor" + TwoDigits(own->miFloor);
      int spots = 0;
      for (const auto& node : nodes("Offscreen")) spots += node->mName.rfind(floor, 0) == 0;
      EXPECT_EQ(spots, 2);
      for (const char* facing : {"Right", "Left"})
        EXPECT_NE(intruder->GetClip()->FindChild(std::string("AnimHit") + facing), nullptr);
    }
    if (std::dynamic_pointer_cast<THotelHucksterIntruder>(intruder)) {
      ++hucksters;
      const auto own = std::dynamic_pointer_cast<THotelIntruderConfig>(intruder->GetConfig());
      ASSERT_NE(own, nullptr);
      for (const char* look : {".Start", ".Run", ".Stop"})
        EXPECT_NE(Clip("_library." + own->msTrap + look), nullptr) << look;
      int entrances = 0;
      for (const auto& node : nodes("Entrance")) entrances += node->mName.rfind("Floor00", 0) == 0;
      EXPECT_GT(entrances, 0);
      ASSERT_FALSE(nodes("Trap").empty());
      for (const auto& node : nodes("Trap"))
        EXPECT_NE(Clip("_root." + node->mName.substr(0, 7) + "Trap"), nullptr) << node->mName;
    }
  }
  EXPECT_EQ(grannies, stage >= kMonsterStage ? 1 : 0);
  EXPECT_EQ(hucksters, stage >= kMonsterStage ? 1 : 0);

  // The first hotel's first night teaches the game; no other night does,
  // and none shows the tutorial's Next and Skip buttons before a step does.
  EXPECT_EQ(hotel->GetTutorial() != nullptr, level == 0 && stage == 0);
  for (const char* name : {"TutorialNextButton", "TutorialSkipButton"}) {
    const auto button = screen->FindButton(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->IsVisible()) << name;
  }
  EXPECT_EQ(shift->GetHealth() != nullptr, stage == kEndlessStage);
}

// "The shift is over!" shows while the last guests are still served: it
// stands where nothing is played, clear of every clickable area, every
// plate and the places the guests and their luggage stand on.
TEST_P(GameLevelStagesTest, TheEndOfShiftBannerHidesNoPlay) {
  const auto banner = Clip("_root.EndOfShift");
  ASSERT_NE(banner, nullptr);
  // The banner's picture, as the level art draws it, stands on its centre.
  constexpr float kHalfWidth = 460.0f / 2.0f, kHalfHeight = 96.0f / 2.0f;
  const Kit::KitVector2 at = banner->GetWorldPosition();
  const auto inside = [&](const float x, const float y) {
    return std::abs(x - at.x) <= kHalfWidth && std::abs(y - at.y) <= kHalfHeight;
  };
  for (const auto& [name, button] : shift->GetDefinitionButtons()) {
    ASSERT_NE(button->mWidget, nullptr);
    for (float y = at.y - kHalfHeight; y <= at.y + kHalfHeight; y += 8.0f)
      for (float x = at.x - kHalfWidth; x <= at.x + kHalfWidth; x += 8.0f)
        ASSERT_FALSE(button->mWidget->Contains(static_cast<int>(x), static_cast<int>(y)))
            << std::string(name.begin(), name.end()) << " under the banner at " << x << ", " << y;
  }
  for (const auto& [number, room] : shift->GetRooms()) {
    const Kit::KitVector2 plate = room->GetRequestArea()->GetWorldPosition();
    EXPECT_FALSE(inside(plate.x, plate.y)) << "room " << number << "'s plate";
  }
  for (const auto& desk : shift->GetReceptions())
    for (const auto& place : desk->GetSlots())
      EXPECT_FALSE(inside(place->mNode->mX, place->mNode->mY)) << "a desk place";
  for (const auto& place : shift->GetLuggageStore()->GetSlots())
    EXPECT_FALSE(inside(place->mNode->mX, place->mNode->mY)) << "a luggage place";
}

TEST_P(GameLevelStagesTest, EachNightIsLongerBusierAndHarderToWinThanTheOneBefore) {
  const auto now = StageConfig(stage);
  ASSERT_NE(now, nullptr);
  if (stage == kEndlessStage) {
    // The endless night has no goal; it ends when the hearts are gone.
    EXPECT_FLOAT_EQ(now->mfGoalPoints, 0.0f);
    return;
  }
  EXPECT_GT(now->mfGoalPoints, 0.0f);
  EXPECT_GT(now->mfExpertPoints, now->mfGoalPoints);
  EXPECT_GE(now->mfHardGoalPoints, now->mfGoalPoints);
  EXPECT_GE(now->mfHardExpertPoints, now->mfExpertPoints);
  if (stage == 0) return;
  const auto before = StageConfig(stage - 1);
  ASSERT_NE(before, nullptr);
  EXPECT_GE(now->mfTime, before->mfTime);
  EXPECT_GT(now->mfGoalPoints, before->mfGoalPoints);
  EXPECT_GE(now->mCustomerNames.size(), before->mCustomerNames.size());
}

INSTANTIATE_TEST_SUITE_P(EveryStageOfEveryLevel, GameLevelStagesTest,
                         testing::Combine(testing::Range(0, kLevels),
                                          testing::Range(0, kEndlessStage + 1)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                           return "Level" + TwoDigits(std::get<0>(info.param)) + "Stage" +
                                  TwoDigits(std::get<1>(info.param));
                         });

}  // namespace
