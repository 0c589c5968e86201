// The game core's services that the library's objects call, under the
// names both the services and the objects use: the message panel's
// blocker and rectangle, running commands, the lists, timers and screens.

#include "HoTestGame.h"

#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/ScreenList.h"
#include "widgets/cScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The fixture gives each test a fresh world, and game() hands out the base class, so the calls go
// through the interface the library itself uses.
struct GameServicesTest : ::testing::Test {
  HoTest::World world;
  Kit::GamesBase& game() { return *world.game; }
};

}  // namespace

TEST_F(GameServicesTest, ABlockedMessageStaysASecondLeavesThePanelAndStillCallsBack) {
  world.game->mTooltip = std::make_shared<Kit::cTooltip>();
  world.app->mStrings["TEXT_LONG"] = std::wstring(100, L'x');
  bool blocked = true;
  int hidden = 0;
  // The blocker captures the flag by reference, so changing the local variable later switches the
  // same installed function over.
  game().mTooltipBlocker = [&blocked] { return blocked; };
  Kit::sTooltipRequest request;
  request.msText = "TEXT_LONG";
  request.mOnHidden = [&hidden] { ++hidden; };
  EXPECT_EQ(game().ShowTooltip(request), 1.0f);
  EXPECT_EQ(game().mTooltip->GetTextId(), "");
  EXPECT_FALSE(game().mTooltip->IsVisible());
  // 0.5 and 0.4 make 0.9, still inside the second that was returned, so the callback must not have
  // run. The further 0.2 makes 1.1 and runs it once.
  game().mCommandManager.Update(0.5f);
  game().mCommandManager.Update(0.4f);
  EXPECT_EQ(hidden, 0);
  game().mCommandManager.Update(0.2f);
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(game().mRunningCommands.empty());

  // Unblocked, the same request is shown for its computed time.
  blocked = false;
  // The request can be used again after a blocked run. Its 100 characters now give 11 seconds
  // instead of the flat 1, and the panel takes the text id that it left empty before.
  EXPECT_EQ(game().ShowTooltip(request), 11.0f);
  EXPECT_EQ(game().mTooltip->GetTextId(), "TEXT_LONG");
}

TEST_F(GameServicesTest, ThePanelRectangleIsAStripBelowTheScreenWithoutAPanel) {
  game().LayoutTooltipPanel();
  // A 200 wide strip centred on the 1024 wide game starts at (1024 - 200) / 2 = 412. Its y of 768
  // is the screen's height, so it lies just out of view.
  EXPECT_EQ(game().mTooltipRect, (Kit::TRect<float>{412.0f, 768.0f, 200.0f, 60.0f}));

  // With a panel: as wide as its text and a margin, at least 800, centred.
  game().mTooltip = std::make_shared<Kit::cTooltip>();
  world.app->mStrings["TEXT_WIDE"] = std::wstring(112, L'x');  // 896 wide
  game().mTooltip->SetText("TEXT_WIDE");
  game().LayoutTooltipPanel();
  const auto height = static_cast<float>(static_cast<int>(game().mTooltip->GetBoxHeight() + 20.0f));
  // The text's 896 and a margin of 20 make 916, and (1024 - 916) / 2 = 54. The height is cut to
  // whole pixels, hence the cast through int above.
  EXPECT_EQ(game().mTooltipRect, (Kit::TRect<float>{54.0f, 0.0f, 916.0f, height}));
  world.app->mStrings["TEXT_NARROW"] = L"xx";
  game().mTooltip->SetText("TEXT_NARROW");
  game().LayoutTooltipPanel();
  // Two characters need only 16 + 20 = 36, so the minimum of 800 applies and x is (1024 - 800) / 2
  // = 112.
  EXPECT_EQ(game().mTooltipRect.x, 112.0f);
  EXPECT_EQ(game().mTooltipRect.w, 800.0f);
}

TEST_F(GameServicesTest, OnlyARunningCommandCanBeStoppedUnderEitherName) {
  int runs = 0;
  const std::shared_ptr<Kit::TCommand> done = game().RunCommand([&runs] { ++runs; }, 0.0f, 0.0f);
  game().mCommandManager.Update(0.1f);
  game().mCommandManager.Update(0.1f);
  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(game().mRunningCommands.empty()) << "a finished command leaves by itself";
  // The count is taken after the command has finished, to show that a refused stop leaves the
  // manager's own list alone too.
  const std::size_t managed = game().mCommandManager.GetCommandCount();
  EXPECT_FALSE(game().StopCommand(done));
  EXPECT_FALSE(game().CancelCommand(done));
  EXPECT_EQ(game().mCommandManager.GetCommandCount(), managed);

  const std::shared_ptr<Kit::TCommand> later = game().RunCommand([&runs] { ++runs; }, 0.0f, 5.0f);
  const std::shared_ptr<Kit::TCommand> other = game().RunCommand([&runs] { ++runs; }, 0.0f, 5.0f);
  // Both names work on the same list: what one has cancelled, the other no longer finds.
  EXPECT_TRUE(game().CancelCommand(later));
  EXPECT_FALSE(game().StopCommand(later));
  EXPECT_EQ(game().mRunningCommands, (std::vector<std::shared_ptr<Kit::TCommand>>{other}));
  // Sixty steps of 0.1 are about 6 seconds, past the 5 both commands were given. The counter goes
  // from 1 to 2 because the command that was not cancelled still runs.
  for (int i = 0; i < 60; ++i) game().mCommandManager.Update(0.1f);
  EXPECT_EQ(runs, 2) << "the stopped command never ran";
  EXPECT_FALSE(game().DropCommand(std::weak_ptr<Kit::TCommand>()));
}

TEST_F(GameServicesTest, AListIsRegisteredOnceAndGoneListsAreDroppedOnTheWay) {
  // The game keeps weak references, so these locals are what keeps the two lists alive.
  const auto shelf = Kit::HiddenObjectsList::Create(world.game, "Shelf");
  const auto drawer = Kit::HiddenObjectsList::Create(world.game, "Drawer");
  ASSERT_EQ(game().mHoLists.size(), 2u) << "each list registers itself";
  game().AddHiddenObjectsList(shelf);
  game().AddHoList(shelf);
  EXPECT_EQ(game().mHoLists.size(), 2u);
  {
    const auto gone = Kit::HiddenObjectsList::Create(world.game, "Gone");
    // The order was shelf, drawer, gone. Taking the drawer out leaves shelf and gone, and the end
    // of the scope then expires the second entry without shrinking the vector.
    game().RemoveHiddenObjectsList(drawer);
  }
  ASSERT_EQ(game().mHoLists.size(), 2u);
  EXPECT_TRUE(game().mHoLists[1].expired());
  game().RemoveHiddenObjectsList(nullptr);
  EXPECT_EQ(game().mHoLists.size(), 2u) << "an empty list does nothing at all";
  // Registering sweeps as it searches: the expired entry goes and the drawer is appended, so the
  // size stays 2 although the contents change.
  game().AddHiddenObjectsList(drawer);
  ASSERT_EQ(game().mHoLists.size(), 2u) << "the gone list was met and dropped";
  EXPECT_EQ(game().mHoLists[0].lock(), shelf);
  EXPECT_EQ(game().mHoLists[1].lock(), drawer);
}

TEST_F(GameServicesTest, ATimerIsStartedAgainByNameAndTakenOnceUnderEitherName) {
  game().StartTimer("Shelf");
  game().StartTimer("Drawer");
  game().mTimers[0].mTime = 4.5f;
  game().mTimers[1].mTime = 2.0f;
  // Starting a known name sets its 4.5 back to zero in place and adds no second entry.
  game().StartTimer("Shelf");
  ASSERT_EQ(game().GetTimers().size(), 2u);
  EXPECT_EQ(game().GetTimers()[0].mTime, 0.0f);
  EXPECT_EQ(game().TakeTimer("Drawer"), 2.0f);
  // Taking a timer removes it, so a second take gives 0, the same answer as for a name that was
  // never started.
  EXPECT_EQ(game().TakeTimer("Drawer"), 0.0f);
  EXPECT_EQ(game().TakeTimer("shelf"), 0.0f) << "names are compared whole and exactly";
  game().mTimers[0].mTime = 1.5f;
  EXPECT_EQ(game().StopTimer("Shelf"), 1.5f);
  EXPECT_TRUE(game().GetTimers().empty());
}

TEST_F(GameServicesTest, ANamedScreenIsShownUnderEitherName) {
  const auto screen = std::make_shared<Kit::cScreen>(*world.game);
  game().mScreenList.reset();
  EXPECT_FALSE(game().ShowNamedScreen("MajorHint", screen)) << "no list";
  game().mScreenList = std::make_shared<Kit::cScreenList>(world.game.get());
  EXPECT_EQ(game().ShowNamedScreen("MajorHint", screen), screen);
  // A name already in the list keeps its first screen. The new one passed here is not used, and
  // the old one is returned.
  EXPECT_EQ(game().AddScreen("MajorHint", std::make_shared<Kit::cScreen>(*world.game)), screen);
}
