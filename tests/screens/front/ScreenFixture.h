#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/AnimationTestSupport.h"
#include "animation/elements/AnimationSceneElements.h"
#include "support/AppBaseTestApp.h"
#include "app/application/TApplication.h"
#include "app/zoom/WinZoomManager.h"
#include "menu/TButton.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "screens/RegisterScreens.h"
#include "support/SeededResources.h"
#include "support/TempAppData.h"
#include "support/TempFolder.h"
#include "support/RecordingWidget.h"
#include "widgets/WidgetManager.h"

namespace ScreenTest {

// The game's own menu files, as the repository holds them.
inline std::string GameMenuFolder() {
  return std::string(KIT_GAME_SOURCE_DIR) + "/properties/menu";
}

// The game's application over a temporary game folder (with "game.ini" and
// the real main-menu and level-map files), a profile store in a temporary
// application-data folder, the screens registered in the menu table, every
// picture the two screens name seeded, and a 1024x768 widget manager the
// screens are attached to as the screen list would attach them.
class ScreenFixture : public testing::Test, public KitTest::ContentFixture {
 protected:
  void SetUp() override {
    services = std::make_shared<KitTest::FakeServices>();
    mRegistry.SetServices(services);
    mRegistry.SetZoomManager(zoom);
    std::filesystem::create_directories(folder.File("properties/menu"));
    for (const char* file : {"MenuMain.xml", "MenuSelectLevel.xml"}) {
      std::filesystem::copy_file(GameMenuFolder() + "/" + file,
                                 folder.File(std::string("properties/menu/") + file));
    }
    std::ofstream(folder.File("game.ini"), std::ios::binary) << "Gloamhall\r\n";
    mResources->AddFont("FONT_DEFAULT", std::make_shared<KitTest::FixedMetricsFont>(10.0f, 16.0f));
    for (const char* id :
         {"IMAGE_MENU_BUTTON", "IMAGE_MENU_BUTTON_OVER", "IMAGE_MENU_BUTTON_PUSH",
          "IMAGE_MENU_BUTTON_DISABLED", "IMAGE_LEVEL_SIGN", "IMAGE_LEVEL_SIGN_CHECK",
          "IMAGE_LEVEL_SIGN_DISABLED", "IMAGE_STAGE_TOKEN", "IMAGE_STAGE_TOKEN_CHECK",
          "IMAGE_STAGE_TOKEN_DISABLED", "IMAGE_STAGE_TOKEN_EXPERT",
          "IMAGE_STAGE_TOKEN_EXPERT_CHECK", "IMAGE_ARROW_ENABLED", "IMAGE_ARROW_DISABLED",
          "IMAGE_EXPERT_LEVEL", "IMAGE_PATH_DOT", "IMAGE_SELECT_LEVEL_MAP",
          "IMAGE_SELECT_LEVEL_TITLE", "IMAGE_MAIN_MENU_NAME_PLATE"}) {
      mResources->AddImage(id, 60.0f, 60.0f);
    }
    Kit::RegisterAnimationSceneElements();
    RegisterScreens();
    manager.Resize({0, 0, 1024, 768}, {0, 0, 1024, 768});
    StartApplication();
  }
  void TearDown() override {
    StopApplication();
    for (int id = 0; id < EMenuId::ID_COUNT; ++id) {
      if (FindMenuInfo(id)) SetMenuCreator(static_cast<EMenuId::TYPE>(id), {});
    }
    Kit::ResetGlobalProfileState();
  }

  // A fresh application over the same folders: its profile manager reads
  // the stored profiles again.
  void StartApplication() {
    StopApplication();
    mRegistry.SetProfileManager(std::make_shared<Kit::ProfileManager>(1));
    Kit::System::GetProfileManager()->CreateGlobalConfiguration();
    app = CreateApplication();
    ASSERT_NE(app, nullptr);
    mRegistry.SetApplication(app);
    app->InitManagers();
    app->SetStringW("COMMON_WELCOME", L"Welcome, [%1]!");
  }
  // The application shuts down as on quitting: the current profile is
  // saved.
  void StopApplication() {
    for (const auto& screen : attached) manager.RemoveWidget(screen.get());
    attached.clear();
    if (!app) return;
    app->GetProfileManager()->Shutdown();
    app.reset();
    Kit::ResetGlobalProfileState();
  }
  std::shared_ptr<TProfileManager> Profiles() const { return app->GetProfileManager(); }
  std::shared_ptr<TMenuManager> Menus() const { return app->GetMenuManager(); }
  // A stored, current profile.
  std::shared_ptr<TGameProfile> MakeProfile(const std::wstring& name, bool difficultySet = true) {
    Profiles()->CreateProfile(name);
    Profiles()->SelectProfile(name);
    const auto profile = GetGameProfile(Profiles()->GetCurrentProfile());
    if (profile) profile->SetDifficultySelected(difficultySet);
    return profile;
  }
  // The menus on the stack, bottom first.
  std::vector<int> Stack() const {
    std::vector<int> ids;
    for (const auto& entry : Menus()->GetMenus()) ids.push_back(entry.id);
    return ids;
  }
  int TopId() const {
    const auto& menus = Menus()->GetMenus();
    return menus.empty() ? EMenuId::ID_NONE : menus.back().id;
  }
  // Switches to the menu and attaches it, which loads it.
  template <class T>
  std::shared_ptr<T> Open(EMenuId::TYPE id) {
    Menus()->SwitchTo(id, {});
    const auto screen = std::dynamic_pointer_cast<T>(Menus()->GetTopMenu());
    EXPECT_NE(screen, nullptr);
    if (screen) Attach(screen);
    return screen;
  }
  void Attach(const std::shared_ptr<TMenuBase>& screen) {
    manager.AddWidget(screen.get());
    attached.push_back(screen);
  }
  // The dialog on top closes and the screen below is enabled again, as
  // the screen list does when the top screen goes.
  void CloseTopDialog(const std::shared_ptr<TMenuBase>& below) {
    Menus()->ShowMenu(EMenuId::ID_BACK, {});
    below->SetDisabled(true);
    below->SetDisabled(false);
  }
  static std::shared_ptr<TButton> Button(TMenuBase& screen, const std::string& name) {
    const auto button = screen.FindButton(name);
    EXPECT_NE(button, nullptr) << name;
    return button;
  }
  static void Click(TMenuBase& screen, const std::string& name) {
    if (const auto button = Button(screen, name)) screen.ButtonClick(button->mId, 0);
  }

  KitTest::TempFolder folder{true};
  KitTest::TempAppData appData;
  std::shared_ptr<KitTest::FakeServices> services;
  std::shared_ptr<Kit::WinZoomManager> zoom = std::make_shared<Kit::WinZoomManager>();
  WidgetTest::FakeHost widgetHost;
  Kit::WidgetManager manager{&widgetHost};
  std::shared_ptr<TApplication> app;
  std::vector<std::shared_ptr<TMenuBase>> attached;
};

}  // namespace ScreenTest
