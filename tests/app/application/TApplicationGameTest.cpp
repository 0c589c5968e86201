/*
 * Runs the game application as a product chosen by "game.ini" and checks how it joins menus,
 * profiles, music, cutscenes, commands and shutdown. A case first offers the screens it wants,
 * then builds the application with Make and mostly calls InitManagers before using a manager. Menu
 * creators and the current profile are global state shared by the cases, so the fixture resets
 * them afterwards. Saved values are checked by loading the profile again rather than by asking the
 * application.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/application/TApplication.h"
#include "app/core/System.h"
#include "clip/TCommandManager.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "support/AppBaseTestApp.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MusicDevice.h"
#include "sound/music/AudiereMusicInterface.h"
#include "support/SeededResources.h"
#include "support/SoundMaker.h"
#include "support/TextFiles.h"
#include "support/TempAppData.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"

namespace {

// Adds nothing to the menu base; the cases just need a concrete object that a creator can return.
class Screen : public TMenuBase {};

// A game folder with "game.ini" naming the product, a registry with a clock
// and a profile manager over a temporary application-data folder.
class TApplicationGameTest : public testing::Test {
 protected:
  // The profile manager must be registered first, because the next line fetches it through
  // Kit::System.
  void SetUp() override {
    services = std::make_shared<KitTest::FakeServices>();
    registry.SetServices(services);
    registry.SetProfileManager(std::make_shared<Kit::ProfileManager>(1));
    Kit::System::GetProfileManager()->CreateGlobalConfiguration();
  }
  // Creators stay registered after the application is gone, so each id that has menu info gets an
  // empty one. Otherwise an exit dialog offered by one case would change how a later case closes.
  void TearDown() override {
    for (int id = 0; id < EMenuId::ID_COUNT; ++id) {
      if (FindMenuInfo(id)) SetMenuCreator(static_cast<EMenuId::TYPE>(id), {});
    }
    Kit::ResetGlobalProfileState();
  }

  // The stream is a temporary, so the file is written and closed before CreateApplication reads
  // it. A second call replaces the file, which lets one case build both products.
  std::shared_ptr<TApplication> Make(const char* product) {
    std::ofstream(folder.File("game.ini"), std::ios::binary) << product << "\r\n";
    auto app = CreateApplication();
    EXPECT_NE(app, nullptr);
    return app;
  }
  void OfferScreen(EMenuId::TYPE id) {
    SetMenuCreator(id, [](const std::shared_ptr<IMenuHost>& app, const std::string& path) {
      auto screen = std::make_shared<Screen>();
      // Init is handed the screen's own shared pointer, so it has to run after make_shared and
      // cannot be part of the constructor.
      screen->Init(screen, app, path, {});
      return screen;
    });
  }
  // The last menu in the list is the top one; an empty list gives ID_NONE.
  int TopId(const TApplication& app) const {
    const auto& menus = app.GetMenuManager()->GetMenus();
    return menus.empty() ? EMenuId::ID_NONE : menus.back().id;
  }

  // Members are destroyed in reverse order, so both temporary folders outlast the registry.
  KitTest::TempFolder folder{true};
  KitTest::TempAppData appData;
  KitTest::TestRegistry registry;
  std::shared_ptr<KitTest::FakeServices> services;
};

TEST_F(TApplicationGameTest, ProductsDifferInTheirManagersAndCloseRules) {
  const auto sanvell = Make("Sanvell Rushby");
  sanvell->InitManagers();
  EXPECT_FALSE(sanvell->GetMenuManager()->mbKeysEnabled);
  EXPECT_EQ(sanvell->GetDataFolderName(), "data");
  EXPECT_EQ(sanvell->GetIconResourceId(), 102);
  EXPECT_FALSE(sanvell->GetProfileManager()->GetProfileFactory());
  sanvell->OnCloseRequest();
  EXPECT_TRUE(sanvell->IsQuitting());

  // Offered after the first product's close was checked, so that one had no dialog to show and
  // quit at once.
  OfferScreen(EMenuId::ID_EXIT_DIALOG);
  const auto gloamhall = Make("Gloamhall");
  gloamhall->InitManagers();
  EXPECT_TRUE(gloamhall->GetMenuManager()->mbKeysEnabled);
  EXPECT_TRUE(gloamhall->GetProfileManager()->GetProfileFactory());
  ASSERT_NE(gloamhall->GetTrophyManager(), nullptr);
  ASSERT_NE(gloamhall->GetCommandManager(), nullptr);
  // While loading, a close request neither opens the dialog nor quits. Once the flag is cleared,
  // the same request opens the dialog and leaves quitting to it.
  gloamhall->mbLoading = true;
  gloamhall->OnCloseRequest();
  EXPECT_EQ(TopId(*gloamhall), EMenuId::ID_NONE);
  EXPECT_FALSE(gloamhall->IsQuitting());
  gloamhall->mbLoading = false;
  gloamhall->OnCloseRequest();
  EXPECT_EQ(TopId(*gloamhall), EMenuId::ID_EXIT_DIALOG);
  EXPECT_FALSE(gloamhall->IsQuitting());
  gloamhall->OnCloseMenuRequest();
  EXPECT_FALSE(gloamhall->IsQuitting());
  gloamhall->mbLoading = true;
  // ID_BACK takes the top menu away instead of showing one, so the list is empty when the menu
  // close request arrives during loading.
  gloamhall->GetMenuManager()->ShowMenu(EMenuId::ID_BACK, {});
  gloamhall->OnCloseMenuRequest();
  EXPECT_EQ(TopId(*gloamhall), EMenuId::ID_NONE);
  EXPECT_FALSE(gloamhall->IsQuitting());
}

// With no creator for the exit dialog, the request falls through to quitting; otherwise the game
// could not be closed this way.
TEST_F(TApplicationGameTest, CloseWithoutAnExitDialogStillQuits) {
  const auto app = Make("Gloamhall");
  app->InitManagers();
  app->OnCloseRequest();
  EXPECT_TRUE(app->IsQuitting());
}

TEST_F(TApplicationGameTest, LoadingScreenHoldsCloseRequestsUntilTheResourcesAreLoaded) {
  OfferScreen(EMenuId::ID_LOADING);
  const auto app = Make("Gloamhall");
  app->InitManagers();
  // The argument marks the start-up load and is seen again in mbStartupLoad.
  const auto screen = app->CreateLoadingScreen(true);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen, app->GetMenuManager()->GetTopMenu());
  EXPECT_TRUE(app->mbLoading);
  EXPECT_TRUE(app->mbStartupLoad);
  EXPECT_FALSE(app->ManagesLoadingScreen());
  app->OnResourcesLoaded();
  EXPECT_FALSE(app->mbLoading);
  EXPECT_EQ(app->GetMenuManager()->GetTopMenu(), nullptr);

  // Without a creator there is no loading screen, and mbLoading must stay false, or close requests
  // would be held back with nothing on screen.
  SetMenuCreator(EMenuId::ID_LOADING, {});
  EXPECT_EQ(app->CreateLoadingScreen(false), nullptr);
  EXPECT_FALSE(app->mbLoading);
  // Without a loading screen the menu that asked for the groups stays.
  OfferScreen(EMenuId::ID_MAIN);
  app->GetMenuManager()->SwitchTo(EMenuId::ID_MAIN, {});
  // Finishing a load may remove just a loading screen; taking the top menu blindly would drop the
  // main menu here.
  app->OnResourcesLoaded();
  EXPECT_EQ(TopId(*app), EMenuId::ID_MAIN);
}

TEST_F(TApplicationGameTest, TheStartupLoadStartsTheMenuMusicAndQuittingFadesItOut) {
  std::filesystem::create_directories(folder.File("properties"));
  std::filesystem::create_directories(folder.File("music"));
  // The name passes through three places: the set list's "Menu" clip names MUSIC_MENU, the
  // resource manager maps that to "music\menu", and the file on disk is music/menu.ogg. The path
  // is given with a backslash and without the extension.
  ASSERT_TRUE(
      KitTest::WriteFileBytes(folder.File("music/menu.ogg"),
                              KitTest::MakeOgg(1, 8000, KitTest::Sine(300, 8000, 8000, 9000))));
  ASSERT_TRUE(KitTest::WriteFileBytes(folder.File("properties/MusicSetList.xml"),
                                      "<scene><root><clip name=\"Menu\">"
                                      "<clip name=\"MUSIC_MENU\"/></clip></root></scene>"));
  auto resources = std::make_shared<KitTest::SeededResourceManager>();
  resources->AddMusic("MUSIC_MENU", "music\\menu");
  registry.SetResourceManager(resources);
  auto mixer = std::make_shared<Kit::Mixer>(8000);
  // The device factory captures the mixer by value, so the mixer lives as long as the factory
  // does.
  auto music = std::make_shared<Kit::AudiereMusicInterface>(
      Kit::MusicInterface::FrameTimeSource{},
      [mixer] { return std::make_shared<Kit::MusicDevice>(mixer); });
  registry.SetMusicInterface(music);
  OfferScreen(EMenuId::ID_LOADING);
  const auto app = Make("Gloamhall");
  app->InitManagers();

  app->CreateLoadingScreen(true);
  app->OnResourcesLoaded();
  EXPECT_EQ(music->GetCurrentPlaylist().mName, "Menu");
  const int track = music->GetCurrentTrack();
  // Just a lower bound is checked, so the case does not depend on the exact track number.
  EXPECT_GE(track, 100000);
  EXPECT_TRUE(music->IsPlaying(track));
  EXPECT_TRUE(music->IsPlaylistPlaying());

  // Later loads leave the music alone.
  app->CreateLoadingScreen(false);
  app->OnResourcesLoaded();
  EXPECT_EQ(music->GetCurrentTrack(), track);
  // A second start would show up as another track number, and a second reading of the set list as
  // another entry.
  EXPECT_EQ(music->GetPlaylists().at("Menu").mEntries.size(), 1u);

  app->Quit();
  EXPECT_TRUE(app->IsQuitting());
  EXPECT_FALSE(music->IsPlaylistPlaying());
  // Quitting does not cut the music off: the track can still be found, with a negative fade time
  // and a mark to stop once faded.
  EXPECT_FLOAT_EQ(music->FindTrack(track)->mFadeTime, -2.0f);
  EXPECT_TRUE(music->FindTrack(track)->mStopWhenFaded);
  // The interface leaves the registry before its music is unloaded; the local pointer keeps it
  // alive in between.
  registry.SetMusicInterface(nullptr);
  music->UnloadAllMusic();
}

// Level numbers are padded to two digits but not cut, so 7 gives "Level_07" and 123 keeps all
// three. Both output lists receive the same group names.
TEST_F(TApplicationGameTest, LevelNamesAndResourceGroups) {
  EXPECT_EQ(TApplication::GetLevelName(7), "Level_07");
  EXPECT_EQ(TApplication::GetLevelName(12), "Level_12");
  EXPECT_EQ(TApplication::GetLevelName(123), "Level_123");
  const auto app = Make("Gloamhall");
  std::vector<std::string> a, b;
  app->GetInitialResourceGroups(a, b);
  EXPECT_EQ(a, (std::vector<std::string>{"Init", "TitleScreen"}));
  EXPECT_EQ(b, a);
  a.clear();
  b.clear();
  app->GetStartupResourceGroups(a, b);
  ASSERT_EQ(a.size(), 8u);
  // Compared letter for letter, so the spelling here must match the name in the application's
  // list.
  EXPECT_EQ(a.back(), "CharacterAnimationFullVerion");
  EXPECT_EQ(b, a);
  EXPECT_EQ(app->GetAtlasFolder(), "properties/atlases");
  EXPECT_EQ(app->GetAtlasTexturesFolder(), "properties/atlases/textures");
}

TEST_F(TApplicationGameTest, CutscenePathsNeedAProfileTheFileAndNoSkip) {
  const auto app = Make("Gloamhall");
  app->InitManagers();
  // Level 2 and stage 5 are padded to "02_05" in the file name. The returned paths use backslashes
  // although the files were created with forward slashes.
  app->GetSession().SelectLevel(2);
  app->GetSession().SelectStage(5);
  std::filesystem::create_directories(folder.File("properties/cutscene"));
  std::ofstream(folder.File("properties/cutscene/Cutscene_02_05.xml")) << "<Scene/>";
  std::ofstream(folder.File("properties/cutscene/PostCutscene_02_05.xml")) << "<Scene/>";
  // No profile yet: only the post-shift cutscene, which ignores profiles.
  EXPECT_EQ(app->GetCutscenePath(), "");
  EXPECT_EQ(app->GetPostCutscenePath(), "properties\\cutscene\\PostCutscene_02_05.xml");
  ASSERT_NE(app->GetProfileManager()->CreateProfile(L"Ann"), nullptr);
  EXPECT_EQ(app->GetCutscenePath(), "properties\\cutscene\\Cutscene_02_05.xml");
  // Endless play suppresses both cutscenes, while the skip flag below is checked for the first one
  // alone.
  app->GetSession().ChooseEndless(true);
  EXPECT_EQ(app->GetCutscenePath(), "");
  EXPECT_EQ(app->GetPostCutscenePath(), "");
  app->GetSession().ChooseEndless(false);
  app->GetSession().SetCutsceneSkipped(true);
  EXPECT_EQ(app->GetCutscenePath(), "");
  app->GetSession().SetCutsceneSkipped(false);
  // Files exist just for stage 5, so stage 6 gives empty paths even though a profile is present
  // and nothing is skipped.
  app->GetSession().SelectStage(6);
  EXPECT_EQ(app->GetCutscenePath(), "");
  EXPECT_EQ(app->GetPostCutscenePath(), "");
}

TEST_F(TApplicationGameTest, ExpertModeAndRateMyAppGoToTheCurrentGameProfile) {
  const auto app = Make("Gloamhall");
  app->InitManagers();
  // With no current profile the setting has nowhere to go and still reads false afterwards. The
  // rating call must likewise cope without a profile.
  app->SetExpertMode(true);
  EXPECT_FALSE(app->IsExpertMode());
  app->OpenRateMyApp();
  ASSERT_NE(app->GetProfileManager()->CreateProfile(L"Ann"), nullptr);
  app->SetExpertMode(true);
  EXPECT_TRUE(app->IsExpertMode());
  // The link is no web address (there is no URL table), so nothing opens.
  testing::internal::CaptureStderr();
  app->OpenRateMyApp();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(TProfile::GetInt("RateMyAppStage", 0), 2);
  std::shared_ptr<Kit::PlayerProfile> stored;
  // Loading by name shows that the stage reached storage and not just the profile in memory. It is
  // kept under the key with the "1." prefix.
  ASSERT_TRUE(Kit::System::GetProfileManager()->LoadProfileByName(stored, L"Ann"));
  EXPECT_EQ(stored->GetVarW("1.RateMyAppStage", L""), L"2");
}

TEST_F(TApplicationGameTest, SecondsSinceStartSurviveAClockWrap) {
  // The clock is set before Make because the start time is taken while the application is built.
  // Unsigned subtraction wraps: 0x00000100 minus 0xFFFFFF00 is 0x200, or 512 milliseconds, hence
  // 0.512 seconds.
  services->mNow = 0xFFFFFF00u;
  const auto app = Make("Gloamhall");
  services->mNow = 0x00000100u;
  EXPECT_FLOAT_EQ(app->GetSecondsSinceStart(), 0.512f);
}

TEST_F(TApplicationGameTest, UpdateRunsTheScheduledCommands) {
  const auto app = Make("Gloamhall");
  app->InitManagers();
  int runs = 0;
  // Both times are zero, so the command is due at the first update and runs once in it.
  app->GetCommandManager()->AddCommand([&] { ++runs; }, 0.0f, 0.0f);
  app->Update(0.016f);
  EXPECT_EQ(runs, 1);
}

TEST_F(TApplicationGameTest, MenusReachTheScreenListAndItsVisibility) {
  OfferScreen(EMenuId::ID_MAIN);
  OfferScreen(EMenuId::ID_LOADING);
  const auto app = Make("Gloamhall");
  app->InitManagers();
  const auto menus = app->GetMenuManager();
  menus->SwitchTo(EMenuId::ID_MAIN, {});
  const auto main = menus->GetTopMenu();
  menus->ShowMenu(EMenuId::ID_LOADING, {});
  const auto loading = menus->GetTopMenu();
  // Screen-list changes wait for the next update.
  EXPECT_EQ(app->GetScreenCount(), 0);
  // A step of zero seconds is enough to apply the waiting changes. The covered main menu stays in
  // the list but is hidden.
  app->Update(0.0f);
  ASSERT_EQ(app->GetScreenCount(), 2);
  EXPECT_FALSE(main->mVisible);
  EXPECT_TRUE(loading->mVisible);

  // Going back removes the loading screen from the list and makes the menu below visible again.
  menus->ShowMenu(EMenuId::ID_BACK, {});
  app->Update(0.0f);
  EXPECT_EQ(app->GetScreenCount(), 1);
  EXPECT_TRUE(main->mVisible);
  app->SetScreenVisible(main, false);
  EXPECT_FALSE(main->mVisible);
  // A screen that is not in the list is left alone.
  app->SetScreenVisible(loading, true);
  // Set to false by hand so that a call which wrongly reached the removed screen would show.
  loading->mVisible = false;
  app->SetScreenVisible(loading, true);
  EXPECT_FALSE(loading->mVisible);
}

TEST_F(TApplicationGameTest, ShutdownSavesTheCurrentProfileAndDropsTheManagers) {
  const auto app = Make("Gloamhall");
  app->InitManagers();
  ASSERT_NE(app->GetProfileManager()->CreateProfile(L"Ann"), nullptr);
  // The level is changed in memory without an explicit save, so finding "3" in the reloaded
  // profile proves that Shutdown wrote it.
  GetGameProfile(app->GetProfileManager()->GetCurrentProfile())->SetLevel(3);
  app->Shutdown();
  EXPECT_EQ(app->GetMenuManager(), nullptr);
  EXPECT_EQ(app->GetProfileManager(), nullptr);
  EXPECT_EQ(app->GetTrophyManager(), nullptr);
  EXPECT_EQ(Kit::GetCurrentPlayerProfile(), nullptr);
  std::shared_ptr<Kit::PlayerProfile> stored;
  // Kit::System's profile manager is separate from the application's, which is already gone, so it
  // can still load the profile.
  ASSERT_TRUE(Kit::System::GetProfileManager()->LoadProfileByName(stored, L"Ann"));
  EXPECT_EQ(stored->GetVarW("1.Level", L""), L"3");
}

}  // namespace
