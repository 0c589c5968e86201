#pragma once

#include "support/AnimationTestSupport.h"
#include "clip/Scene.h"
#include "hotel/core/THotel.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfileSave.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "animation/TRenderableString.h"
#include "animation/elements/AnimationSceneElements.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/THotelImpl.h"
#include "support/MenuTestHost.h"
#include "support/ShiftAppHost.h"
#include "support/SeededResources.h"
#include "support/TempAppData.h"
#include "support/RecordingWidget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ShiftTest {

// The application as a shift sees it, and the game screen that records
// the particles it fires and the sounds it plays.
using Host = KitTest::ShiftAppHost;
using Screen = KitTest::RecordingGameScreen;

// A game screen with a small level (tests/data/hotel/Shift.xml, or the
// level a derived fixture names) on the menu stack as the hotel screen, a
// current player, and the shift made for it; the clock is stepped with
// Step. The briefing and results panels are plain screens over
// Briefing.xml and Results.xml, loaded when a test attaches them as the
// screen list would.
class ShiftFixture : public testing::Test, public KitTest::ContentFixture {
 protected:
  void SetUp() override {
    mResources->AddImage("IMAGE_BUTTON", 40.0f, 20.0f);
    mResources->AddImage("IMAGE_BRIEFING", 40.0f, 20.0f);
    AddSheet("IMAGE_WATCH", 400.0f, 40.0f, 40.0f, 40.0f);
    mResources->AddFont("FONT_DEFAULT", std::make_shared<KitTest::FixedMetricsFont>(8.0f, 16.0f));
    Kit::RegisterAnimationSceneElements();
    const auto store = std::make_shared<Kit::ProfileManager>(1);
    mRegistry.SetProfileManager(store);
    store->CreateGlobalConfiguration();
    host->profiles = TProfileManager::Create(host, &TGameProfile::Create);
    host->profiles->CreateProfile(L"Ada");
    host->profiles->SelectProfile(L"Ada");
    rows = std::make_unique<ScreenTest::PlainRows>(std::vector<EMenuId::TYPE>{
        EMenuId::ID_MAIN, EMenuId::ID_IN_GAME, EMenuId::ID_UPGRADE_DIALOG, EMenuId::ID_SELECT_LEVEL,
        EMenuId::ID_CUTSCENE, EMenuId::ID_BOARDING_HOUSE_GAME});
    const std::weak_ptr<Screen> made = screen;
    SetMenuCreator(EMenuId::ID_HOTEL_GAME,
                   [made](const std::shared_ptr<IMenuHost>&, const std::string&) {
                     return std::shared_ptr<TMenuBase>(made.lock());
                   });
    for (const auto& [id, file] : {std::pair{EMenuId::ID_BREIFING, "Briefing.xml"},
                                   std::pair{EMenuId::ID_SUMMARY, "Results.xml"}}) {
      const std::string path = DataFolder() + "/hotel/" + file;
      SetMenuCreator(id, [path](const std::shared_ptr<IMenuHost>& app, const std::string&) {
        auto panel = std::make_shared<TMenuBase>();
        panel->Init(panel, app, path, {});
        return panel;
      });
    }
    host->manager = TMenuManager::Create(host, -1);
    screen->Init(screen, host, "", {});
    screen->Load();
    ASSERT_TRUE(screen->GetScene()->LoadSceneFile(DataFolder() + "/" + levelFile));
    screen->CreateButtons();
    host->manager->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
  }
  void TearDown() override {
    hotel.reset();
    for (const auto& panel : attached) widgets.RemoveWidget(panel.get());
    attached.clear();
    for (const EMenuId::TYPE id :
         {EMenuId::ID_HOTEL_GAME, EMenuId::ID_BREIFING, EMenuId::ID_SUMMARY})
      SetMenuCreator(id, {});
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
  // Past the briefing: its panel opens in the first frame and is closed
  // at once; six frames count down, the seventh starts play.
  void StartPlaying() {
    Start();
    Step(1);
    ClosePanel(OpenedPanel());
    Step(6);
    ASSERT_EQ(hotel->GetState(), EHotelState::Play);
  }
  static std::string DataFolder() {
    return std::getenv("KIT_TEST_DATA") ? std::getenv("KIT_TEST_DATA") : "tests/data";
  }
  THotelImpl& Impl() const { return static_cast<THotelImpl&>(*hotel); }
  // The player's points of the shift, not banked yet.
  void SetPendingScore(const int points) const { hotel->GetPlayer()->miScore = points; }
  // The panel on top of the stack, attached (so loaded) as the screen
  // list attaches a new screen between frames.
  std::shared_ptr<TMenuBase> OpenedPanel() {
    const auto& menus = host->manager->GetMenus();
    if (menus.empty() || menus.back().id == EMenuId::ID_HOTEL_GAME) return nullptr;
    const std::shared_ptr<TMenuBase> panel = menus.back().menu;
    if (!panel->IsLoaded()) {
      widgets.AddWidget(panel.get());
      attached.push_back(panel);
    }
    return panel;
  }
  // The panel's "dialog" key closes it, and the screen list enables the
  // hotel screen again.
  void ClosePanel(const std::shared_ptr<TMenuBase>& panel) {
    ASSERT_NE(panel, nullptr);
    host->manager->ShowMenu(EMenuId::ID_BACK, {});
    screen->SetDisabled(false);
  }
  static std::wstring Text(TMenuBase& panel, const std::string& path) {
    const auto clip = panel.GetScene()->GetClip("_root." + path);
    const auto text =
        clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
    return text ? text->GetText() : L"<no text>";
  }
  static std::string TextKey(TMenuBase& panel, const std::string& path) {
    const auto clip = panel.GetScene()->GetClip("_root." + path);
    const auto text =
        clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
    return text ? text->GetTextId() : "<no text>";
  }
  static bool Shown(TMenuBase& panel, const std::string& path) {
    const auto clip = panel.GetScene()->GetClip("_root." + path);
    return clip && clip->IsVisible();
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
  WidgetTest::FakeHost widgetHost;
  Kit::WidgetManager widgets{&widgetHost};
  std::vector<std::shared_ptr<TMenuBase>> attached;
};

}  // namespace ShiftTest
