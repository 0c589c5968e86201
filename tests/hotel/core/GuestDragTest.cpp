// Dragging a waiting guest from the reception onto a room: which guest a
// press picks, what counts as a drag, and which rooms a drop may take.
#include "clip/sVar.h"

#include "InputFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using GuestDragTest = InputTest::InputFixture;

// IsDragged is checked here after a plain move, before any press: hovering already flags the guest
// that a press would pick. GetDraggedGuest is a separate thing and is read after the press.
TEST_F(GuestDragTest, APressOnOverlappingGuestsPicksTheLowerOneElseTheFirst) {
  Move(OnBoth());
  EXPECT_TRUE(Guest(0)->IsDragged()) << "same height: the guest that came first";
  EXPECT_FALSE(Guest(1)->IsDragged());
  // Screen y grows downwards, so adding 4 puts the second guest lower than the first, and it now
  // wins over the earlier place in the list. The pointer is moved to the same point again so that
  // the pick is made anew with the changed heights.
  Guest(1)->PlaceAt(At(1).x, At(1).y + 4.0f);
  Move(OnBoth());
  EXPECT_FALSE(Guest(0)->IsDragged());
  EXPECT_TRUE(Guest(1)->IsDragged());
  ASSERT_TRUE(hotel->OnPress(static_cast<int>(OnBoth().x), static_cast<int>(OnBoth().y)));
  EXPECT_EQ(Impl().GetDraggedGuest(), Guest(1));
  EXPECT_TRUE(Guest(1)->IsSelected());
  EXPECT_EQ(Guest(1)->GetClip()->GetParent(), Clip("_root.DraggedCustomer"));
}

TEST_F(GuestDragTest, APressThatReachesTheShiftTwiceStillPutsTheGuestBackHome) {
  // The parent has to be read before the first press, because a press hangs the guest's clip under
  // _root.DraggedCustomer. A second press that noted the parent afresh would take that drag layer
  // for the guest's home. The release at (650, 340) lies between the rooms, so the guest must go
  // back.
  const auto homeParent = Guest(0)->GetClip()->GetParent();
  const Kit::KitVector2 grab(At(0).x - 15.0f, At(0).y - 5.0f);
  ASSERT_TRUE(Press(grab));
  ASSERT_TRUE(hotel->OnPress(static_cast<int>(grab.x), static_cast<int>(grab.y)));
  Move({650.0f, 340.0f});
  Release({650.0f, 340.0f});
  EXPECT_EQ(Guest(0)->GetClip()->GetParent(), homeParent);
}

TEST_F(GuestDragTest, APressAwayFromEveryGuestIsNotTaken) {
  EXPECT_FALSE(Press({20.0f, 20.0f}));
  EXPECT_EQ(Impl().GetDraggedGuest(), nullptr);
}

TEST_F(GuestDragTest, TheGuestFollowsThePointerWithItsGrabOffset) {
  const Kit::KitVector2 start = At(0);
  // The pointer grabs 15 left of and 5 above the guest's position, and that gap has to last
  // through the drag: with the pointer at (400, 200) the guest stands at (415, 205).
  ASSERT_TRUE(Press({start.x - 15.0f, start.y - 5.0f}));
  Move({400.0f, 200.0f});
  Step();
  EXPECT_FLOAT_EQ(At(0).x, 415.0f) << "the frame's update leaves a carried guest where it is";
  EXPECT_FLOAT_EQ(At(0).y, 205.0f);
  Move({400.0f, 200.0f});
  Release({400.0f, 200.0f});
  Step();
  EXPECT_FLOAT_EQ(At(0).x, start.x) << "back on its desk";
  EXPECT_FLOAT_EQ(At(0).y, start.y);
}

// Both rooms count their edges as inside. The first spans x 500 to 600 and y 300 to 380, so a drop
// at x 600 or y 380 is taken while 601 or 381 sends the guest back.
TEST_F(GuestDragTest, DropRules) {
  const struct {
    const char* what;
    Kit::KitVector2 to;
    int room;  // 0: put back at the desk
  } drops[] = {
      {"inside the first room", {550.0f, 340.0f}, 1},
      {"on the first room's top left corner", {500.0f, 300.0f}, 1},
      {"on the first room's right edge", {600.0f, 340.0f}, 1},
      {"on the first room's bottom right corner", {600.0f, 380.0f}, 1},
      {"a pixel beyond the right edge", {601.0f, 340.0f}, 0},
      {"a pixel below the bottom edge", {550.0f, 381.0f}, 0},
      {"on the second room's bottom edge", {730.0f, 360.0f}, 2},
      {"between the rooms", {650.0f, 340.0f}, 0},
  };
  for (const auto& drop : drops) {
    SCOPED_TRACE(drop.what);
    // The level is rebuilt by hand for each row, since an accepted drop leaves the room occupied
    // and the guest away from its desk. Home position and parent are read after this, from the new
    // guests.
    TearDown();
    SetUp();
    const Kit::KitVector2 home = At(0);
    const auto homeParent = Guest(0)->GetClip()->GetParent();
    DragTo(0, drop.to);
    EXPECT_EQ(Impl().GetDraggedGuest(), nullptr);
    EXPECT_FALSE(Guest(0)->IsSelected());
    EXPECT_EQ(Guest(0)->GetClip()->GetParent(), homeParent);
    if (drop.room == 0) {
      EXPECT_EQ(Guest(0)->GetRoomShared(), nullptr);
      EXPECT_FLOAT_EQ(At(0).x, home.x);
      EXPECT_FLOAT_EQ(At(0).y, home.y);
      continue;
    }
    EXPECT_EQ(Guest(0)->GetRoomShared(), Room(drop.room));
    EXPECT_EQ(Room(drop.room)->GetCustomer(), Guest(0));
  }
}

TEST_F(GuestDragTest, AnOccupiedRoomRefusesTheDropAndShowsItsSignMeanwhile) {
  DragTo(0, {550.0f, 340.0f});
  ASSERT_EQ(Guest(0)->GetRoomShared(), Room(1));
  // The sign must appear as soon as the second guest is picked up, before it has moved anywhere
  // near the occupied room.
  ASSERT_TRUE(Press({At(1).x + 15.0f, At(1).y - 5.0f}));
  EXPECT_TRUE(Room(1)->IsSignDndShown());
  EXPECT_FALSE(Room(2)->IsSignDndShown());
  Move({550.0f, 340.0f});
  Release({550.0f, 340.0f});
  EXPECT_EQ(Guest(1)->GetRoomShared(), nullptr);
  EXPECT_FALSE(Room(1)->IsSignDndShown()) << "the sign goes when the drag ends";
  EXPECT_EQ(Room(1)->GetCustomer(), Guest(0));
}

TEST_F(GuestDragTest, ARoomShowingItsTrapDenySignRefusesTheDrop) {
  Clip("_root.Room01.TrapDeny")->SetVisible(true);
  DragTo(0, {550.0f, 340.0f});
  EXPECT_EQ(Guest(0)->GetRoomShared(), nullptr);
  // The same guest can be dragged again after the refusal, and room 2 takes it, so the sign closes
  // its own room and not the others.
  DragTo(0, {730.0f, 330.0f});
  EXPECT_EQ(Guest(0)->GetRoomShared(), Room(2));
}

TEST_F(GuestDragTest, ARoomInTheGuestsColourGivesTwentyPointsPerMatchInARow) {
  const auto points = [this] { return Impl().GetPlayer()->miScore; };
  // The mismatch comes first, while the score is still zero, so the 20 points checked below can
  // come from the match alone.
  DragTo(1, {730.0f, 330.0f});
  EXPECT_EQ(points(), 0) << "a room of another colour";
  DragTo(0, {550.0f, 340.0f});
  EXPECT_EQ(Room(1)->GetColorMatchCount(), 1);
  EXPECT_EQ(points(), 20);
  EXPECT_EQ(std::count(screen->played.begin(), screen->played.end(), "SOUND_GM_BONUS_COLOR_MATCH"),
            1);
}

TEST_F(GuestDragTest, TheSecondMatchInARowDoublesTheBonusAndFlowersAddTen) {
  const auto points = [this] { return Impl().GetPlayer()->miScore; };
  DragTo(0, {550.0f, 340.0f});
  ASSERT_EQ(points(), 20);
  // The room is emptied by hand so that it can take the second guest; its run of matches must
  // survive this. The total is then 20 from the first match, 10 for the flowers and 2 * 20 for the
  // second match, 70 in all.
  Room(1)->SetCustomer(nullptr);
  Room(1)->SetFlowers(true);
  DragTo(1, {550.0f, 340.0f});
  EXPECT_EQ(Room(1)->GetColorMatchCount(), 2);
  EXPECT_EQ(points(), 20 + 10 + 2 * 20);
}

TEST_F(GuestDragTest, AGuestMovedByNoMoreThanAPixelIsPutBack) {
  // The room's rectangle is moved under the desk, so only the distance
  // decides.
  Clip("_root.Room01")->SetAbsolutePosition(At(0).x - 50.0f, At(0).y - 60.0f);
  const struct {
    float dx;
    bool dropped;
  } moves[] = {{0.0f, false}, {1.0f, false}, {2.0f, true}};
  // The rows share one level, so the row that ends in a drop has to stay last: the first two put
  // the guest back at its desk, ready for the next press.
  for (const auto& move : moves) {
    SCOPED_TRACE(move.dx);
    const Kit::KitVector2 grab(At(0).x - 15.0f, At(0).y - 5.0f);
    ASSERT_TRUE(Press(grab));
    const Kit::KitVector2 to(grab.x + move.dx, grab.y);
    Move(to);
    Release(to);
    EXPECT_EQ(Guest(0)->GetRoomShared() != nullptr, move.dropped);
  }
}

TEST_F(GuestDragTest, AReleaseWithAnotherButtonLeavesTheDragGoing) {
  ASSERT_TRUE(Press({At(0).x - 15.0f, At(0).y - 5.0f}));
  Move({550.0f, 340.0f});
  // The point is one where room 1 would accept a drop, so the missing room shows that the release
  // was ignored, not that the drop was refused.
  Release({550.0f, 340.0f}, 1);
  EXPECT_EQ(Impl().GetDraggedGuest(), Guest(0));
  EXPECT_EQ(Guest(0)->GetRoomShared(), nullptr);
}

TEST_F(GuestDragTest, ARoomDefinitionWithoutItsClipEndsTheSearch) {
  auto broken = std::make_shared<Kit::sVar>();
  broken->mSubVars = std::make_shared<std::vector<Kit::sNamedSubVar>>(
      std::vector<Kit::sNamedSubVar>{{"clip", "_root.Nowhere"}});
  // The name sorts ahead of Room01Def, and the drop point lies in room 1, which would normally
  // take the guest. That it stays empty shows that a definition whose clip cannot be found stops
  // the search instead of being skipped.
  screen->GetScene()->mVars["Room00Def"] = broken;
  DragTo(0, {550.0f, 340.0f});
  EXPECT_EQ(Guest(0)->GetRoomShared(), nullptr);
  EXPECT_EQ(Room(1)->GetCustomer(), nullptr);
}

TEST_F(GuestDragTest, AGuestLostWhileDraggedSnapsBackOnTheNextMove) {
  const Kit::KitVector2 home = At(0);
  ASSERT_TRUE(Press({home.x - 15.0f, home.y - 5.0f}));
  Move({400.0f, 200.0f});
  // No release follows: the move after the change of state has to end the drag by itself, clear
  // the selection and put the guest back at its desk.
  Guest(0)->SetState(ECustomerState::Lost);
  Move({450.0f, 250.0f});
  EXPECT_EQ(Impl().GetDraggedGuest(), nullptr);
  EXPECT_FALSE(Guest(0)->IsSelected());
  EXPECT_FLOAT_EQ(At(0).x, home.x);
  EXPECT_FLOAT_EQ(At(0).y, home.y);
}

}  // namespace
