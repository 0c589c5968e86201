#pragma once

#include "support/AnimationTestSupport.h"
#include "clip/Scene.h"
#include "hotel/core/THotel.h"
#include "menu/IGameHost.h"
#include "menu/TGameBase.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/IProfileOwner.h"
#include "profile/PlayerProfileSave.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "support/MenuTestHost.h"
#include "support/TempAppData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ShiftTest {

// The application as a shift sees it: the menus, session and profile
// store of the shared test host, the running game, the sound pause, and
// the profiles' owner.
class Host : public ScreenTest::Host, public IGameHost, public IProfileOwner {
 public:
  void SetCurrentGame(const std::shared_ptr<IGame>& game) override { current = game; }
  std::shared_ptr<IGame> GetCurrentGame() const override { return current.lock(); }
  void PauseSound(bool) override { ++soundPauses; }
  void ResumeSound(bool) override { --soundPauses; }
  int GetCurrentLevel() const override { return session.GetLevel(); }
  bool IsEndlessStage() const override { return session.IsEndless(); }
  std::shared_ptr<TTrophyManager> GetTrophyManager() const override { return nullptr; }

  std::weak_ptr<IGame> current;
  int soundPauses = 0;
};

// Records the particles it is asked to fire and the sounds it plays.
class Screen : public TGameBase {
 public:
  void FireParticles(const std::string& path) override {
    fired.push_back(path);
    TGameBase::FireParticles(path);
  }
  void PlaySound(const std::string& soundId) override { played.push_back(soundId); }

  std::vector<std::string> fired;
  std::vector<std::string> played;
};

// A game screen with a small level (tests/data/hotel/Shift.xml, or the
// level a derived fixture names) on the menu stack as the hotel screen, a
// current player, and the shift made for it; the clock is stepped with
// Step.
class ShiftFixture : public testing::Test, public KitTest::ContentFixture {
 protected:
  void SetUp() override {
    mResources->AddImage("IMAGE_BUTTON", 40.0f, 20.0f);
    const auto store = std::make_shared<Kit::ProfileManager>(1);
    mRegistry.SetProfileManager(store);
    store->CreateGlobalConfiguration();
    host->profiles = TProfileManager::Create(host, &TGameProfile::Create);
    host->profiles->CreateProfile(L"Ada");
    host->profiles->SelectProfile(L"Ada");
    rows = std::make_unique<ScreenTest::PlainRows>(std::vector<EMenuId::TYPE>{
        EMenuId::ID_MAIN, EMenuId::ID_IN_GAME, EMenuId::ID_UPGRADE_DIALOG});
    const std::weak_ptr<Screen> made = screen;
    SetMenuCreator(EMenuId::ID_HOTEL_GAME,
                   [made](const std::shared_ptr<IMenuHost>&, const std::string&) {
                     return std::shared_ptr<TMenuBase>(made.lock());
                   });
    host->manager = TMenuManager::Create(host, -1);
    screen->Init(screen, host, "", {});
    screen->Load();
    const std::string data =
        std::getenv("KIT_TEST_DATA") ? std::getenv("KIT_TEST_DATA") : "tests/data";
    ASSERT_TRUE(screen->GetScene()->LoadSceneFile(data + "/" + levelFile));
    screen->CreateButtons();
    host->manager->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
  }
  void TearDown() override {
    hotel.reset();
    SetMenuCreator(EMenuId::ID_HOTEL_GAME, {});
    rows.reset();
    Kit::SetLivePlayerSettingsSource({});
    Kit::ResetGlobalProfileState();
  }

  void Start() {
    hotel = THotel::Create(screen);
    ASSERT_NE(hotel, nullptr);
  }
  void Step(int frames = 1, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) hotel->Update(dt);
  }
  // Past the briefing: six frames count down, the seventh starts play.
  void StartPlaying() {
    Start();
    Step(7);
    ASSERT_EQ(hotel->GetState(), EHotelState::Play);
  }
  std::shared_ptr<TGameProfile> Profile() const {
    return GetGameProfile(host->profiles->GetCurrentProfile());
  }
  Kit::ClipBase::Ptr Clip(const std::string& path) const {
    return screen->GetScene()->GetClip(path);
  }
  std::vector<int> Stack() const {
    std::vector<int> ids;
    for (const auto& entry : host->manager->GetMenus()) ids.push_back(entry.id);
    return ids;
  }

  std::string levelFile = "hotel/Shift.xml";
  KitTest::TempAppData appData;
  std::shared_ptr<Host> host = std::make_shared<Host>();
  std::shared_ptr<Screen> screen = std::make_shared<Screen>();
  std::unique_ptr<ScreenTest::PlainRows> rows;
  std::shared_ptr<THotel> hotel;
};

}  // namespace ShiftTest
