// The game's start-up with its own screens and a stored player, opened on
// the level map, for the player's character of stage 0 walking under X.
// Prints "running" once a frame has run and "menu <id name>" when the level
// map, the cutscene, the hotel screen or the briefing is first updated at
// the top (for the map also "button Stage00Button <x> <y>", the window
// point of the first stage's token, and for the briefing "button
// StartButton <x> <y>"), and "hotel state <n>" on each change of the
// shift's state. Once the shift is played the hotel screen reports
// "player ready <x> <y>"; the key W then sends the player's character to
// room 1 on the second floor, as a queued action would, and it reports
// "player walking <x> <y>" when the walk starts, "player riding" when it
// boards the lift, "player out <x> <y>" when it steps out, and "player
// arrived <x> <y>" at the room.
#include <cstdio>
#include <memory>

#include "app/window/WinMainLoop.h"
#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/PathNodes.h"
#include "hotel/core/THotel.h"
#include "main/ReportingScreens.h"
#include "main/RunWithMainLoop.h"
#include "main/StoredPlayerStart.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TMenuTable.h"
#include "main/RegisterModules.h"
#include "screens/ScreenAccess.h"
#include "screens/front/TMenuCutscene.h"
#include "screens/front/TMenuSelectLevel.h"
#include "screens/game/THotelGame.h"
#include "screens/game/TMenuSummaryDialog.h"

namespace {

void SayAt(const char* what, const std::shared_ptr<Kit::ClipBase>& clip) {
  const Kit::KitVector2 at = clip ? clip->GetWorldPosition() : Kit::KitVector2();
  std::printf("player %s %d %d\n", what, static_cast<int>(at.x), static_cast<int>(at.y));
  std::fflush(stdout);
}

class ReportingMap : public Reporting<TMenuSelectLevel> {
  const char* Name() const override { return "ID_SELECT_LEVEL"; }
  void Reported() override { SayButton(*this, "Stage00Button"); }
};

class ReportingBriefing : public Reporting<TMenuSummaryDialog> {
  const char* Name() const override { return "ID_BREIFING"; }
  void Reported() override { SayButton(*this, "StartButton"); }
};

class ReportingCutscene : public Reporting<TMenuCutscene> {
  const char* Name() const override { return "ID_CUTSCENE"; }
};

class WalkingHotel : public Reporting<THotelGame> {
 public:
  void UpdateF(float seconds) override {
    Reporting<THotelGame>::UpdateF(seconds);
    const std::shared_ptr<THotelPlayer> player = mHotel ? mHotel->GetPlayer() : nullptr;
    if (mHotel && mHotel->GetState() != mState) {
      mState = mHotel->GetState();
      std::printf("hotel state %d\n", static_cast<int>(mState));
      std::fflush(stdout);
    }
    if (!player) return;
    if (!mReady && mHotel->GetState() == EHotelState::Play) {
      mReady = true;
      SayAt("ready", player->GetClip());
    }
    if (mSent && !mRiding && player->IsInElevator()) {
      mRiding = true;
      std::printf("player riding\n");
      std::fflush(stdout);
    }
    if (mRiding && !mOut && !player->IsInElevator()) {
      mOut = true;
      SayAt("out", player->GetClip());
    }
  }

 private:
  const char* Name() const override { return "ID_HOTEL_GAME"; }
  void OnKeyDown(int key) override {
    const std::shared_ptr<THotelPlayer> player = mHotel ? mHotel->GetPlayer() : nullptr;
    if (key != kKeyW || !mReady || mSent || !player) {
      Reporting<THotelGame>::OnKeyDown(key);
      return;
    }
    Send(player);
  }
  void Send(const std::shared_ptr<THotelPlayer>& player) {
    mSent = true;
    const auto room = FindPathNode(mHotel, "Room01Def");
    const std::weak_ptr<THotelPlayer> weak = player;
    player->MoveTo(room, [weak] {
      if (const auto arrived = weak.lock()) SayAt("arrived", arrived->GetClip());
    });
    SayAt("walking", player->GetClip());
  }

  static constexpr int kKeyW = 'W';
  int mState = -1;
  bool mReady = false;
  bool mSent = false;
  bool mRiding = false;
  bool mOut = false;
};

class PlayerWalkMainLoop : public Kit::WinMainLoop {
 public:
  void Init() override {
    Kit::RegisterModules();
    SetMenuCreator(EMenuId::ID_SELECT_LEVEL, &ScreenAccess::MakeScreen<ReportingMap>);
    SetMenuCreator(EMenuId::ID_CUTSCENE, &ScreenAccess::MakeScreen<ReportingCutscene>);
    SetMenuCreator(EMenuId::ID_HOTEL_GAME, &ScreenAccess::MakeScreen<WalkingHotel>);
    SetMenuCreator(EMenuId::ID_BREIFING, &ScreenAccess::MakeScreen<ReportingBriefing>);
    Kit::WinMainLoop::Init();
    KitTest::OpenForStoredPlayer(EMenuId::ID_SELECT_LEVEL);
  }
};

}  // namespace

int main(int argc, char** argv) { return KitTest::RunWithMainLoop<PlayerWalkMainLoop>(argc, argv); }
