/*
 * Runs the cutscene screen inside a real application and follows the menu manager from one screen
 * to the next. Each test sets the session's level and stage and a pending menu, switches screens,
 * and then reads the manager's open list to see where the cutscene led. The first test checks that
 * a cutscene stands in front of the pending stage once and then gives way to it. The second walks
 * a small table of kinds, levels, stages and profiles to find when the credits open on top of the
 * level map.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/AppBaseTestApp.h"
#include "app/application/TApplication.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "screens/RegisterScreens.h"
#include "support/MenuTestHost.h"
#include "screens/front/TMenuCutscene.h"
#include "support/TempAppData.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"

namespace {

// The game's application with its real menu and profile managers in a game
// folder that holds the cutscene of the first stage; the hotel, the level
// map and the credits are plain screens.
class CutsceneFlowTest : public testing::Test {
 protected:
  // Services and the profile manager go into the registry before the application is created, and
  // the fixture is copied to the path that level 0, stage 0 leads to, so the first test finds a
  // real cutscene there.
  void SetUp() override {
    services = std::make_shared<KitTest::FakeServices>();
    registry.SetServices(services);
    registry.SetProfileManager(std::make_shared<Kit::ProfileManager>(1));
    Kit::System::GetProfileManager()->CreateGlobalConfiguration();
    std::ofstream(folder.File("game.ini"), std::ios::binary) << "Gloamhall\r\n";
    std::filesystem::create_directories(folder.File("properties/cutscene"));
    std::filesystem::copy_file(ScreenTest::FixtureFolder() + "/CutsceneFixture.xml",
                               folder.File("properties/cutscene/Cutscene_00_00.xml"));
    RegisterScreens();
    app = CreateApplication();
    ASSERT_NE(app, nullptr);
    app->InitManagers();
    menus = app->GetMenuManager();
  }
  // Screens and application are released first, then the creator of every id that has menu info is
  // replaced by an empty one, so no creator set by RegisterScreens carries over into the next
  // test.
  void TearDown() override {
    menus.reset();
    app.reset();
    for (int id = 0; id < EMenuId::ID_COUNT; ++id) {
      if (FindMenuInfo(id)) SetMenuCreator(static_cast<EMenuId::TYPE>(id), {});
    }
    Kit::ResetGlobalProfileState();
  }
  void SelectProfile() {
    app->GetProfileManager()->CreateProfile(L"Tester");
    app->GetProfileManager()->SelectProfile(L"Tester");
  }
  // The back of the open list is the top screen; an empty list gives ID_NONE instead of reading
  // past its end.
  int TopId() const {
    const auto& open = menus->GetMenus();
    return open.empty() ? EMenuId::ID_NONE : open.back().id;
  }

  KitTest::TempFolder folder{true};
  KitTest::TempAppData appData;
  KitTest::TestRegistry registry;
  std::shared_ptr<KitTest::FakeServices> services;
  std::shared_ptr<TApplication> app;
  std::shared_ptr<TMenuManager> menus;
  ScreenTest::PlainRows rows{{EMenuId::ID_HOTEL_GAME, EMenuId::ID_SELECT_LEVEL}};
};

TEST_F(CutsceneFlowTest, TheCutsceneBeforeAStageIsShownOnceAndThenTheStageOpens) {
  SelectProfile();
  // As the level select leaves: the flag cleared, the hotel pending.
  app->GetSession().SetCutsceneSkipped(false);
  app->GetSession().SelectLevel(0);
  app->GetSession().SelectStage(0);
  app->SetPendingMenu(EMenuId::ID_HOTEL_GAME);
  // ID_NEXT names no screen itself: with the skipped flag cleared the cutscene comes up, although
  // the hotel is what is pending.
  menus->SwitchTo(EMenuId::ID_NEXT, {});
  const auto cutscene = GetTopMenuAsCutscene(menus);
  ASSERT_NE(cutscene, nullptr);
  EXPECT_EQ(cutscene->GetScenePath(), "properties\\cutscene\\Cutscene_00_00.xml");
  EXPECT_EQ(cutscene->GetKind(), TMenuCutscene::kBeforeStage);
  cutscene->Load();
  EXPECT_EQ(cutscene->GetSlideCount(), 3);
  EXPECT_TRUE(app->GetSession().IsCutsceneSkipped()) << "the cutscene marks itself shown";

  cutscene->OnKeyDown(27);
  EXPECT_EQ(TopId(), EMenuId::ID_HOTEL_GAME) << "not the cutscene again";
  EXPECT_EQ(GetTopMenuAsCutscene(menus), nullptr);
  EXPECT_EQ(menus->GetMenus().size(), 1u);
}

TEST_F(CutsceneFlowTest, TheCreditsFollowOnlyTheCutsceneAfterTheLastStageOfTheGame) {
  struct Case {
    bool profile;
    int kind, level, stage;
    bool credits;
  };
  // The first row is the one that leads to the credits; each later row changes a single value of
  // it: stage 8, level 3, kind 1, or no profile.
  for (const Case& c :
       {Case{true, 2, 4, 9, true}, Case{true, 2, 4, 8, false}, Case{true, 2, 3, 9, false},
        Case{true, 1, 4, 9, false}, Case{false, 2, 4, 9, false}}) {
    // The rows share one application, so the profile is made once and kept until the last row
    // deletes it.
    if (c.profile && !GetGameProfile(app->GetProfileManager()->GetCurrentProfile()))
      SelectProfile();
    if (!c.profile) app->GetProfileManager()->DeleteCurrentProfile();
    app->GetSession().SelectLevel(c.level);
    app->GetSession().SelectStage(c.stage);
    app->SetPendingMenu(EMenuId::ID_SELECT_LEVEL);
    menus->SwitchTo(EMenuId::ID_CUTSCENE, {});
    const auto cutscene = GetTopMenuAsCutscene(menus);
    ASSERT_NE(cutscene, nullptr);
    // Replaces whatever path and kind the switch gave the screen, so the kind can vary freely
    // against the session's level and stage.
    cutscene->SetCutscene("properties/cutscene/Cutscene_00_00.xml", c.kind);
    cutscene->Load();
    cutscene->Finish();
    const auto& open = menus->GetMenus();
    ASSERT_FALSE(open.empty());
    EXPECT_EQ(TopId(), c.credits ? EMenuId::ID_CREDITS : EMenuId::ID_SELECT_LEVEL)
        << c.kind << " " << c.level << " " << c.stage << " " << c.profile;
    if (c.credits) {
      ASSERT_EQ(open.size(), 2u);
      EXPECT_EQ(open[0].id, EMenuId::ID_SELECT_LEVEL);
      EXPECT_TRUE(open[1].dialog);
      // Closes the credits dialog so that the next row does not start with it still open.
      menus->ShowMenu(EMenuId::ID_BACK, {});
    }
  }
}

}  // namespace
