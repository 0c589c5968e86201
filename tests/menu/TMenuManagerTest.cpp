/*
 * Tests the menu manager's stack: opening dialogs with ShowMenu, moving between menus with
 * SwitchTo, and the special ids that go back, on to the next menu or ask to close. The fixture
 * gives every row of the menu table a creator that makes a recording screen, so no real menu class
 * is needed. The manager tells the host about screens added, removed, shown or hidden, and the
 * host only records it. Tests therefore compare two views: the ids on the stack, listed from
 * bottom to top, and the host's lists.
 */
#include "menu/TMenuManager.h"

#include "menu/ICutsceneScreen.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuTable.h"
#include "support/MenuTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A screen that remembers which row made it and from which file.
class TestScreen : public TMenuBase, public ICutsceneScreen {
 public:
  // Keeps what the manager passes when it opens a cutscene, so the test can compare it with the
  // host's path.
  void SetCutscene(const std::string& path, int mode) override {
    cutscenePath = path;
    playMode = mode;
  }
  int row = -1;
  std::string cutscenePath;
  int playMode = 0;
};

// The application's side, recorded.
class Host : public ScreenTest::Host {
 public:
  void OnCloseMenuRequest() override { ++closeRequests; }
  std::string GetCutscenePath() override { return cutscene; }
  bool IsCutsceneShown() const override { return cutsceneShown; }
  void AddMenuScreen(const std::shared_ptr<Kit::Widget>& screen) override {
    added.push_back(screen);
  }
  // The removed list keeps the order of removal and also keeps the screens alive, so their rows
  // can still be read afterwards. The added list shrinks to the screens still present.
  void RemoveMenuScreen(const std::shared_ptr<Kit::Widget>& screen) override {
    removed.push_back(screen);
    added.erase(std::remove(added.begin(), added.end(), screen), added.end());
  }
  void SetScreenVisible(const std::shared_ptr<Kit::Widget>& screen, bool visible) override {
    visibility.emplace_back(screen, visible);
  }
  // Screens made here get no manager from their host; the tests call the manager themselves.
  std::shared_ptr<TMenuManager> GetMenuManager() const override { return nullptr; }

  int closeRequests = 0;
  std::string cutscene;
  bool cutsceneShown = false;
  std::vector<std::shared_ptr<Kit::Widget>> added;
  std::vector<std::shared_ptr<Kit::Widget>> removed;
  std::vector<std::pair<std::shared_ptr<Kit::Widget>, bool>> visibility;
};

class TMenuManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int id = 0; id < EMenuId::ID_COUNT; ++id) {
      // Ids without a row are skipped, here and in TearDown; 10 is one of them.
      if (!FindMenuInfo(id)) continue;
      SetMenuCreator(static_cast<EMenuId::TYPE>(id),
                     [this, id](const std::shared_ptr<IMenuHost>& app, const std::string& path) {
                       auto screen = std::make_shared<TestScreen>();
                       screen->Init(screen, app, path, {});
                       screen->row = id;
                       // Remembers each screen made, so a test can tell a menu that was reused
                       // from one that was built again.
                       created.push_back(screen);
                       return screen;
                     });
    }
    manager = TMenuManager::Create(host, EMenuId::ID_NONE);
  }
  // The creators capture the fixture and the table outlives it, so they are emptied before the
  // fixture goes away.
  void TearDown() override {
    for (int id = 0; id < EMenuId::ID_COUNT; ++id) {
      if (FindMenuInfo(id)) SetMenuCreator(static_cast<EMenuId::TYPE>(id), {});
    }
  }

  std::vector<int> Stack() const {
    std::vector<int> ids;
    for (const auto& entry : manager->GetMenus()) ids.push_back(entry.id);
    return ids;
  }
  // Null when the stack is empty, since casting a null pointer gives null.
  std::shared_ptr<TestScreen> Top() const {
    return std::dynamic_pointer_cast<TestScreen>(manager->GetTopMenu());
  }
  bool VisibleAfterUpdate(const std::shared_ptr<TMenuBase>& menu) {
    // Earlier reports are dropped, so the answer comes from this one update. A menu the manager
    // does not report counts as hidden, so false can also mean that it is no longer on the stack.
    host->visibility.clear();
    manager->Update(0.016f);
    for (const auto& [screen, visible] : host->visibility) {
      if (screen == menu) return visible;
    }
    return false;
  }

  std::shared_ptr<Host> host = std::make_shared<Host>();
  std::shared_ptr<TMenuManager> manager;
  std::vector<std::shared_ptr<TestScreen>> created;
};

using namespace EMenuId;

TEST_F(TMenuManagerTest, CreatedWithNoMenuAndKeysEnabled) {
  EXPECT_TRUE(manager->mbKeysEnabled);
  EXPECT_TRUE(manager->GetMenus().empty());
  EXPECT_EQ(manager->GetTopMenu(), nullptr);
  EXPECT_TRUE(created.empty());
}

TEST_F(TMenuManagerTest, TableHoldsTheRowsByIdAndName) {
  ASSERT_NE(FindMenuInfoByName("ID_BREIFING"), nullptr);
  // The row's name and its file name are spelled differently; the lookup goes by the name exactly
  // as written here.
  EXPECT_EQ(FindMenuInfoByName("ID_BREIFING")->xmlPath, "properties/menu/MenuBriefing.xml");
  EXPECT_EQ(FindMenuInfo(10), nullptr);
  EXPECT_TRUE(IsGameMenu(ID_HOTEL_GAME));
  EXPECT_TRUE(IsGameMenu(ID_BOARDING_HOUSE_GAME));
  EXPECT_FALSE(IsGameMenu(ID_MAIN));
  EXPECT_TRUE(IsRecreateMenu(ID_CUTSCENE));
  EXPECT_FALSE(IsRecreateMenu(ID_LOADING));
  EXPECT_FALSE(IsRecreateMenu(99));
  int rows = 0;
  // Walks 44 ids from -4 to 39, negative ones included, and expects a row for 21 of them. Adding
  // or removing a row changes that number.
  for (int id = -4; id < 40; ++id) rows += FindMenuInfo(id) ? 1 : 0;
  EXPECT_EQ(rows, 21);
}

TEST_F(TMenuManagerTest, ShowOpensADialogWithItsFileAndCallsTheCallback) {
  std::shared_ptr<TMenuBase> given;
  manager->ShowMenu(ID_INTRO, [&](const std::shared_ptr<TMenuBase>& menu) { given = menu; });
  ASSERT_NE(Top(), nullptr);
  EXPECT_EQ(given, manager->GetTopMenu());
  EXPECT_EQ(Top()->GetXmlPath(), "properties/menu/MenuIntro.xml");
  EXPECT_TRUE(manager->GetMenus().back().dialog);
  EXPECT_EQ(host->added.size(), 1u);

  // A path given by the caller takes the place of the one in the table.
  manager->ShowMenu(ID_SETTINGS_DIALOG, "properties/menu/Other.xml", {});
  EXPECT_EQ(Top()->GetXmlPath(), "properties/menu/Other.xml");
  // The menu on top is not opened twice.
  manager->ShowMenu(ID_SETTINGS_DIALOG, {});
  // Intro and settings made one screen each; the repeated call made none.
  EXPECT_EQ(created.size(), 2u);
}

TEST_F(TMenuManagerTest, BackClosesTheTopDialogOnly) {
  manager->SwitchTo(ID_MAIN, {});
  manager->ShowMenu(ID_SETTINGS_DIALOG, {});
  manager->ShowMenu(ID_CONFIRM_DIALOG, {});
  // ID_BACK is a command, not a menu: it takes the top entry off, through ShowMenu here and
  // through SwitchTo below.
  manager->ShowMenu(ID_BACK, {});
  EXPECT_EQ(Stack(), (std::vector<int>{ID_MAIN, ID_SETTINGS_DIALOG}));
  manager->SwitchTo(ID_BACK, {});
  EXPECT_EQ(Stack(), std::vector<int>{ID_MAIN});
  // A back with a switched-to menu on top removes it.
  manager->ShowMenu(ID_BACK, {});
  EXPECT_TRUE(Stack().empty());
  // Going back on an empty stack changes nothing.
  manager->ShowMenu(ID_BACK, {});
  EXPECT_TRUE(Stack().empty());
}

TEST_F(TMenuManagerTest, SwitchClosesDialogsAndReturnsToAMenuBelow) {
  manager->SwitchTo(ID_MAIN, {});
  const auto main = manager->GetTopMenu();
  manager->SwitchTo(ID_SELECT_LEVEL, {});
  manager->ShowMenu(ID_SETTINGS_DIALOG, {});
  manager->ShowMenu(ID_CONFIRM_DIALOG, {});
  bool called = false;
  // The stack is main, level map, settings, confirm. Main is already at the bottom, so the three
  // above it are removed and the same object is used again; as no menu is created, the callback
  // does not run.
  manager->SwitchTo(ID_MAIN, [&](const std::shared_ptr<TMenuBase>&) { called = true; });
  EXPECT_EQ(Stack(), std::vector<int>{ID_MAIN});
  EXPECT_EQ(manager->GetTopMenu(), main);
  EXPECT_FALSE(called);
  EXPECT_EQ(host->removed.size(), 3u);
  // The top dialog went first.
  EXPECT_EQ(std::dynamic_pointer_cast<TestScreen>(host->removed[0])->row, ID_CONFIRM_DIALOG);
}

TEST_F(TMenuManagerTest, RecreateMenusAreReplacedAndLeftBehindRemoved) {
  manager->SwitchTo(ID_SELECT_LEVEL, {});
  manager->SwitchTo(ID_HOTEL_GAME, {});
  // Holding the old screen keeps its address taken, so the comparison below cannot match by
  // accident.
  const auto first = manager->GetTopMenu();
  manager->SwitchTo(ID_HOTEL_GAME, {});
  EXPECT_NE(manager->GetTopMenu(), first);
  EXPECT_EQ(Stack(), (std::vector<int>{ID_SELECT_LEVEL, ID_HOTEL_GAME}));

  // Shown, the summary lies on top of the game; switched to, further down, it takes the game's
  // place, because a game is a recreate menu and is not left behind.
  manager->ShowMenu(ID_SUMMARY, {});
  EXPECT_EQ(Stack(), (std::vector<int>{ID_SELECT_LEVEL, ID_HOTEL_GAME, ID_SUMMARY}));
  manager->ShowMenu(ID_BACK, {});
  manager->SwitchTo(ID_SUMMARY, {});
  EXPECT_EQ(Stack(), (std::vector<int>{ID_SELECT_LEVEL, ID_SUMMARY}));
  // A switch to no menu still closes the recreate menus on top.
  manager->SwitchTo(ID_HOTEL_GAME, {});
  manager->SwitchTo(ID_NONE, {});
  // Only the game was closed: the summary under it is no recreate menu and stays.
  EXPECT_EQ(Stack(), (std::vector<int>{ID_SELECT_LEVEL, ID_SUMMARY}));
}

TEST_F(TMenuManagerTest, NextCloseAndNames) {
  // ID_NEXT stands for whatever menu the host has pending, here the credits.
  host->pending = ID_CREDITS;
  manager->SwitchTo(ID_NEXT, {});
  EXPECT_EQ(Stack(), std::vector<int>{ID_CREDITS});
  // ID_CLOSE goes to the host as a request and leaves the stack alone, by id as well as by name,
  // which makes two requests.
  manager->ShowMenu(ID_CLOSE, {});
  manager->SwitchToByName("ID_CLOSE", {});
  EXPECT_EQ(host->closeRequests, 2);
  manager->ShowMenuByName("ID_SETTINGS_DIALOG", {});
  EXPECT_EQ(Stack(), (std::vector<int>{ID_CREDITS, ID_SETTINGS_DIALOG}));
  bool called = false;
  // Going back opens no menu, so there is nothing to hand to the callback.
  manager->ShowMenuByName("ID_BACK", [&](const std::shared_ptr<TMenuBase>&) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_EQ(Stack(), std::vector<int>{ID_CREDITS});
  // An unknown name, an id without a row and the count itself are all ignored.
  manager->SwitchToByName("ID_NOTHING", {});
  manager->ShowMenu(40, {});
  manager->SwitchTo(EMenuId::ID_COUNT, {});
  EXPECT_EQ(Stack(), std::vector<int>{ID_CREDITS});
}

TEST_F(TMenuManagerTest, CutsceneRulePlaysTheCutsceneBeforeTheGame) {
  // While the host names a cutscene that has not been shown, a switch to a game opens the cutscene
  // instead and leaves the game's id pending. The path reaches the screen unchanged, backslashes
  // included.
  host->cutscene = "properties\\cutscene\\Cutscene_01_02.xml";
  manager->SwitchTo(ID_SELECT_LEVEL, {});
  manager->SwitchTo(ID_HOTEL_GAME, {});
  EXPECT_EQ(Stack(), (std::vector<int>{ID_SELECT_LEVEL, ID_CUTSCENE}));
  EXPECT_EQ(host->pending, ID_HOTEL_GAME);
  EXPECT_EQ(Top()->cutscenePath, host->cutscene);
  EXPECT_EQ(Top()->playMode, 1);
  // Marked as shown before moving on, so that ID_NEXT reaches the pending game. The cutscene is a
  // recreate menu and leaves the stack as the game arrives.
  host->cutsceneShown = true;
  manager->SwitchTo(ID_NEXT, {});
  EXPECT_EQ(Stack(), (std::vector<int>{ID_SELECT_LEVEL, ID_HOTEL_GAME}));
}

TEST_F(TMenuManagerTest, UpdateShowsTheMenusUnderUncoveringDialogs) {
  manager->SwitchTo(ID_MAIN, {});
  const auto main = manager->GetTopMenu();
  manager->ShowMenu(ID_SETTINGS_DIALOG, {});
  const auto settings = manager->GetTopMenu();
  // The settings dialog leaves the menu beneath it in view, while the loading screen hides both of
  // them.
  EXPECT_TRUE(VisibleAfterUpdate(main));
  EXPECT_TRUE(VisibleAfterUpdate(settings));
  manager->ShowMenu(ID_LOADING, {});
  EXPECT_FALSE(VisibleAfterUpdate(main));
  EXPECT_FALSE(VisibleAfterUpdate(settings));
  EXPECT_TRUE(VisibleAfterUpdate(manager->GetTopMenu()));
  // Two steps back close the loading screen and the settings, leaving main on top. The level map
  // then covers it, although main remains on the stack.
  manager->ShowMenu(ID_BACK, {});
  manager->ShowMenu(ID_BACK, {});
  manager->SwitchTo(ID_SELECT_LEVEL, {});
  EXPECT_FALSE(VisibleAfterUpdate(main));
}

TEST_F(TMenuManagerTest, RowWithoutAScreenClassOpensNothing) {
  // The row stays in the table and only its creator is emptied, so the id is known but no screen
  // can be made, and neither call adds an entry.
  SetMenuCreator(ID_CREDITS, {});
  manager->ShowMenu(ID_CREDITS, {});
  manager->SwitchTo(ID_CREDITS, {});
  EXPECT_TRUE(Stack().empty());
}

}  // namespace
