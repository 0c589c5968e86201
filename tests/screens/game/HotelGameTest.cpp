// The hotel screen and the in-game menu in the game's application: the
// level file of the chosen level and stage from tests/data/screens, its
// core, the events it passes on, and the pause the in-game menu holds.
#include "screens/front/FrontEndFixture.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TCommandManager.h"
#include "hotel/core/THotel.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/THotelImpl.h"
#include "menu/TButtonEx.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/ProfileManager.h"
#include "menu/TMenuTable.h"
#include "screens/ScreenAccess.h"
#include "screens/game/THotelGame.h"
#include "screens/game/TMenuInGame.h"
#include "screens/game/TMenuSummaryDialog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A core that writes down what the screen hands it.
class RecordingHotel : public THotel {
 public:
  explicit RecordingHotel(std::vector<std::string>& log) : mLog(log) {}
  std::shared_ptr<TGameBase> GetOwner() override { return nullptr; }
  std::shared_ptr<TConfig> GetConfig() override { return nullptr; }
  std::shared_ptr<Kit::TCommandManager> GetCommandManager() override { return nullptr; }
  std::shared_ptr<TElevator> GetElevator(std::uint32_t) override { return nullptr; }
  void RequestPause() override {}
  void OnRetry() override {}
  EHotelState::TYPE GetState() const override { return EHotelState::Play; }
  float GetTimeLeft() const override { return 0.0f; }
  void Update(float) override { mLog.push_back("update"); }
  void OnDrag(int x, int y) override { Add("drag", x, y); }
  bool OnPress(int x, int y) override {
    Add("press", x, y);
    return false;
  }
  void OnRelease(int x, int y, int button) override { Add("release", x, y, button); }
  void OnButton(const std::shared_ptr<TButton>& button) override {
    mLog.push_back("button " + button->mName);
  }

 protected:
  void ChangeState(EHotelState::TYPE) override {}

 private:
  void Add(const char* what, int x, int y, int button = -1) {
    mLog.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) +
                   (button >= 0 ? " " + std::to_string(button) : std::string()));
  }
  std::vector<std::string>& mLog;
};

// The hotel screen with its core replaced by a recording one once loaded,
// when asked to; the real core is kept to be looked at.
class ProbeHotelGame : public THotelGame {
 public:
  static inline bool sRecord = false;
  static inline std::vector<std::string> sLog;
  static inline std::shared_ptr<THotel> sRealCore;

  void Load() override {
    THotelGame::Load();
    sRealCore = mHotel;
    if (sRecord) mHotel = std::make_shared<RecordingHotel>(sLog);
  }
};

// A resource manager that writes down which groups are unloaded.
class UnloadRecorder : public KitTest::SeededResourceManager {
 public:
  void UnloadGroup(const std::string& group) override {
    unloaded.push_back(group);
    KitTest::SeededResourceManager::UnloadGroup(group);
  }
  std::vector<std::string> unloaded;
};

class HotelGameTest : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    recorder->AddImage("IMAGE_BUTTON", 200.0f, 52.0f);
    recorder->AddFont("FONT_DEFAULT", std::make_shared<KitTest::FixedMetricsFont>(12.0f, 22.0f));
    registry.SetResourceManager(recorder);
    SetMenuCreator(EMenuId::ID_HOTEL_GAME, &ScreenAccess::MakeScreen<ProbeHotelGame>);
    ProbeHotelGame::sRecord = false;
    ProbeHotelGame::sLog.clear();
    Start();
    MakeProfiles({L"Ada"});
  }
  void TearDown() override {
    ProbeHotelGame::sRealCore.reset();
    FrontEndTest::TearDown();
  }

  std::shared_ptr<ProbeHotelGame> Open(int level, int stage, bool endless = false) {
    app->GetSession().SelectLevel(level);
    app->GetSession().SelectStage(stage);
    app->GetSession().ChooseEndless(endless);
    app->GetMenuManager()->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
    Settle();
    // A real core opens its briefing over the screen in its first frame.
    if (TopId() == EMenuId::ID_BREIFING) {
      Click(Top<TMenuBase>(), "StartButton");
      Settle();
    }
    return Top<ProbeHotelGame>();
  }

  std::shared_ptr<UnloadRecorder> recorder = std::make_shared<UnloadRecorder>();
};

}  // namespace

TEST_F(HotelGameTest, TheChosenLevelsFileLoadsWithTheStagesGroupMaskBeforeTheCoreIsMade) {
  // The endless stage is stored as stage 10; the flag alone sets the mask.
  const struct {
    int stage;
    bool endless;
    int mask;
    float time;
  } cases[] = {{0, false, 1, 60.0f}, {9, false, 512, 90.0f}, {10, true, 1024, 120.0f}};
  for (const auto& c : cases) {
    const auto screen = Open(3, c.stage, c.endless);
    ASSERT_NE(screen, nullptr) << c.stage;
    EXPECT_EQ(screen->GetLevelName(), "Level_03");
    EXPECT_EQ(screen->GetScene()->mGroupMask, c.mask) << c.stage;
    ASSERT_NE(screen->GetScene()->mRoot, nullptr) << "properties\\level\\Level_03.xml loaded";
    EXPECT_NE(screen->GetScene()->GetClip("_root.StageNine"), nullptr);
    ASSERT_NE(screen->GetHotel(), nullptr);
    // The core read the stage's length from the chosen stage; its briefing
    // is closed and a frame of play has run.
    EXPECT_NEAR(screen->GetHotel()->GetTimeLeft(), c.time, 0.05f) << c.stage;
    EXPECT_EQ(app->GetCurrentGame(), screen->GetHotel());
    EXPECT_NE(screen->FindButton("RetryButton"), nullptr);
    app->GetMenuManager()->SwitchTo(EMenuId::ID_MAIN, {});
    Settle();
  }
}

// The stage's configuration is looked up by its number, so stage 3 with
// the endless flag has none: the screen gets no core and goes back to the
// level map on its first frame.
TEST_F(HotelGameTest, AStageTheLevelCannotSetUpGoesBackToTheLevelMap) {
  app->GetSession().SelectLevel(3);
  app->GetSession().SelectStage(3);
  app->GetSession().ChooseEndless(true);
  app->GetMenuManager()->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
  const auto screen = Top<ProbeHotelGame>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->GetHotel(), nullptr);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_SELECT_LEVEL);
}

TEST_F(HotelGameTest, TheScreenNamesItsLevelsGroupInBothLists) {
  app->GetSession().SelectLevel(3);
  const auto screen = std::dynamic_pointer_cast<THotelGame>(
      ScreenAccess::MakeScreen<THotelGame>(app, std::string()));
  std::vector<std::string> groups, atlases;
  screen->GetResourceGroups(groups, atlases);
  EXPECT_EQ(groups, (std::vector<std::string>{"Level_03"}));
  EXPECT_EQ(atlases, (std::vector<std::string>{"Level_03"}));
}

TEST_F(HotelGameTest, OnlyTheLeftButtonsPressReachesTheCoreAndEveryReleaseMoveAndDragDoes) {
  ProbeHotelGame::sRecord = true;
  const auto screen = Open(3, 0);
  ASSERT_NE(screen, nullptr);
  int clicks = 0;
  screen->mClickCallback = [&clicks](Kit::Widget*) { ++clicks; };
  ProbeHotelGame::sLog.clear();
  screen->MouseDown(10, 20, 1, 1);
  screen->MouseUp(10, 20, 1, 1);
  screen->MouseDown(30, 40, 0, 1);
  screen->MouseUp(31, 41, 0, 1);
  screen->MouseMove(50, 60);
  screen->MouseDrag(70, 80);
  screen->OnButtonClick(screen->FindButton("RetryButton"));
  EXPECT_EQ(ProbeHotelGame::sLog,
            (std::vector<std::string>{"release 10 20 1", "press 30 40", "release 31 41 0",
                                      "drag 50 60", "drag 70 80", "button RetryButton"}));
  EXPECT_EQ(clicks, 1) << "the widget's own handling of the left press still runs";
  Frame();
  EXPECT_EQ(ProbeHotelGame::sLog.back(), "update");
}

TEST_F(HotelGameTest, AfterLeavingTheWidgetManagerNothingReachesACore) {
  ProbeHotelGame::sRecord = true;
  const auto screen = Open(3, 0);
  ASSERT_NE(screen, nullptr);
  const std::weak_ptr<THotel> real = ProbeHotelGame::sRealCore;
  ProbeHotelGame::sRealCore.reset();
  EXPECT_TRUE(real.expired()) << "the screen holds only the core it uses";
  app->GetMenuManager()->SwitchTo(EMenuId::ID_MAIN, {});
  Settle();
  ASSERT_EQ(screen->GetHotel(), nullptr);
  ProbeHotelGame::sLog.clear();
  screen->MouseDown(30, 40, 0, 1);
  screen->MouseUp(30, 40, 0, 1);
  screen->MouseMove(1, 2);
  screen->MouseDrag(3, 4);
  screen->OnButtonClick(screen->FindButton("RetryButton"));
  screen->UpdateF(0.1f);
  EXPECT_TRUE(ProbeHotelGame::sLog.empty());
}

// The screen list lets the level's group go when the screen leaves; the
// screen's own destruction unloads it again, and nothing else.
TEST_F(HotelGameTest, DestroyingTheScreenUnloadsItsLevelsGroupAndNoOther) {
  auto screen = Open(3, 0);
  ASSERT_NE(screen, nullptr);
  ProbeHotelGame::sRealCore.reset();
  app->GetMenuManager()->SwitchTo(EMenuId::ID_MAIN, {});
  Settle();
  recorder->unloaded.clear();
  screen.reset();
  EXPECT_EQ(recorder->unloaded, (std::vector<std::string>{"Level_03"}));
}

TEST_F(HotelGameTest, EscapeOpensTheInGameMenuWhichHoldsTheSoundPausedUntilItCloses) {
  const auto screen = Open(3, 0);
  ASSERT_NE(screen, nullptr);
  for (int round = 0; round < 3; ++round) {
    Key(27);
    Settle();
    ASSERT_EQ(TopId(), EMenuId::ID_IN_GAME) << round;
    EXPECT_TRUE(app->IsMuted());
    EXPECT_TRUE(screen->mDisabled) << "the hotel stands still under the menu";
    Key(27);
    Settle();
    ASSERT_EQ(TopId(), EMenuId::ID_HOTEL_GAME) << round;
    EXPECT_FALSE(app->IsMuted()) << "the pause is given back";
  }
}

TEST_F(HotelGameTest, TheInGameMenusRetryRestartsTheNightAndIsOffWithoutOne) {
  const auto screen = Open(3, 0);
  ASSERT_NE(screen, nullptr);
  ProbeHotelGame::sRealCore.reset();
  Show(EMenuId::ID_IN_GAME);
  auto menu = Top<TMenuInGame>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->FindButton("RetryButton")->IsWidgetEnabled());
  Click(menu, "RetryButton");
  Settle();
  // The hotel screen is opened anew: the night restarts from its briefing.
  ASSERT_EQ(TopId(), EMenuId::ID_BREIFING) << "the pause menu is gone, the briefing is up";
  const auto& menus = app->GetMenuManager()->GetMenus();
  ASSERT_GE(menus.size(), 2u);
  EXPECT_EQ(menus[menus.size() - 2].id, EMenuId::ID_HOTEL_GAME);
  EXPECT_NE(std::dynamic_pointer_cast<ProbeHotelGame>(menus[menus.size() - 2].menu), screen)
      << "a new hotel screen, a new night";
  EXPECT_NE(app->GetCurrentGame(), nullptr) << "with its own shift";
  ProbeHotelGame::sRealCore.reset();

  app->GetMenuManager()->SwitchTo(EMenuId::ID_MAIN, {});
  Settle();
  ASSERT_EQ(app->GetCurrentGame(), nullptr);
  Show(EMenuId::ID_IN_GAME);
  menu = Top<TMenuInGame>();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->FindButton("RetryButton")->IsWidgetEnabled());
}

TEST_F(HotelGameTest, EscapeBeforeTheMenusAreReadyDoesNothing) {
  Show(EMenuId::ID_IN_GAME);
  ASSERT_EQ(TopId(), EMenuId::ID_IN_GAME);
  app->GetMenuManager()->mbKeysEnabled = false;
  Top<TMenuInGame>()->OnKeyDown(27);
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_IN_GAME);
}

TEST_F(HotelGameTest, LosingTheWindowsFocusInPlayOpensTheInGameMenu) {
  app->GetSession().SelectLevel(3);
  app->GetMenuManager()->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
  Settle();
  ASSERT_EQ(TopId(), EMenuId::ID_BREIFING);
  app->OnDeactivated();
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_BREIFING) << "not during the briefing";
  Click(Top<TMenuBase>(), "StartButton");
  Settle();
  const auto screen = Top<ProbeHotelGame>();
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 7; ++i) Frame();
  ASSERT_EQ(screen->GetHotel()->GetState(), EHotelState::Play);
  app->OnDeactivated();
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_IN_GAME);
}

// The briefing and the results are one screen class for two rows; while
// one is up, the hotel beneath it goes on running through it.
TEST_F(HotelGameTest, ThePanelsKeepTheHotelRunningBeneathThem) {
  app->GetSession().SelectLevel(3);
  app->GetMenuManager()->SwitchTo(EMenuId::ID_HOTEL_GAME, {});
  Settle();
  const auto briefing = Top<TMenuSummaryDialog>();
  ASSERT_NE(briefing, nullptr);
  const auto hotel = ProbeHotelGame::sRealCore;
  ASSERT_NE(hotel, nullptr);
  int fired = 0;
  hotel->GetCommandManager()->AddCommand([&fired] { ++fired; }, 0.0f, 0.05f);
  std::shared_ptr<THotelGame> screen;
  for (const auto& entry : app->GetMenuManager()->GetMenus()) {
    if (entry.id == EMenuId::ID_HOTEL_GAME)
      screen = std::dynamic_pointer_cast<THotelGame>(entry.menu);
  }
  ASSERT_NE(screen, nullptr);
  const float before = screen->GetGameTime();
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(fired, 1) << "the shift's timed commands come due behind the panel";
  EXPECT_GT(screen->GetGameTime(), before);
  EXPECT_TRUE(screen->mDisabled);

  Show(EMenuId::ID_SUMMARY);
  ASSERT_NE(Top<TMenuSummaryDialog>(), nullptr) << "the results row makes the same class";
}

TEST_F(HotelGameTest, ASummaryWithoutARunningGameUpdatesItselfAlone) {
  ASSERT_EQ(app->GetCurrentGame(), nullptr);
  Show(EMenuId::ID_SUMMARY);
  const auto summary = Top<TMenuSummaryDialog>();
  ASSERT_NE(summary, nullptr);
  Frame();
  EXPECT_EQ(TopId(), EMenuId::ID_SUMMARY);
}

// A won shift left for the map: its points and the next stage are in the
// profile as the game saves it when the hotel screen goes, read back by a
// new start of the game.
TEST_F(HotelGameTest, AWonShiftLeftForTheMapIsInTheSavedProfile) {
  Profiles()->SelectProfile(L"Ada");
  auto screen = Open(3, 0);
  ASSERT_NE(screen, nullptr);
  auto& hotel = static_cast<THotelImpl&>(*screen->GetHotel());
  hotel.GetPlayer()->miScore = 700;
  hotel.SetState(EHotelState::Results);
  Settle();
  ASSERT_EQ(TopId(), EMenuId::ID_SUMMARY);
  Top<TMenuBase>()->FindButton("MapButton")->mWidget->FireClickCallback();
  Settle();
  EXPECT_EQ(TopId(), EMenuId::ID_SELECT_LEVEL);
  ProbeHotelGame::sRealCore.reset();
  screen.reset();

  Profiles()->Shutdown();
  app.reset();
  Kit::ResetGlobalProfileState();
  registry.SetProfileManager(std::make_shared<Kit::ProfileManager>(1));
  // The game starts in its own folder, as the first start did.
  std::filesystem::current_path(folder.Path());
  Start();
  Profiles()->SelectProfile(L"Ada");
  const auto profile = CurrentGameProfile();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->GetLevelPointCount(3), 700);
  EXPECT_EQ(profile->GetLevelStage(3), 1);
}
