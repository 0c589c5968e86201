/*
 * Checks how a screen list registers screens by name and starts them, directly and through the
 * game's AddScreen, with a screen that counts its Show calls to tell which one was started.
 */
#include "HoTestGame.h"

#include "hiddenobject/ScreenList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CountingScreen : public Kit::cScreen {
 public:
  using cScreen::cScreen;
  void Show() override { ++shown; }
  int shown = 0;
};

}  // namespace

TEST(ScreenListTest, ANameKeepsItsFirstScreenAndStartsItAgain) {
  HoTest::World world;
  Kit::cScreenList list(world.game.get());
  const auto first = std::make_shared<CountingScreen>(*world.game);
  const auto second = std::make_shared<CountingScreen>(*world.game);
  EXPECT_EQ(list.Add("MajorHint", first), first);
  EXPECT_EQ(&first->GetOwner(), &list);
  // The name is already taken, so the first screen comes back and is shown a second time, while
  // the newcomer is neither shown nor given the list as its owner.
  EXPECT_EQ(list.Add("MajorHint", second), first);
  EXPECT_EQ(first->shown, 2);
  EXPECT_EQ(second->shown, 0);
  EXPECT_EQ(&second->GetOwner(), world.game.get());
  EXPECT_EQ(list.GetScreens().size(), 1u);
  // The list hands its screens the game's widget manager.
  EXPECT_EQ(list.GetScreenWidgetManager(), &world.manager);
}

TEST(ScreenListTest, ANullScreenRegistersNothing) {
  HoTest::World world;
  Kit::cScreenList list(world.game.get());
  EXPECT_FALSE(list.Add("Map", nullptr));
  EXPECT_TRUE(list.GetScreens().empty());
  const auto map = std::make_shared<CountingScreen>(*world.game);
  EXPECT_EQ(list.Add("Map", map), map);
  EXPECT_EQ(map->shown, 1);
}

TEST(ScreenListTest, TheGameAddsScreensOnlyThroughAList) {
  HoTest::World world;
  const auto screen = std::make_shared<CountingScreen>(*world.game);
  // The take-and-use game keeps a list from its construction.
  ASSERT_TRUE(world.game->mScreenList);
  // Without a list AddScreen yields a null result. The final count of 1 shows that the refused
  // attempt did not start the screen either.
  world.game->mScreenList.reset();
  EXPECT_FALSE(world.game->AddScreen("MajorHint", screen));
  world.game->mScreenList = std::make_shared<Kit::cScreenList>(world.game.get());
  EXPECT_EQ(world.game->AddScreen("MajorHint", screen), screen);
  EXPECT_EQ(screen->shown, 1);
}
