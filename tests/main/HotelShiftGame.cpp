// The game's start-up with its own screens and a stored player, opened on
// the level map, for a shift played under X. Prints "running" once a frame
// has run; "menu <id name>" when the level map, the cutscene, the hotel
// screen, the in-game menu or the main menu is first updated at the top,
// for the map also "button Stage00Button <x> <y>" with the window point of
// the first stage's token, for the in-game menu also the running shift's
// clock ("menu ID_IN_GAME time <seconds left>"); from the hotel screen
// "hotel state <n>" on each change of the shift's state,
// "hotel time <seconds left>" each time the clock passes a whole second,
// "room <n> guest <clip name>" when a guest is given room n and
// "room <n> empty" when it has gone (and for each room on the first frame),
// "room <n> state <state>" each time the state of room n's guest changes
// (2 in its room, 3 asking at its door), "queue <n>" when the number of
// the player's queued actions changes, followed by "queued <name>" with
// the name of the last one when it grew, "guest <clip name> waits <x> <y>" each time a guest comes
// to a stand at the reception (the window point of its feet), "luggage <clip name> <x> <y>" when a
// guest's luggage can be pressed in the store's rack (a window point over it), "tray <kinds>" when
// what the player carries changes (a request kind's name per item, "empty" for none), "guest <clip
// name> request <kind>" when a guest has another request (its item's kind; "none" once it has none
// running), "cat <clip name> run <node id>" when a cat sets off for a room's node and "cat <clip
// name> rests <node id> <x> <y>" when it stands there, with a window
// point over it, and
// "points <text>" each time the points on the head-up display change,
// "tutorial step <n>" on each change of the tutorial's step, with
// "button TutorialNextButton <x> <y>" when the step shows the Next button;
// from the map also "button PlayButton <x> <y>" and "button BackButton
// <x> <y>", from the main menu "button NewEndlessButton <x> <y>";
// from the briefing "menu ID_BREIFING" and "button StartButton <x> <y>";
// from the results, once filled, "menu ID_SUMMARY", the points they show
// ("results points <text>"), the stars collected ("results stars <text>"),
// whether the goal was won ("results won 0|1")
// and "button MapButton <x> <y>" and "button ContinueButton <x> <y>" (a won
// shift shows only the second); and each time the level map is shown
// again (and when it is first shown, before the token's line), "map points
// <level 0's points> unlocked <highest open stage>".
// With KIT_TEST_TUTORIALS set the stored player wants the tutorials; with
// KIT_TEST_OPEN_STAGES=<n> the first hotel's stages up to n are open. Each
// time the map is shown it also reports "button Stage<nn>Button <x> <y>"
// for each open stage after the first.
// With KIT_TEST_FRESH_START set there is no stored player: the game starts
// as a new player's first run does, with the intro ("menu ID_INTRO",
// "button SkipButton <x> <y>"), the create-profile dialog over the main
// menu ("menu ID_CREATE_PROFILE", "create profile ready" once the name
// field has the keyboard), the difficulty's ("menu
// ID_CHOOSE_DIFFICULTY_DIALOG", "profile <current profile's name>",
// "button NormalButton <x> <y>", "closed ID_CHOOSE_DIFFICULTY_DIALOG" once
// it goes), then the main menu on top ("menu ID_MAIN", "button
// NewGameButton <x> <y>"). Any run reports the tutorial's question ("menu
// ID_SKIP_TUTORIAL_DIALOG", "button NoButton <x> <y>", "closed
// ID_SKIP_TUTORIAL_DIALOG"), the upgrade dialog a shift may start with
// ("menu ID_UPGRADE_DIALOG", "button BackButton <x> <y>", "closed
// ID_UPGRADE_DIALOG", and each time its points or what it offers change
// "upgrade points <n>" with "button <name> <x> <y>" for each upgrade the
// points buy, then "upgrade listed") and the boarding house ("menu ID_BOARDING_HOUSE_GAME",
// "button PlayButton <x> <y>", "boarding house stars <n> piano <level>"
// each time either changes, and "button ItemPianoButton <x> <y>" and
// "button ItemPianoKind00Button <x> <y>" when they come into view). The
// map, and the hotel when play begins, report what the current profile
// holds: "profile points <level 0's points> stars <n> piano <level> shoes
// <level>".
// From the hotel screen, once play has begun, also "area <name> <x> <y>"
// for each clickable area of the building (the rooms' doors and the
// fixtures, the middle of each) and "chest slots <n>", the number of
// things the player's tray holds; "guest <clip name> colour <n>" when a
// guest arrives and "room <n> colour <n>" each time a room's colour
// changes (a guest given a room of its colour pays the colour match);
// "traps <n>" each time the number of laid traps waiting changes, followed
// by "trap <x> <y>" for each (a window point over it); "guest <clip name>
// queue <kind>:<state>..." each time the hotel's queue of that guest's
// requests changes (each request's kind and state: 0 waiting, 1 active,
// 2 expired, 3 cancelled, 4 completed; "empty" for none); and "guest <clip
// name> request none" also once a guest has left the hotel.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/application/TApplication.h"
#include "app/core/System.h"
#include "app/window/WinMainLoop.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/TCustomer.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"
#include "hotel/building/TItemChest.h"
#include "clip/TGraph.h"
#include "hotel/core/THotel.h"
#include "hotel/core/THotelImpl.h"
#include "hotel/core/TTutorial.h"
#include "main/ReportingScreens.h"
#include "main/RunWithMainLoop.h"
#include "main/StoredPlayerStart.h"
#include "menu/IGameHost.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "profile/TGameProfile.h"
#include "profile/TProfile.h"
#include "profile/TProfileManager.h"
#include "main/RegisterModules.h"
#include "screens/ScreenAccess.h"
#include "screens/front/TMenuChooseDifficultyDialog.h"
#include "screens/front/TMenuCreateProfileDialog.h"
#include "screens/front/TMenuCutscene.h"
#include "screens/front/TMenuIntro.h"
#include "screens/front/TMenuMain.h"
#include "screens/front/TMenuSelectLevel.h"
#include "boardinghouse/TBoardingHouseImpl.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"
#include "screens/game/TBoardingHouseGame.h"
#include "screens/game/THotelGame.h"
#include "screens/game/TMenuSkipTutorialDialog.h"
#include "screens/game/TMenuUpgradeDialog.h"
#include "screens/game/TMenuInGame.h"
#include "screens/game/TMenuSummaryDialog.h"
#include "animation/TRenderableString.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The stages of the first hotel the stored player has opened, from
// KIT_TEST_OPEN_STAGES (none beyond the first when it is not set).
int OpenStages() {
  const char* stages = std::getenv("KIT_TEST_OPEN_STAGES");
  return stages ? std::atoi(stages) : 0;
}

// "profile points <level 0's points> stars <stars> piano <level> shoes
// <level>": what the current profile holds of the player's purchases.
void SayProfile(TMenuBase& screen) {
  const auto profile = ScreenAccess::CurrentGameProfile(screen);
  if (!profile) return;
  std::printf("profile points %d stars %d piano %d shoes %d\n", profile->GetLevelPointCount(0),
              profile->GetSpecialPointCount(), TProfile::GetInt("Common.ItemPiano", -1),
              TProfile::GetInt("Level_00.CharacterPlayer", -1));
  std::fflush(stdout);
}

void Say(const char* format, double value = 0.0) {
  std::printf(format, value);
  std::fflush(stdout);
}

class ReportingMap : public Reporting<TMenuSelectLevel> {
 public:
  // The map comes back from the results without being made again: it is
  // enabled once it is on top.
  void SetDisabled(bool disabled) override {
    Reporting<TMenuSelectLevel>::SetDisabled(disabled);
    if (!disabled && IsLoaded()) SayOpenStages();
  }

 private:
  const char* Name() const override { return "ID_SELECT_LEVEL"; }
  void Reported() override {
    SayOpenStages();
    SayButton(*this, "Stage00Button");
    SayButton(*this, "PlayButton");
    SayButton(*this, "BackButton");
  }
  // The points, the highest open stage, and the tokens of the open stages
  // after the first.
  void SayOpenStages() {
    const auto profile = ScreenAccess::CurrentGameProfile(*this);
    int unlocked = -1;
    for (int stage = 0; stage < kStageCount; ++stage) {
      const auto button = FindButton(StageButtonName(stage));
      if (button && button->IsWidgetEnabled()) unlocked = stage;
    }
    std::printf("map points %d unlocked %d\n", profile ? profile->GetLevelPointCount(0) : -1,
                unlocked);
    std::fflush(stdout);
    SayProfile(*this);
    for (int stage = 1; stage <= unlocked; ++stage)
      SayButton(*this, StageButtonName(stage).c_str());
  }
};

class ReportingBriefing : public Reporting<TMenuSummaryDialog> {
  const char* Name() const override { return "ID_BREIFING"; }
  void Reported() override { SayButton(*this, "StartButton"); }
};

// The shift fills the results as soon as they have loaded, before their
// first frame.
class ReportingSummary : public Reporting<TMenuSummaryDialog> {
  const char* Name() const override { return "ID_SUMMARY"; }
  void Reported() override {
    const auto clip = mScene->GetClip("_root.Panel.Stats.Score.Value");
    const auto text =
        clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
    const std::wstring points = text ? text->GetText() : L"?";
    const auto won = mScene->GetClip("_root.Panel.WinButtons");
    const auto starClip = mScene->GetClip("_root.Panel.Stats.StartsCollected.Value");
    const auto starText =
        starClip ? std::dynamic_pointer_cast<Kit::TRenderableString>(starClip->GetContent())
                 : nullptr;
    const std::wstring stars = starText ? starText->GetText() : L"?";
    std::printf("results points %s\nresults stars %s\nresults won %d\n",
                std::string(points.begin(), points.end()).c_str(),
                std::string(stars.begin(), stars.end()).c_str(), won && won->IsVisible() ? 1 : 0);
    std::fflush(stdout);
    SayButton(*this, "MapButton");
    SayButton(*this, "ContinueButton");
  }
};

class ReportingMain : public Reporting<TMenuMain> {
  const char* Name() const override { return "ID_MAIN"; }
  void Reported() override {
    SayButton(*this, "NewGameButton");
    SayButton(*this, "NewEndlessButton");
  }
};

// A new player's first screens.
class ReportingIntro : public Reporting<TMenuIntro> {
  const char* Name() const override { return "ID_INTRO"; }
  void Reported() override { SayButton(*this, "SkipButton"); }
};

class ReportingCreateProfile : public Reporting<TMenuCreateProfileDialog> {
 public:
  void UpdateF(float seconds) override {
    Reporting<TMenuCreateProfileDialog>::UpdateF(seconds);
    // Once the name field has the keyboard, typed keys go to it.
    const auto field = GetEditWidget();
    const auto app = std::dynamic_pointer_cast<TApplication>(Kit::System::GetApplication());
    const auto widgets = app ? app->GetWidgetManager() : nullptr;
    if (mReady || !field || !widgets || widgets->GetFocusWidget() != field.get()) return;
    mReady = true;
    Say("create profile ready\n");
  }

 private:
  const char* Name() const override { return "ID_CREATE_PROFILE"; }
  bool mReady = false;
};

// A dialog also says "closed <id name>" when it goes.
template <class Dialog>
class ReportingDialog : public Reporting<Dialog> {
 public:
  void RemovedFromManager(Kit::WidgetManager* manager) override {
    Reporting<Dialog>::RemovedFromManager(manager);
    std::printf("closed %s\n", this->Name());
    std::fflush(stdout);
  }
};

class ReportingDifficulty : public ReportingDialog<TMenuChooseDifficultyDialog> {
  const char* Name() const override { return "ID_CHOOSE_DIFFICULTY_DIALOG"; }
  void Reported() override {
    const auto profiles = ScreenAccess::Profiles(*this);
    const auto current = profiles ? profiles->GetCurrentProfile() : nullptr;
    std::string name;
    for (const wchar_t c : current ? current->GetName() : std::wstring())
      name.push_back(c < 128 ? static_cast<char>(c) : '?');
    std::printf("profile %s\n", name.c_str());
    std::fflush(stdout);
    SayButton(*this, "NormalButton");
  }
};

class ReportingSkipTutorial : public ReportingDialog<TMenuSkipTutorialDialog> {
  const char* Name() const override { return "ID_SKIP_TUTORIAL_DIALOG"; }
  void Reported() override { SayButton(*this, "NoButton"); }
};

class ReportingUpgrade : public ReportingDialog<TMenuUpgradeDialog> {
 public:
  void UpdateF(float seconds) override {
    ReportingDialog<TMenuUpgradeDialog>::UpdateF(seconds);
    const auto profile = ScreenAccess::CurrentGameProfile(*this);
    const int points = profile ? profile->GetPointCount() : -1;
    std::string items;
    for (const auto& button : GetItems()) items += button->mName + (button->mChecked ? "-" : "+");
    if (points == mPoints && items == mItems) return;
    mPoints = points;
    mItems = items;
    std::printf("upgrade points %d\n", points);
    std::fflush(stdout);
    for (const auto& button : GetItems()) {
      if (!button->mChecked) SayButton(*this, button->mName.c_str());
    }
    std::printf("upgrade listed\n");
    std::fflush(stdout);
  }

 private:
  const char* Name() const override { return "ID_UPGRADE_DIALOG"; }
  void Reported() override { SayButton(*this, "BackButton"); }
  int mPoints = -1;
  std::string mItems;
};

class ReportingBoardingHouse : public Reporting<TBoardingHouseGame> {
 public:
  void UpdateF(float seconds) override {
    Reporting<TBoardingHouseGame>::UpdateF(seconds);
    const auto hub = std::dynamic_pointer_cast<TBoardingHouseImpl>(mBoardingHouse);
    if (!hub) return;
    int level = -2;
    if (const auto tree = hub->GetConfig()) {
      const auto piano = tree->mUpgradeConfigs.find("ItemPiano");
      if (piano != tree->mUpgradeConfigs.end()) level = piano->second->GetLevel();
    }
    const int stars = hub->GetSpecialPoints();
    if (stars != mStars || level != mLevel) {
      mStars = stars;
      mLevel = level;
      std::printf("boarding house stars %d piano %d\n", stars, level);
      std::fflush(stdout);
    }
    for (const char* name : {"ItemPianoButton", "ItemPianoKind00Button"}) {
      const auto button = FindButton(name);
      const bool shown = button && button->mWidget && button->IsVisible();
      bool& was = mShown[name];
      if (shown && !was) SayButton(*this, name);
      was = shown;
    }
  }

 private:
  const char* Name() const override { return "ID_BOARDING_HOUSE_GAME"; }
  void Reported() override { SayButton(*this, "PlayButton"); }
  int mStars = -1;
  int mLevel = -3;
  std::map<std::string, bool> mShown;
};

class ReportingCutscene : public Reporting<TMenuCutscene> {
  const char* Name() const override { return "ID_CUTSCENE"; }
};

class ReportingInGame : public Reporting<TMenuInGame> {
  const char* Name() const override { return "ID_IN_GAME"; }
  void Reported() override {
    const auto* host = dynamic_cast<IGameHost*>(GetApplication().get());
    const auto hotel = std::dynamic_pointer_cast<THotel>(host ? host->GetCurrentGame() : nullptr);
    if (hotel) Say("menu ID_IN_GAME time %.2f\n", hotel->GetTimeLeft());
  }
};

class ReportingHotel : public Reporting<THotelGame> {
 public:
  void UpdateF(float seconds) override {
    Reporting<THotelGame>::UpdateF(seconds);
    if (!mHotel) return;
    const int state = mHotel->GetState();
    if (state != mState) {
      mState = state;
      Say("hotel state %.0f\n", state);
      if (state == EHotelState::Play) SayProfile(*this);
    }
    const int second = static_cast<int>(std::floor(mHotel->GetTimeLeft()));
    if (second != mSecond) {
      mSecond = second;
      Say("hotel time %.2f\n", mHotel->GetTimeLeft());
    }
    ReportTutorial();
    ReportRooms();
    ReportQueue();
    ReportRequests();
    ReportCats();
    ReportPoints();
    ReportReception();
    ReportLuggage();
    ReportTray();
    // What the player sees of the building, once play has begun.
    if (state == EHotelState::Play) mPlaying = true;
    if (!mPlaying) return;
    ReportAreas();
    ReportColours();
    ReportTraps();
    ReportRequestQueues();
  }

 private:
  const char* Name() const override { return "ID_HOTEL_GAME"; }
  void ReportTutorial() {
    const std::shared_ptr<TTutorial> tutorial = mHotel->GetTutorial();
    if (!tutorial || tutorial->GetCurrentStep() == mStep) return;
    mStep = tutorial->GetCurrentStep();
    Say("tutorial step %.0f\n", mStep);
    const auto next = FindButton("TutorialNextButton");
    if (!next || !next->mWidget || !next->IsVisible()) return;
    const TButtonEx& widget = *next->mWidget;
    std::printf("button TutorialNextButton %d %d\n",
                static_cast<int>(widget.mX) + widget.mWidth / 2,
                static_cast<int>(widget.mY) + widget.mHeight / 2);
    std::fflush(stdout);
  }
  void ReportRooms() {
    const auto impl = std::dynamic_pointer_cast<THotelImpl>(mHotel);
    if (!impl) return;
    for (const auto& [number, room] : impl->GetRooms()) {
      const std::shared_ptr<TCustomer> guest = room ? room->GetCustomer() : nullptr;
      Known& known = mOccupants[number];
      if (known.Changed(guest)) {
        known.Set(guest);
        mGuestStates[number] = -1;
        if (guest && guest->GetClip())
          std::printf("room %d guest %s\n", number, guest->GetClip()->GetName().c_str());
        else if (!guest)
          std::printf("room %d empty\n", number);
        std::fflush(stdout);
      }
      const auto staying = std::dynamic_pointer_cast<THotelCustomer>(guest);
      if (!staying || staying->GetState() == mGuestStates[number]) continue;
      mGuestStates[number] = staying->GetState();
      std::printf("room %d state %d\n", number, static_cast<int>(staying->GetState()));
      std::fflush(stdout);
    }
  }
  void ReportQueue() {
    const auto impl = std::dynamic_pointer_cast<THotelImpl>(mHotel);
    const std::shared_ptr<THotelImpl::ActionQueue> queue = impl ? impl->GetActionQueue() : nullptr;
    const int size = queue ? static_cast<int>(queue->size()) : 0;
    if (size == mQueued) return;
    const bool grew = size > mQueued;
    mQueued = size;
    std::printf("queue %d\n", size);
    if (grew) std::printf("queued %s\n", queue->back()->msName.c_str());
    std::fflush(stdout);
  }
  std::map<int, int> mGuestStates;
  void ReportRequests() {
    const auto impl = std::dynamic_pointer_cast<THotelImpl>(mHotel);
    if (!impl) return;
    std::map<std::string, bool> present;
    for (const std::shared_ptr<THotelCustomer>& guest : impl->GetCustomers()) {
      if (!guest || !guest->GetClip()) continue;
      present[guest->GetClip()->GetName()] = true;
      std::shared_ptr<TRequest> request = guest->GetCurrentRequest();
      if (request && request->IsFinished()) request.reset();
      Known& known = mRequests[guest->GetClip()->GetName()];
      if (!known.Changed(request)) continue;
      known.Set(request);
      const sRequestKindInfo* kind =
          request && request->GetItem() ? FindRequestKindInfo(request->GetItem()->miKind) : nullptr;
      std::printf("guest %s request %s\n", guest->GetClip()->GetName().c_str(),
                  request ? (kind ? kind->name : "?") : "none");
      std::fflush(stdout);
    }
    // A guest gone from the hotel has no request any more.
    for (auto& [name, known] : mRequests) {
      if (present.count(name) || !known.Changed(nullptr)) continue;
      known.Set(nullptr);
      std::printf("guest %s request none\n", name.c_str());
      std::fflush(stdout);
    }
  }
  void ReportCats() {
    const auto impl = std::dynamic_pointer_cast<THotelImpl>(mHotel);
    if (!impl) return;
    for (const std::shared_ptr<THotelIntruder>& intruder : impl->GetIntruders()) {
      const auto cat = std::dynamic_pointer_cast<THotelCatIntruder>(intruder);
      if (!cat || !cat->GetClip() || !cat->IsRoaming()) continue;
      const std::string& name = cat->GetClip()->GetName();
      const bool moving = cat->IsMoving();
      const auto known = mCatsMoving.find(name);
      if (known != mCatsMoving.end() && known->second == moving) continue;
      mCatsMoving[name] = moving;
      const auto target = cat->GetTargetNode();
      const auto node = cat->GetCurrentNode();
      const Kit::KitVector2 at = cat->GetClip()->GetWorldPosition();
      if (moving && target)
        std::printf("cat %s run %s\n", name.c_str(), target->mId.c_str());
      else if (!moving && node) {
        // The point reported is the middle of the points that hit the
        // cat's picture (its feet's place when none do).
        long sumX = 0, sumY = 0, hits = 0;
        for (int y = static_cast<int>(at.y) - 60; y < static_cast<int>(at.y) + 10; y += 2)
          for (int x = static_cast<int>(at.x) - 40; x < static_cast<int>(at.x) + 40; x += 2)
            if (cat->HitTest(x, y)) {
              sumX += x;
              sumY += y;
              ++hits;
            }
        std::printf("cat %s rests %s %d %d\n", name.c_str(), node->mId.c_str(),
                    hits ? static_cast<int>(sumX / hits) : static_cast<int>(at.x),
                    hits ? static_cast<int>(sumY / hits) : static_cast<int>(at.y));
      }
      std::fflush(stdout);
    }
  }
  // The points the head-up display shows, as the player reads them.
  void ReportPoints() {
    const std::shared_ptr<Kit::Scene> scene = GetScene();
    const auto clip = scene ? scene->GetClip("_root.HUD.PointCount") : nullptr;
    const auto text =
        clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
    if (!text || text->GetText() == mPoints) return;
    mPoints = text->GetText();
    std::printf("points %ls\n", mPoints.c_str());
    std::fflush(stdout);
  }
  std::wstring mPoints;
  void ReportReception() {
    const auto impl = std::dynamic_pointer_cast<THotelImpl>(mHotel);
    if (!impl) return;
    for (const std::shared_ptr<THotelCustomer>& guest : impl->GetCustomers()) {
      if (!guest || !guest->GetClip()) continue;
      const std::string& name = guest->GetClip()->GetName();
      const bool waits = guest->GetState() == ECustomerState::InReception && !guest->IsMoving();
      bool& known = mWaiting[name];
      if (waits == known) continue;
      known = waits;
      if (!waits) continue;
      const Kit::KitVector2 at = guest->GetClip()->GetWorldPosition();
      std::printf("guest %s waits %d %d\n", name.c_str(), static_cast<int>(at.x),
                  static_cast<int>(at.y));
      std::fflush(stdout);
    }
  }
  // The rack's pictures are hit-tested by their pixels: the point reported
  // is the middle of the points over the luggage in the store's area.
  void ReportLuggage() {
    const auto impl = std::dynamic_pointer_cast<THotelImpl>(mHotel);
    if (!impl) return;
    for (const std::shared_ptr<THotelCustomer>& guest : impl->GetCustomers()) {
      if (!guest || !guest->GetClip()) continue;
      const std::shared_ptr<TLuggage> luggage = guest->GetLuggage();
      const bool parked = luggage && guest->GetLuggageShared() && luggage->GetIconClip() &&
                          luggage->GetIconClip()->IsVisible();
      bool& known = mLuggageShown[guest->GetClip()->GetName()];
      if (!parked) {
        known = false;
        continue;
      }
      if (known) continue;
      long sumX = 0, sumY = 0, hits = 0;
      for (int y = 500; y < 640; y += 2)
        for (int x = 540; x < 900; x += 2)
          if (luggage->HitTest(x, y)) {
            sumX += x;
            sumY += y;
            ++hits;
          }
      if (hits == 0) continue;
      known = true;
      std::printf("luggage %s %ld %ld\n", guest->GetClip()->GetName().c_str(), sumX / hits,
                  sumY / hits);
      std::fflush(stdout);
    }
  }
  void ReportTray() {
    const std::shared_ptr<THotelPlayer> player = mHotel->GetPlayer();
    if (!player) return;
    std::string tray;
    for (std::int32_t kind = 0; kind <= ERequestKind::Sleepwalk; ++kind) {
      const sRequestKindInfo* info = FindRequestKindInfo(kind);
      for (int n = info ? player->CountKind(kind) : 0; n > 0; --n)
        tray += std::string(" ") + info->name;
    }
    if (tray.empty()) tray = " empty";
    if (tray == mTray) return;
    mTray = tray;
    std::printf("tray%s\n", tray.c_str());
    std::fflush(stdout);
  }
  std::string mTray;
  // Once, when play has begun: the building's areas and the tray's size.
  void ReportAreas() {
    const auto impl = std::dynamic_pointer_cast<THotelImpl>(mHotel);
    if (mAreasReported || !impl || impl->GetDefinitionButtons().empty()) return;
    mAreasReported = true;
    for (const auto& [name, button] : impl->GetDefinitionButtons()) {
      if (!button || !button->mWidget) continue;
      const TButtonEx& widget = *button->mWidget;
      std::printf("area %ls %d %d\n", name.c_str(), static_cast<int>(widget.mX) + widget.mWidth / 2,
                  static_cast<int>(widget.mY) + widget.mHeight / 2);
    }
    const std::shared_ptr<THotelPlayer> player = mHotel->GetPlayer();
    const auto chest = player ? player->GetChest() : nullptr;
    if (chest) std::printf("chest slots %d\n", chest->GetSlotCount());
    std::fflush(stdout);
  }
  bool mAreasReported = false;
  bool mPlaying = false;
  void ReportColours() {
    const auto impl = std::dynamic_pointer_cast<THotelImpl>(mHotel);
    if (!impl) return;
    for (const std::shared_ptr<THotelCustomer>& guest : impl->GetCustomers()) {
      if (!guest || !guest->GetClip()) continue;
      const auto [known, added] = mGuestColours.emplace(guest->GetClip()->GetName(), -1);
      if (!added && known->second == guest->GetColorKind()) continue;
      known->second = guest->GetColorKind();
      std::printf("guest %s colour %d\n", known->first.c_str(), known->second);
    }
    for (const auto& [number, room] : impl->GetRooms()) {
      if (!room) continue;
      const auto [known, added] = mRoomColours.emplace(number, -1);
      if (!added && known->second == room->GetColorKind()) continue;
      known->second = room->GetColorKind();
      std::printf("room %d colour %d\n", number, known->second);
    }
    std::fflush(stdout);
  }
  std::map<std::string, int> mGuestColours;
  std::map<int, int> mRoomColours;
  // A laid trap waits for the player once its "Run" shows; the point
  // reported is the middle of the points that hit it.
  void ReportTraps() {
    const auto impl = std::dynamic_pointer_cast<THotelImpl>(mHotel);
    if (!impl) return;
    std::vector<std::pair<int, int>> points;
    for (const std::shared_ptr<THotelTrap>& trap : impl->GetTraps()) {
      if (!trap || !trap->IsBusy() || trap->IsReleasing() || !trap->GetRun() ||
          !trap->GetRun()->IsVisible() || !trap->GetClip())
        continue;
      const Kit::KitVector2 at = trap->GetClip()->GetWorldPosition();
      long sumX = 0, sumY = 0, hits = 0;
      for (int y = static_cast<int>(at.y) - 80; y < static_cast<int>(at.y) + 40; y += 2)
        for (int x = static_cast<int>(at.x) - 60; x < static_cast<int>(at.x) + 60; x += 2)
          if (trap->HitTest(static_cast<float>(x), static_cast<float>(y))) {
            sumX += x;
            sumY += y;
            ++hits;
          }
      if (hits > 0) points.emplace_back(sumX / hits, sumY / hits);
    }
    if (static_cast<int>(points.size()) == mTraps) return;
    mTraps = static_cast<int>(points.size());
    std::printf("traps %d\n", mTraps);
    for (const auto& [x, y] : points) std::printf("trap %d %d\n", x, y);
    std::fflush(stdout);
  }
  int mTraps = 0;
  // The hotel's queue of each guest's requests: the first active one is
  // the one a click on the room serves.
  void ReportRequestQueues() {
    const auto impl = std::dynamic_pointer_cast<THotelImpl>(mHotel);
    if (!impl) return;
    for (const auto& [name, queue] : impl->GetRequestQueues()) {
      std::string text;
      for (const std::shared_ptr<TRequest>& request : queue) {
        const sRequestKindInfo* kind =
            request->GetItem() ? FindRequestKindInfo(request->GetItem()->miKind) : nullptr;
        text += std::string(" ") + (kind ? kind->name : "?") + ":" +
                std::to_string(static_cast<int>(request->GetState()));
      }
      std::string& known = mRequestQueues[name];
      if (known == text) continue;
      known = text;
      std::printf("guest %s queue%s\n", name.c_str(), text.empty() ? " empty" : text.c_str());
      std::fflush(stdout);
    }
  }
  std::map<std::string, std::string> mRequestQueues;
  std::map<std::string, bool> mWaiting;
  std::map<std::string, bool> mLuggageShown;
  // What a line last said of a guest or a request: a change is another
  // object, or the object it named gone (a guest that has left is freed
  // in the frame it goes, so a weak pointer alone cannot tell "gone" from
  // "none before").
  struct Known {
    bool seen = false;
    const void* raw = nullptr;
    std::weak_ptr<const void> weak;
    bool Changed(const std::shared_ptr<const void>& now) const {
      return !seen || raw != now.get() || (raw && weak.expired());
    }
    void Set(const std::shared_ptr<const void>& now) {
      seen = true;
      raw = now.get();
      weak = now;
    }
  };
  std::map<int, Known> mOccupants;
  int mQueued = 0;
  std::map<std::string, Known> mRequests;
  std::map<std::string, bool> mCatsMoving;
  int mState = -1;
  int mStep = -1;
  int mSecond = 1 << 20;
};

class HotelShiftMainLoop : public Kit::WinMainLoop {
 public:
  void Init() override {
    Kit::RegisterModules();
    SetMenuCreator(EMenuId::ID_MAIN, &ScreenAccess::MakeScreen<ReportingMain>);
    SetMenuCreator(EMenuId::ID_SELECT_LEVEL, &ScreenAccess::MakeScreen<ReportingMap>);
    SetMenuCreator(EMenuId::ID_CUTSCENE, &ScreenAccess::MakeScreen<ReportingCutscene>);
    SetMenuCreator(EMenuId::ID_IN_GAME, &ScreenAccess::MakeScreen<ReportingInGame>);
    SetMenuCreator(EMenuId::ID_HOTEL_GAME, &ScreenAccess::MakeScreen<ReportingHotel>);
    SetMenuCreator(EMenuId::ID_BREIFING, &ScreenAccess::MakeScreen<ReportingBriefing>);
    SetMenuCreator(EMenuId::ID_SUMMARY, &ScreenAccess::MakeScreen<ReportingSummary>);
    SetMenuCreator(EMenuId::ID_INTRO, &ScreenAccess::MakeScreen<ReportingIntro>);
    SetMenuCreator(EMenuId::ID_CREATE_PROFILE, &ScreenAccess::MakeScreen<ReportingCreateProfile>);
    SetMenuCreator(EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG,
                   &ScreenAccess::MakeScreen<ReportingDifficulty>);
    SetMenuCreator(EMenuId::ID_SKIP_TUTORIAL_DIALOG,
                   &ScreenAccess::MakeScreen<ReportingSkipTutorial>);
    SetMenuCreator(EMenuId::ID_UPGRADE_DIALOG, &ScreenAccess::MakeScreen<ReportingUpgrade>);
    SetMenuCreator(EMenuId::ID_BOARDING_HOUSE_GAME,
                   &ScreenAccess::MakeScreen<ReportingBoardingHouse>);
    Kit::WinMainLoop::Init();
    // A new player's first run starts with the intro, as the game's does.
    if (std::getenv("KIT_TEST_FRESH_START")) return;
    KitTest::OpenForStoredPlayer(EMenuId::ID_SELECT_LEVEL,
                                 std::getenv("KIT_TEST_TUTORIALS") != nullptr, OpenStages());
  }
};

}  // namespace

int main(int argc, char** argv) { return KitTest::RunWithMainLoop<HotelShiftMainLoop>(argc, argv); }
