// What a press in the hotel takes when several things lie under the
// pointer, and what letting go of each queues for the player.
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TVisualRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelHucksterIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"

#include "InputFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Sets the stage for presses on things that may overlap: a peddler standing on his spot, a first
// guest with luggage and a second guest with a cat. The helpers put a thing on show at a chosen
// point; a test then presses and releases there and reads which object the shift holds as pressed
// and which named actions stand in the queue.
class HotelPressTest : public InputTest::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    // The peddler's second ahead of him passes, he walks the 20 units from
    // the door and stands on his spot.
    Step(5);
    // The tests below rest on these conditions. A fatal failure in SetUp makes googletest skip the
    // test body, so the helpers are not used on a level that lacks the peddler, the luggage or the
    // cat.
    ASSERT_EQ(Peddler()->GetTargetNode(), Node("Floor00Spot"));
    ASSERT_FALSE(Peddler()->IsMoving());
    ASSERT_NE(Guest(0)->GetLuggage(), nullptr);
    ASSERT_NE(Cat(1), nullptr);
  }
  std::shared_ptr<Kit::TGraphNode> Node(const std::string& name) const {
    return screen->GetScene()->mGraphs.front().FindNode(name);
  }
  // The peddler is expected to be the first intruder. The list must not be empty, and the cast
  // gives null if an intruder of another kind stands first.
  std::shared_ptr<THotelHucksterIntruder> Peddler() const {
    return std::dynamic_pointer_cast<THotelHucksterIntruder>(Impl().GetIntruders().front());
  }
  std::shared_ptr<THotelCatIntruder> Cat(int guest) const { return Guest(guest)->GetCat(); }
  // A trap laid on the peddler's spot, as his deploying hands it over.
  std::shared_ptr<THotelTrap> LayTrap() {
    const auto trap = THotelTrap::Create(hotel, Node("Floor00Spot"), Clip("_library.Snare"));
    // The trap goes to the shift through the event, which makes it pressable. If none could be
    // created, null is returned, and callers have to check for it.
    if (trap) Impl().OnHucksterEvent(trap);
    return trap;
  }
  // The guest's luggage shown in its store slot with its top left corner
  // at the point.
  std::shared_ptr<TLuggage> ShowLuggage(int guest, const Kit::KitVector2& at) {
    const auto place = Guest(guest)->GetLuggageShared();
    place->ShowLuggage();
    // The slot's clip is moved and the luggage comes along with it, so the point becomes the top
    // left corner of the area that takes the press.
    place->mSlotClip->SetAbsolutePosition(at.x, at.y);
    return Guest(guest)->GetLuggage();
  }
  // The guest settled in room 2 with a request on show there.
  std::shared_ptr<TRequest> ShowRequest(int guest) {
    Guest(guest)->AssignRoom(Room(2));
    Guest(guest)->StartRequestNow(3, 0.0f);
    // The result is null when the guest's current request is not a visual one, so callers assert
    // on it before using the plate.
    const auto request =
        std::dynamic_pointer_cast<TVisualRequest>(Guest(guest)->GetCurrentRequest());
    if (request) request->SetVisible(true);
    return request;
  }
  // A point clear of everything the tests lay out: a release here counts as letting go away from
  // the pressed thing.
  Kit::KitVector2 Far() const { return {1000.0f, 20.0f}; }
  // Gives the first queued action of that name, or null. The pointer belongs to the queue's entry,
  // so it must not be used once that action has been finished or cancelled.
  const THotelImpl::TAction* Queued(const std::string& name) const {
    for (const auto& action : *Impl().GetActionQueue())
      if (action->msName == name) return action.get();
    return nullptr;
  }
};

// Everything lies under one point on the first guest at the desk; each row
// takes the thing that won the row before away, and the next in line wins.
TEST_F(HotelPressTest, APressGoesToTheFirstOfMarkersPlatesLuggageTrapsIntrudersCatchesAndGuests) {
  const Kit::KitVector2 p(At(0).x - 15.0f, At(0).y - 5.0f);
  Impl().QueueAction("Room01Def", {}, nullptr);
  ASSERT_EQ(QueuedNames(), std::vector<std::string>{"Room01Def"});
  // The marker's background box moved to hold the point.
  const auto marker = Impl().GetActionQueue()->front()->mMarker;
  const Kit::KitVector2 box = marker->FindChild("Background")->GetWorldPosition();
  const Kit::KitVector2 at = marker->GetWorldPosition();
  // The marker is shifted by the distance its background box has to travel for its top left corner
  // to land 5 left of and 5 above the point. With the box at (100, 50) and the point at (300,
  // 200), the marker moves by (195, 145), whatever the offset between marker and box.
  marker->SetAbsolutePosition(at.x + p.x - 5.0f - box.x, at.y + p.y - 5.0f - box.y);
  const auto request = std::dynamic_pointer_cast<TVisualRequest>(ShowRequest(1));
  ASSERT_NE(request, nullptr);
  Clip("_root.Room02.Request")->SetAbsolutePosition(p.x, p.y);
  const auto luggage = ShowLuggage(0, {p.x - 5.0f, p.y - 5.0f});
  const auto trap = LayTrap();
  ASSERT_NE(trap, nullptr);
  // A trap's position is the bottom centre of its 40 x 40 picture, so placing it 20 below the
  // point puts the point in the picture's middle.
  trap->GetClip()->SetAbsolutePosition(p.x, p.y + 20.0f);
  Peddler()->PlaceAt(p.x, p.y + 20.0f);
  Cat(1)->StartRoaming();
  Cat(1)->PlaceAt(p.x, p.y + 20.0f);
  // The special action makes this guest one to catch instead of one to drag. It is put exactly
  // onto the first guest, so the last two rows differ by kind and not by place.
  Guest(1)->SetState(ECustomerState::SpecialAction);
  Guest(1)->PlaceAt(At(0).x, At(0).y);

  // The rows form a chain and must keep this order. Each check has to name its own thing while all
  // the later ones still lie under the point, and takeAway then clears the way for the next row.
  const struct {
    const char* what;
    std::function<bool()> taken;
    std::function<void()> takeAway;
  } order[] = {
      {"the marker of a queued action",
       [&] { return Impl().GetActionQueue()->front()->mbCancelled; },
       [&] { Impl().CancelAllActions(true); }},
      {"a guest's request plate",
       [&] { return Impl().GetPressedRequest() == request && Queued("Room02Def"); },
       [&] {
         // A plate queues its room on the press itself, so the release far away does not undo it.
         // Hiding the plate is therefore not enough: the queued action has to be cancelled too.
         request->SetVisible(false);
         Impl().CancelAllActions(true);
       }},
      {"luggage", [&] { return Impl().GetPressedLuggage() == luggage; },
       [&] { luggage->GetIconClip()->SetVisible(false); }},
      {"a trap", [&] { return Impl().GetPressedTrap() == trap; },
       [&] { trap->GetClip()->SetAbsolutePosition(900.0f, 700.0f); }},
      {"an intruder, past the peddler",
       [&] { return Impl().GetPressedIntruder() == Cat(1) && Peddler()->IsActive(); },
       // Let go away from it, the picked cat runs free again: it is moved
       // out of the way.
       [&] { Cat(1)->PlaceAt(900.0f, 700.0f); }},
      {"a guest to catch", [&] { return Impl().GetPressedCatchGuest() == Guest(1); },
       [&] { Guest(1)->PlaceAt(900.0f, 700.0f); }},
      {"the waiting guest to drag", [&] { return Impl().GetDraggedGuest() == Guest(0); },
       [&] { Guest(0)->PlaceAt(900.0f, 700.0f); }},
  };
  for (const auto& row : order) {
    SCOPED_TRACE(row.what);
    EXPECT_TRUE(Press(p));
    // The check stands between press and release because the release clears what the shift holds
    // as pressed.
    EXPECT_TRUE(row.taken());
    Release(Far());
    row.takeAway();
  }
  EXPECT_TRUE(Cat(1)->IsRoaming()) << "no catch was queued: the cat runs on";
  EXPECT_EQ(Impl().GetPressedCatchGuest(), nullptr) << "the release lets the catch go";
  // The peddler has been under the point all along. A press on him does not count as taken, which
  // is also why the cat could win its row past him.
  EXPECT_FALSE(Press(p)) << "only the peddler is left under the point";
}

TEST_F(HotelPressTest, LetGoOverTheLuggageQueuesAFetchFromItsStoreSlot) {
  const auto luggage = ShowLuggage(0, {300.0f, 560.0f});
  // The point is 10 right of and 10 below the slot's top left corner, so it falls on the luggage.
  const Kit::KitVector2 on(310.0f, 570.0f);
  Move(on);
  EXPECT_TRUE(luggage->GetIconClip()->FindChild("Highlight")->IsVisible())
      << "the luggage under the pointer lights up";
  Move(Far());
  EXPECT_FALSE(luggage->GetIconClip()->FindChild("Highlight")->IsVisible());

  const struct {
    const char* what;
    Kit::KitVector2 releasedAt;
    bool carried;  // the player already holds every piece
    bool queued;
  } releases[] = {
      {"over the luggage", on, false, true},
      {"away from it", Far(), false, false},
      {"with every piece in the player's chest", on, true, false},
  };
  // The rows share one level, so the queue is emptied at the start of each. The pieces given to
  // the player are not taken back, which is why that row comes last.
  for (const auto& release : releases) {
    SCOPED_TRACE(release.what);
    Impl().CancelAllActions(true);
    if (release.carried) {
      for (const auto& slot : luggage->GetSlots())
        ASSERT_TRUE(Impl().GetPlayer()->AddItem(slot->mItem));
    }
    ASSERT_TRUE(Press(on));
    Release(release.releasedAt);
    // The pressed luggage must be forgotten after any release, whether or not it queued a fetch.
    EXPECT_EQ(Impl().GetPressedLuggage(), nullptr);
    const auto* action = Queued("LuggageAtBags0");
    ASSERT_EQ(action != nullptr, release.queued);
    if (!action) continue;
    EXPECT_EQ(QueuedNames().size(), 1u);
    EXPECT_FLOAT_EQ(action->mPosition.x, 300.0f) << "the marker goes by the luggage's picture";
    EXPECT_FLOAT_EQ(action->mPosition.y, 560.0f);
  }
}

TEST_F(HotelPressTest, ThePlayerFetchesThePressedLuggageFromItsSlot) {
  const auto luggage = ShowLuggage(0, {300.0f, 560.0f});
  // The piece is noted before the fetch, because afterwards none is left waiting to be found.
  const auto piece = luggage->FindFirstWaiting();
  ASSERT_TRUE(Press({310.0f, 570.0f}));
  Release({310.0f, 570.0f});
  ASSERT_EQ(QueuedNames(), std::vector<std::string>{"LuggageAtBags0"});
  // The limit of 100 steps keeps a player who gets stuck from hanging the test; the check of the
  // queue below then fails instead.
  for (int i = 0; i < 100 && !Impl().GetActionQueue()->empty(); ++i) Step();
  EXPECT_TRUE(Impl().GetActionQueue()->empty()) << "the player got to the slot";
  EXPECT_EQ(Impl().GetPlayer()->GetCurrentNode(), Node("Bags0"));
  EXPECT_TRUE(Impl().GetPlayer()->HasItem(piece));
  EXPECT_EQ(luggage->CountWaiting(), 0u);
  EXPECT_EQ(Guest(0)->GetLuggageShared()->mSlotClip->GetChildCount(), 0)
      << "nothing left to fetch, the store hides the luggage";
}

TEST_F(HotelPressTest, LetGoOverABusyTrapQueuesTheServantsJobUnlessItIsAlreadyBeingTakenAway) {
  const auto trap = LayTrap();
  ASSERT_NE(trap, nullptr);
  // The trap's position is the bottom centre of its 40 x 40 picture.
  const Kit::KitVector2 on(420.0f, 640.0f);
  const struct {
    const char* what;
    Kit::KitVector2 releasedAt;
    bool releaseAsked;
    bool queued;
  } releases[] = {
      {"over the trap", on, false, true},
      {"away from it", Far(), false, false},
      {"over a trap already asked to go", on, true, false},
  };
  for (const auto& release : releases) {
    SCOPED_TRACE(release.what);
    Impl().CancelAllActions(true);
    // Adding a release callback, even an empty one, is what marks the trap as asked to go. The
    // mark stays on the shared trap, so this row has to be the last.
    if (release.releaseAsked) trap->AddReleaseCallback(nullptr, nullptr);
    // The press is taken in all the rows, even for a trap already asked to go: whether a job is
    // queued is decided at the release.
    ASSERT_TRUE(Press(on));
    Release(release.releasedAt);
    EXPECT_EQ(Impl().GetPressedTrap(), nullptr);
    const auto* action = Queued("TrapAtFloor00Spot");
    ASSERT_EQ(action != nullptr, release.queued);
    if (!action) continue;
    // The trap's node is at (420, 650) and the picture is 40 x 40, so the marker is expected at
    // (440, 610).
    EXPECT_FLOAT_EQ(action->mPosition.x, 420.0f + 20.0f) << "half the picture right of its node";
    EXPECT_FLOAT_EQ(action->mPosition.y, 650.0f - 40.0f) << "its height above";
  }
}

TEST_F(HotelPressTest, LetGoOverACatQueuesTheCatchWhereItStandsAndHoldsIt) {
  const auto cat = Cat(1);
  cat->SetRoomNode(Node("Floor01Room01"));
  cat->StartRoaming();
  Step();
  ASSERT_TRUE(cat->IsMoving());
  // The cat has to come to rest at the next room's node first; the press point is fixed 10 above
  // that node and would miss a cat still on its way.
  for (int i = 0; i < 60 && cat->IsMoving(); ++i) Step();
  ASSERT_EQ(cat->GetTargetNode(), Node("Floor01Room02"));
  const Kit::KitVector2 on(720.0f, 490.0f);
  ASSERT_TRUE(Press(on));
  EXPECT_FALSE(cat->IsRoaming()) << "picked, it stays where it is";
  Release(Far());
  EXPECT_TRUE(QueuedNames().empty()) << "let go away from it";
  EXPECT_TRUE(cat->IsRoaming()) << "no catch is queued: it runs free again, to be caught later";

  // No frame passes between this call and the press, so the cat has had no time to walk away from
  // the point.
  cat->StartRoaming();
  ASSERT_TRUE(Press(on));
  Release(on);
  EXPECT_EQ(Impl().GetPressedIntruder(), nullptr);
  // The action is named after the node where the cat stands now, not after the room node it set
  // out from, so the player is sent to the right place.
  ASSERT_EQ(QueuedNames(), std::vector<std::string>{"IntruderAtFloor01Room02"});
  const auto* action = Queued("IntruderAtFloor01Room02");
  EXPECT_FLOAT_EQ(action->mPosition.x, 720.0f + 20.0f);
  EXPECT_FLOAT_EQ(action->mPosition.y, 500.0f - 40.0f);

  for (int i = 0; i < 100 && !Impl().GetActionQueue()->empty(); ++i) Step();
  EXPECT_EQ(Impl().GetPlayer()->GetCurrentNode(), Node("Floor01Room02"));
  EXPECT_TRUE(cat->IsCaught()) << "the player caught the cat he went after";
  // A caught cat is carried as an item, so it needs a free slot with the player; the next test
  // takes that slot away.
  EXPECT_TRUE(Impl().GetPlayer()->HasItem(cat->GetItem()));
}

// The player reaches the cat with his hands full: the catch fails, and the
// cat held for it runs free again, to be caught once he has room.
TEST_F(HotelPressTest, ACatchThatFailsLetsTheHeldCatRunAgain) {
  const auto cat = Cat(1);
  cat->SetRoomNode(Node("Floor01Room01"));
  cat->StartRoaming();
  Step();
  for (int i = 0; i < 60 && cat->IsMoving(); ++i) Step();
  // The player's free slots are filled with food below, which leaves none for the cat.
  const auto player = Impl().GetPlayer();
  while (player->HasFreeSlot()) player->AddItemOfKind(ERequestKind::Food);
  const Kit::KitVector2 on(720.0f, 490.0f);
  ASSERT_TRUE(Press(on));
  Release(on);
  ASSERT_EQ(QueuedNames(), std::vector<std::string>{"IntruderAtFloor01Room02"});
  EXPECT_FALSE(cat->IsRoaming()) << "held for the player";
  // A failed catch must still leave the queue, or the player would be stuck on it. The wait ends
  // in the same way as for a catch that succeeds.
  for (int i = 0; i < 100 && !Impl().GetActionQueue()->empty(); ++i) Step();
  ASSERT_TRUE(Impl().GetActionQueue()->empty());
  EXPECT_FALSE(cat->IsCaught()) << "no room in the tray";
  EXPECT_TRUE(cat->IsRoaming()) << "it runs free again";
}

TEST_F(HotelPressTest, APressedPeddlerIsOnlyMarkedAndTheActionAgainstHisSpotFreesHim) {
  const Kit::KitVector2 on(420.0f, 640.0f);
  EXPECT_FALSE(Press(on)) << "the peddler is not taken";
  EXPECT_TRUE(Peddler()->IsActive());
  Release(on);
  EXPECT_TRUE(QueuedNames().empty());

  // The action is queued by hand and is given no peddler: its name, made with the name of his
  // spot, is what ties it to him. Cancelling it has to release him just as finishing it would.
  Impl().QueueAction("IntruderAtFloor00Spot", {}, nullptr);
  ASSERT_EQ(QueuedNames(), std::vector<std::string>{"IntruderAtFloor00Spot"});
  Impl().CancelAllActions(true);
  EXPECT_FALSE(Peddler()->IsActive()) << "the action over, done or called off, lets him go";
}

TEST_F(HotelPressTest, LetGoOverAGuestToCatchQueuesTheCatchAtItsNode) {
  const auto guest = Guest(1);
  guest->SetState(ECustomerState::SpecialAction);
  // The action's name and the marker's position both come from this node, so it is read before the
  // presses and must exist.
  const auto node = guest->GetNextNode();
  ASSERT_NE(node, nullptr);
  const Kit::KitVector2 on(At(1).x + 15.0f, At(1).y - 5.0f);

  // Letting go elsewhere comes first and must leave nothing behind, neither a pressed guest nor an
  // action, so the second press starts from a clean state.
  ASSERT_TRUE(Press(on));
  Release(Far());
  EXPECT_EQ(Impl().GetPressedCatchGuest(), nullptr);
  EXPECT_TRUE(QueuedNames().empty());

  ASSERT_TRUE(Press(on));
  Release(on);
  const std::string name = "CustomerAt" + node->mName;
  ASSERT_EQ(QueuedNames(), std::vector<std::string>{name});
  // The marker follows the same rule as for a trap, half the width to the right of the node and
  // the full height above it, but uses the guest's hit size.
  EXPECT_FLOAT_EQ(Queued(name)->mPosition.x, node->mX + 0.5f * guest->GetHitWidth());
  EXPECT_FLOAT_EQ(Queued(name)->mPosition.y, node->mY - guest->GetHitHeight());
}

// Only a sleepwalker can be caught: a guest in its special action for
// anything else is a failed action once the player gets to it.
TEST_F(HotelPressTest, CatchingAGuestThatIsNotSleepwalkingFailsTheAction) {
  const auto guest = Guest(1);
  // The request is started before the special action is set, so that the guest is in that state
  // for a reason other than sleepwalking when the player arrives.
  guest->StartRequestNow(3, 0.0f);
  guest->SetState(ECustomerState::SpecialAction);
  const Kit::KitVector2 on(At(1).x + 15.0f, At(1).y - 5.0f);
  ASSERT_TRUE(Press(on));
  Release(on);
  ASSERT_EQ(QueuedNames().size(), 1u);
  for (int i = 0; i < 100 && !Impl().GetActionQueue()->empty(); ++i) Step();
  // The player does reach the desk: the press and the queueing go through as usual, and the
  // refusal comes on arrival. It plays the sound of a cleared queue once and leaves the guest's
  // state alone.
  EXPECT_EQ(Impl().GetPlayer()->GetCurrentNode(), Node("Desk1"));
  EXPECT_EQ(
      std::count(screen->played.begin(), screen->played.end(), "SOUND_GM_EVENT_CLEAR_ACTIONS"), 1);
  EXPECT_EQ(guest->GetState(), ECustomerState::SpecialAction);
}

TEST_F(HotelPressTest, APressOnAPlateQueuesItsRoomOnceAndTheReleaseQueuesNothingMore) {
  const auto request = ShowRequest(1);
  ASSERT_NE(request, nullptr);
  const Kit::KitVector2 on(730.0f, 280.0f);
  ASSERT_TRUE(Press(on));
  Release(on);
  EXPECT_EQ(Impl().GetPressedRequest(), nullptr);
  // Comparing the whole list, and not just looking for the name, catches a second entry added by
  // the release.
  EXPECT_EQ(QueuedNames(), std::vector<std::string>{"Room02Def"});

  request->Complete();
  // The action from the first press is still queued and has to go, or the empty queue checked
  // below would prove nothing.
  Impl().CancelAllActions(true);
  EXPECT_FALSE(Press(on)) << "a finished request's plate takes no press";
  EXPECT_TRUE(QueuedNames().empty());
}

TEST_F(HotelPressTest, TheReleaseOfADefinitionAreaIsTheShiftsRelease) {
  ShowLuggage(0, {300.0f, 560.0f});
  ASSERT_TRUE(Press({310.0f, 570.0f}));
  const auto area = screen->FindButton("Room01Def");
  ASSERT_NE(area, nullptr);
  ASSERT_NE(area->mWidget, nullptr);
  ASSERT_TRUE(area->mWidget->mLeftRelease);
  // The callback gets no position, and this area is not what was pressed. The release still has to
  // end the shift's own press on the luggage, with the pointer where the press left it.
  area->mWidget->mLeftRelease();
  EXPECT_EQ(QueuedNames(), std::vector<std::string>{"LuggageAtBags0"});
}

TEST_F(HotelPressTest, EachChangeOfTheRightButtonCallsOffTheQueue) {
  widgets.AddWidget(screen.get());
  attached.push_back(screen);
  // The count runs over the whole test, so the expected values add up: 1 after the press, 2 after
  // the release, and still 2 when there was nothing to cancel.
  const auto clears = [this] {
    return std::count(screen->played.begin(), screen->played.end(), "SOUND_GM_EVENT_CLEAR_ACTIONS");
  };
  Impl().QueueAction("Room01Def", {}, nullptr);
  Impl().QueueAction("Room02Def", {}, nullptr);
  // The right button is passed as -1. The queue is cleared in the step after the change, not in
  // the mouse call, so a Step follows each one.
  widgets.MouseDown(20, 20, -1);
  Step();
  EXPECT_TRUE(QueuedNames().empty()) << "pressed";
  EXPECT_EQ(clears(), 1);
  Step();
  // Queued while the button is still down: the action has to survive the next step, because it is
  // the change of the button that clears the queue and not its being held.
  Impl().QueueAction("Room01Def", {}, nullptr);
  Step();
  EXPECT_EQ(QueuedNames().size(), 1u) << "held down";
  widgets.MouseUp(20, 20, -1);
  Step();
  EXPECT_TRUE(QueuedNames().empty()) << "let go";
  EXPECT_EQ(clears(), 2);
  widgets.MouseDown(20, 20, -1);
  Step();
  EXPECT_EQ(clears(), 2) << "an empty queue has nothing to call off";
}

class KeyDragTest : public InputTest::InputFixture {
 protected:
  // The flag is set in the constructor because googletest runs it before SetUp, so it already
  // holds when the level is built.
  KeyDragTest() { withKey = true; }
};

TEST_F(KeyDragTest, WithAKeyTheKeyFollowsThePointerAndTheGuestWaitsUntilItIsDropped) {
  const auto key = Clip("_root.Key");
  const Kit::KitVector2 home = At(0);
  ASSERT_TRUE(Press({home.x - 15.0f, home.y - 5.0f}));
  EXPECT_TRUE(key->IsVisible());
  Move({550.0f, 340.0f});
  // The key sits exactly at the pointer, without the grab offset that a guest carried by itself
  // keeps.
  EXPECT_FLOAT_EQ(key->GetWorldPosition().x, 550.0f);
  EXPECT_FLOAT_EQ(key->GetWorldPosition().y, 340.0f);
  EXPECT_FLOAT_EQ(At(0).x, home.x) << "the guest stays put";
  // The pointer is now far from the guest at the desk, so hovering alone would no longer flag it;
  // the running drag has to keep the flag.
  EXPECT_TRUE(Guest(0)->IsDragged()) << "the drag keeps its guest under the key";
  Release({550.0f, 340.0f});
  EXPECT_FALSE(key->IsVisible());
  EXPECT_EQ(Guest(0)->GetRoomShared(), Room(1));
}

}  // namespace
