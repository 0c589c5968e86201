// The game's start-up with its own screens and a stored player holding 500
// stars (who has turned the tutorials down), opened on the boarding house as after a stage of a new
// game, for purchases made under X. Prints "running" once a frame has run; "menu <id name>" when
// the boarding house or the hotel screen is first updated at the top; from the boarding house
// "stars <n>" whenever the stars change, "state <n>" on each change of the hub's state, "button
// <name> <x> <y>" with the window point of the middle of each of the buttons ItemPianoButton,
// ItemPianoKind00Button and PlayButton whenever it comes into view, "piano level <n>" when the
// piano's bought level changes, and "visitors on stage <n>" whenever that count changes.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/application/TApplication.h"
#include "app/core/System.h"
#include "app/window/WinMainLoop.h"
#include "boardinghouse/TBoardingHouseImpl.h"
#include "boardinghouse/TBoardingHouseVisitor.h"
#include "clip/ClipBase.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"
#include "main/RegisterModules.h"
#include "main/RunWithMainLoop.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TGameSession.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "screens/ScreenAccess.h"
#include "screens/game/TBoardingHouseGame.h"
#include "screens/game/THotelGame.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class ReportingBoardingHouse : public TBoardingHouseGame {
 public:
  void UpdateF(float seconds) override {
    TBoardingHouseGame::UpdateF(seconds);
    if (!mReported) {
      mReported = true;
      Say("running");
      Say("menu ID_BOARDING_HOUSE_GAME");
    }
    const auto hub = std::dynamic_pointer_cast<TBoardingHouseImpl>(mBoardingHouse);
    if (!hub) return;
    Report("stars", hub->GetSpecialPoints(), mStars);
    Report("state", hub->GetState(), mState);
    int onStage = 0;
    for (const auto& visitor : hub->GetVisitors()) onStage += visitor->IsOffstage() ? 0 : 1;
    Report("visitors on stage", onStage, mOnStage);
    if (const auto tree = hub->GetConfig()) {
      const auto piano = tree->mUpgradeConfigs.find("ItemPiano");
      if (piano != tree->mUpgradeConfigs.end())
        Report("piano level", piano->second->GetLevel(), mPianoLevel);
    }
    for (const char* name : {"ItemPianoButton", "ItemPianoKind00Button", "PlayButton"})
      ReportButton(name);
  }

 private:
  void Report(const char* what, const int value, int& last) {
    if (value == last) return;
    last = value;
    Say(std::string(what) + " " + std::to_string(value));
  }
  void ReportButton(const std::string& name) {
    const auto button = FindButton(name);
    const bool shown =
        button && button->mWidget && button->IsVisible() && button->mWidget->mVisible;
    bool& was = mShown[name];
    if (shown == was) return;
    was = shown;
    if (!shown) return;
    const TButtonEx& widget = *button->mWidget;
    Say("button " + name + " " + std::to_string(static_cast<int>(widget.mX) + widget.mWidth / 2) +
        " " + std::to_string(static_cast<int>(widget.mY) + widget.mHeight / 2));
  }

  bool mReported = false;
  int mStars = -1;
  int mState = -1;
  int mPianoLevel = -2;
  int mOnStage = -1;
  std::map<std::string, bool> mShown;
};

class ReportingHotel : public THotelGame {
  void UpdateF(float seconds) override {
    THotelGame::UpdateF(seconds);
    if (mReported) return;
    mReported = true;
    Say("menu ID_HOTEL_GAME");
  }
  bool mReported = false;
};

class BoardingHouseMainLoop : public Kit::WinMainLoop {
 public:
  void Init() override {
    Kit::RegisterModules();
    SetMenuCreator(EMenuId::ID_BOARDING_HOUSE_GAME,
                   &ScreenAccess::MakeScreen<ReportingBoardingHouse>);
    SetMenuCreator(EMenuId::ID_HOTEL_GAME, &ScreenAccess::MakeScreen<ReportingHotel>);
    Kit::WinMainLoop::Init();
    const auto app = std::dynamic_pointer_cast<TApplication>(Kit::System::GetApplication());
    if (!app || !app->GetMenuManager() || !app->GetProfileManager()) return;
    const auto profiles = app->GetProfileManager();
    if (!profiles->GetCurrentProfile()) {
      profiles->CreateProfile(L"Ada");
      profiles->SelectProfile(L"Ada");
    }
    if (const auto profile = GetGameProfile(profiles->GetCurrentProfile())) {
      profile->SetDifficultySelected(true);
      profile->SetSpecialPointCount(20);
      // The player has turned the tutorials down.
      profile->SetAllTutorialsFlags(true, true);
    }
    // As after the first stage of a new game: the next one follows.
    app->GetSession().BeginNewGame();
    app->GetSession().SelectLevel(0);
    app->GetSession().SelectStage(1);
    app->GetMenuManager()->SwitchTo(EMenuId::ID_BOARDING_HOUSE_GAME, {});
  }
};

}  // namespace

int main(int argc, char** argv) {
  return KitTest::RunWithMainLoop<BoardingHouseMainLoop>(argc, argv);
}
