// The boarding house set up from its screen file, as the boarding-house
// screen sets it up, with a player who has stars to spend: then every
// button the screen shows is clicked, round after round, with frames
// between, so that items are opened, levels bought, pages turned and the
// purchases reset. Whatever the file holds, nothing may read outside what
// it made, and the stars never go below 0.
#include "FuzzInput.h"

#include "animation/elements/AnimationSceneElements.h"
#include "app/core/AppDataFolder.h"
#include "boardinghouse/TBoardingHouse.h"
#include "clip/Scene.h"
#include "hotel/core/config/ConfigText.h"
#include "menu/TButton.h"
#include "menu/TMenuManager.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "screens/game/TBoardingHouseGame.h"
#include "support/SeededResources.h"
#include "support/ShiftAppHost.h"
#include "support/TestRegistry.h"

#include <deque>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int kStars = 500;
constexpr int kRounds = 6;
constexpr int kClicksPerRound = 64;
constexpr float kFrame = 0.1f;

std::string gInputPath;

// The boarding-house screen over the fuzzer's file instead of the game's.
class FuzzBoardingHouseGame : public TBoardingHouseGame {
 public:
  void Load() override {
    TGameBase::Load();
    mScene->LoadSceneFile(gInputPath);
    CreateButtons();
    mBoardingHouse = TBoardingHouse::Create(GetBoardingHouseGameSelf());
  }
};

// The pictures the seeds name, so that their buttons are made.
std::shared_ptr<KitTest::SeededResourceManager> MakeResources() {
  auto resources = std::make_shared<KitTest::SeededResourceManager>();
  for (const char* id :
       {"IMAGE_BUTTON", "IMAGE_BH_ICON_LOCK", "IMAGE_BH_ICON_ZEBRA", "IMAGE_BH_ICON_ZEBRA_DISABLED",
        "IMAGE_BH_ICON_APPLE", "IMAGE_BH_ICON_APPLE_DISABLED", "IMAGE_BH_ICON_PIANO",
        "IMAGE_BH_ICON_PIANO_DISABLED"})
    resources->AddImage(id, 64.0f, 48.0f);
  resources->AddFont("FONT_DEFAULT", std::make_shared<KitTest::FixedMetricsFont>(8.0f, 16.0f));
  return resources;
}

KitTest::TestRegistry* gRegistry = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Kit::RegisterAnimationSceneElements();
  Kit::Scene::SetLoadErrorRecorder(nullptr);
  SetConfigMessageSink([](const std::string&) {});
  gRegistry = new KitTest::TestRegistry();
  gRegistry->SetResourceManager(MakeResources());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = KitFuzz::InputFolder() + "/appdata";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
  Kit::SetAppDataFolder(std::filesystem::path(folder + "/").wstring());
  gInputPath = KitFuzz::WriteInput(data, size, "BoardingHouse.xml");

  const auto store = std::make_shared<Kit::ProfileManager>(1);
  gRegistry->SetProfileManager(store);
  store->CreateGlobalConfiguration();
  const auto host = std::make_shared<KitTest::ShiftAppHost>();
  host->profiles = TProfileManager::Create(host, &TGameProfile::Create);
  host->profiles->CreateProfile(L"Ada");
  host->profiles->SelectProfile(L"Ada");
  const std::shared_ptr<TGameProfile> profile = GetGameProfile(host->profiles->GetCurrentProfile());
  if (profile) {
    profile->SetSpecialPointCount(kStars);
    profile->SetAllTutorialsFlags(true, true);
  }
  host->manager = TMenuManager::Create(host, -1);
  {
    const auto screen = std::make_shared<FuzzBoardingHouseGame>();
    screen->Init(screen, host, "", {});
    screen->Load();
    for (int round = 0; round < kRounds; ++round) {
      // A button a click brings (an item's level tabs) is clicked next, the
      // newest first, as a player goes on with what has just opened; the
      // rest in the order the screen made them, last first.
      std::set<std::string> seen;
      std::deque<std::string> next;
      for (const TMenuBase::ButtonPtr& button : screen->GetButtons()) {
        seen.insert(button->mName);
        next.push_front(button->mName);
      }
      for (int clicks = 0; !next.empty() && clicks < kClicksPerRound; ++clicks) {
        const TMenuBase::ButtonPtr button = screen->FindButton(next.front());
        next.pop_front();
        if (!button) continue;
        screen->OnButtonClick(button);
        screen->UpdateF(kFrame);
        for (const TMenuBase::ButtonPtr& made : screen->GetButtons()) {
          if (seen.insert(made->mName).second) next.push_front(made->mName);
        }
      }
      screen->UpdateF(kFrame);
    }
    if (profile && profile->GetSpecialPointCount() < 0) __builtin_trap();
    screen->RemovedFromManager(nullptr);
  }
  host->manager.reset();
  host->profiles.reset();
  gRegistry->SetProfileManager(nullptr);
  Kit::ResetGlobalProfileState();
  return 0;
}
