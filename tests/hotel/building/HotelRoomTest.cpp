/*
 * Checks a hotel room against a small clip tree written as markup. The fixture builds the game
 * from kRoomClips, gives the door frame a content that can be tinted and then creates a room of
 * colour 1 and capacity 2. Tests drive it through guests, requests, door calls and Update, and
 * read the outcome from its getters and from the visibility and children of the named clips.
 * Callbacks are checked against a known number of Update steps. A test that needs a room lacking
 * some part removes the clip first and then creates another room on the same tree.
 */
#include "hotel/building/THotelRoom.h"

#include "animation/TImageExRenderable.h"
#include "clip/Clip.h"
#include "clip/TGraph.h"
#include "hotel/building/THotelDoor.h"
#include "hotel/building/THotelProgressBar.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/TItem.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/TCustomer.h"
#include "hotel/core/ColorKind.h"
#include "hotel/core/config/THotelConfigs.h"

#include "BuildingWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A guest of that colour kind, as a room sees it.
std::shared_ptr<TCustomer> Guest(const std::int32_t colour) {
  auto guest = std::make_shared<TCustomer>();
  guest->SetColorKind(colour);
  return guest;
}

// Room 1 of floor 2 with its door (frame, sign), three multipliers, a
// progress bar, stars and signs; the graph has its definition node, named
// by floor, and no guest place of its own.
const char* const kRoomClips = R"(
  <clip name="Room01">
    <clip name="Image"/><clip name="Frame"/><clip name="DND"/>
    <clip name="Request"><clip name="Background"/><clip name="Food"/><clip name="Drink"/></clip>
    <clip name="Multipliers"><clip name="X1"/><clip name="X2"/><clip name="X3"/></clip>
    <clip name="ProgressBar"><clip name="Progress"><clip name="Bar"/></clip><clip name="Icon"/></clip>
    <clip name="SecondRequest"/>
    <clip name="Item"/><clip name="SignDnd"/><clip name="TrapDeny"/>
    <clip name="Star00"/><clip name="Star01"/><clip name="Star02"/>
  </clip>
  <clip name="Room01Overlay"><clip name="Flowers"/></clip>
  <clip name="Room02"><clip name="Image"/></clip>
  <clip name="Library">
    <clip name="BookPlate"><clip name="HiddenLayer"/></clip>
    <clip name="Sheets"/><clip name="SheetsPlate"/>
  </clip>
  <clip name="Paths">
    <graph name="hotel">
      <node name="Floor02Room01" id="Room01Def" transx="100" transy="200"/>
      <node name="Floor01Room02" id="Room02Def" transx="300" transy="400"/>
      <node name="Room02Guest" id="Room02Customer" transx="320" transy="400"/>
    </graph>
  </clip>
)";

// gtest builds a new fixture for each test, so a clip that one test removes is back for the next.
class HotelRoomTest : public testing::Test {
 protected:
  void SetUp() override {
    // The game has to exist before the first world.Clip lookup, since the clips come from this
    // markup.
    world.MakeGame(kRoomClips);
    // Contents the door frame can be tinted on.
    world.Clip("_root.Room01.Frame")->SetContent(std::make_shared<Kit::TImageExRenderable>());
    // Both values are set before Create, because the first test expects them in the new room
    // without any further call.
    config->miColor = 1;
    config->miCapacity = 2;
    room = THotelRoom::Create(world.game, world.Clip("_root.Room01"), config);
  }
  // Reads the tint back from the frame's content. The cast result is used without a null check, so
  // this depends on the TImageExRenderable that SetUp puts on the frame.
  Kit::Color FrameTint() const {
    return std::dynamic_pointer_cast<Kit::TImageExRenderable>(
               world.Clip("_root.Room01.Frame")->GetContent())
        ->GetInheritedColor();
  }
  // Gives the index of the visible multiplier clip, so 0 stands for the first clip, or -1 when
  // none is visible. With two visible the test fails and the later index is returned.
  int ShownMultiplier() const {
    int shown = -1;
    const auto& clips = room->GetMultiplierClips();
    for (std::size_t i = 0; i < clips.size(); ++i) {
      if (clips[i]->IsVisible()) {
        // This has to be an EXPECT, as gtest's ASSERT macros return without a value and do not
        // compile in a function that returns int.
        EXPECT_EQ(shown, -1) << "two multipliers shown";
        shown = static_cast<int>(i);
      }
    }
    return shown;
  }

  // Members are destroyed in reverse order, so the room and its config go before the world they
  // were made in.
  BuildingTest::BuildingWorld world;
  std::shared_ptr<THotelRoomConfig> config = std::make_shared<THotelRoomConfig>();
  std::shared_ptr<THotelRoom> room;
};

TEST_F(HotelRoomTest, SetUpReadsNumbersColourAndHidesPlatesAndSigns) {
  EXPECT_EQ(room->GetRoomNumber(), 1);
  // The 2 comes from the node name Floor02Room01, found by the id Room01Def; the clip name Room01
  // carries no floor.
  EXPECT_EQ(room->GetFloorNumber(), 2);
  EXPECT_EQ(room->GetCapacity(), 2);
  EXPECT_EQ(room->GetColorKind(), 1);
  EXPECT_EQ(FrameTint(), ColorKindToColor(1));
  // Request has three children but yields two plates: Background is left out of the list, and it
  // stays visible while the plates are hidden.
  ASSERT_EQ(room->GetRequestPlates().size(), 2u);
  EXPECT_EQ(room->GetRequestPlates()[0]->GetName(), "Food");
  EXPECT_FALSE(room->GetRequestPlates()[1]->IsVisible());
  EXPECT_TRUE(world.Clip("_root.Room01.Request.Background")->IsVisible());
  EXPECT_FALSE(room->IsSignDndShown());
  EXPECT_FALSE(room->IsTrapDenyShown());
  EXPECT_EQ(ShownMultiplier(), 0);
  EXPECT_FALSE(room->GetProgressBar()->IsVisible());
  // "BackItem" is missing: the back anchor is "Item"; no "Particle": the
  // definition clip.
  EXPECT_EQ(room->GetBackItemAnchor(), room->GetItemAnchor());
  EXPECT_EQ(room->GetParticleClip(), world.Clip("_root.Room01"));
  ASSERT_NE(room->GetDefinitionShared(), nullptr);
  // No node has the id Room01Customer, so the guest's place falls back to the definition node.
  // Room02 below has such a node and gets it instead.
  EXPECT_EQ(room->GetCustomerSlot(), room->GetDefinitionShared());
  // A null config is accepted and leaves the colour at 0.
  const auto other = THotelRoom::Create(world.game, world.Clip("_root.Room02"), nullptr);
  EXPECT_EQ(other->GetFloorNumber(), 1);
  ASSERT_NE(other->GetCustomerSlot(), nullptr);
  EXPECT_EQ(other->GetCustomerSlot()->mName, "Room02Guest");
  EXPECT_EQ(other->GetColorKind(), 0);
}

// The count rises with each SetCustomer call whose guest matches the room's colour, up to the
// number of multiplier clips. A guest of another colour sets it to 0 and gives the room that
// colour.
TEST_F(HotelRoomTest, GuestsOfTheRoomsColourCountUpAndAnotherColourRepaintsIt) {
  // With three clips the third matching guest brings the count to 3, but the shown index stops at
  // 2, the last clip. The fourth changes nothing. The first guest of colour 3 repaints the room
  // and counts 0; the second matches the new colour and counts 1.
  const struct {
    int guestColour, count, multiplier, roomColour;
  } guests[] = {{1, 1, 1, 1}, {1, 2, 2, 1}, {1, 3, 2, 1}, {1, 3, 2, 1}, {3, 0, 0, 3}, {3, 1, 1, 3}};
  int n = 0;
  for (const auto& g : guests) {
    room->SetCustomer(Guest(g.guestColour));
    EXPECT_EQ(room->GetColorMatchCount(), g.count) << "guest " << n;
    EXPECT_EQ(ShownMultiplier(), g.multiplier) << "guest " << n;
    EXPECT_EQ(room->GetColorKind(), g.roomColour) << "guest " << n;
    EXPECT_EQ(FrameTint(), ColorKindToColor(g.roomColour)) << "guest " << n;
    ++n;
  }
}

TEST_F(HotelRoomTest, WithoutMultipliersTheCountStaysAtZero) {
  // The removal comes before Create so that the new room is set up without multipliers. The limit
  // on the count is then 0, and three matching guests leave it there.
  world.Clip("_root.Room01")->RemoveChild("Multipliers");
  const auto plain = THotelRoom::Create(world.game, world.Clip("_root.Room01"), config);
  for (int i = 0; i < 3; ++i) {
    plain->SetCustomer(Guest(1));
    EXPECT_EQ(plain->GetColorMatchCount(), 0);
  }
}

TEST_F(HotelRoomTest, TheDoorSignShowsWhileTheRoomHasAGuestAndFreeingKeepsTheCount) {
  // DND and SignDnd are separate children of the room; this test watches DND, which follows the
  // guest.
  const auto sign = world.Clip("_root.Room01.DND");
  EXPECT_FALSE(sign->IsVisible());
  room->SetCustomer(Guest(1));
  EXPECT_TRUE(sign->IsVisible());
  room->SetCustomer(nullptr);
  EXPECT_FALSE(sign->IsVisible());
  // A null guest is not treated as a colour mismatch, which would have set the count to 0.
  EXPECT_EQ(room->GetColorMatchCount(), 1);
  EXPECT_EQ(room->GetColorKind(), 1);
  EXPECT_EQ(room->GetCustomer(), nullptr);
}

TEST_F(HotelRoomTest, TheProgressBarFillsOverItsSecondsAndCallsBackOnceAboveNinetyNine) {
  int calls = 0;
  room->StartProgressBar(5.0f, [&calls] { ++calls; });
  EXPECT_TRUE(room->GetProgressBar()->IsVisible());
  // 49 steps of 0.1 make 4.9 of 5 seconds, a progress of 0.98, which is still below the 0.99 at
  // which the callback runs. The comparison has a tolerance because the steps are summed as
  // floats.
  for (int i = 0; i < 49; ++i) room->Update(0.1f);
  EXPECT_NEAR(room->GetProgressBar()->GetProgress(), 0.98f, 1e-4f);
  EXPECT_EQ(calls, 0);
  room->Update(0.1f);
  EXPECT_NEAR(room->GetProgressBar()->GetProgress(), 1.0f, 1e-4f);
  EXPECT_EQ(calls, 1);
  // The bar stays full during these steps, so a callback tied to the level alone would run ten
  // more times.
  for (int i = 0; i < 10; ++i) room->Update(0.1f);
  EXPECT_EQ(calls, 1);
  room->ResetProgressBar();
  EXPECT_FALSE(room->GetProgressBar()->IsVisible());
  // The reset also drops the stored callback, so the getter returns an empty function that tests
  // as false.
  EXPECT_FALSE(room->GetProgressBar()->GetOnFull());

  // One step of 0.016 is more than three times the 0.005 seconds, so this checks that progress
  // stops at 1. The second start earns its own single call, making 2.
  room->StartProgressBar(0.005f, [&calls] { ++calls; });
  EXPECT_FLOAT_EQ(room->GetProgressBar()->GetProgress(), 0.0f);
  room->Update(0.016f);
  EXPECT_FLOAT_EQ(room->GetProgressBar()->GetProgress(), 1.0f);
  EXPECT_EQ(calls, 2);
}

TEST_F(HotelRoomTest, ARoomWithoutABarNeverCallsBack) {
  world.Clip("_root.Room01")->RemoveChild("ProgressBar");
  const auto plain = THotelRoom::Create(world.game, world.Clip("_root.Room01"), config);
  EXPECT_EQ(plain->GetProgressBar(), nullptr);
  bool called = false;
  // Zero seconds followed by a one second step would fill any bar, so the flag stays false solely
  // because there is no bar to report.
  plain->StartProgressBar(0.0f, [&called] { called = true; });
  plain->Update(1.0f);
  EXPECT_FALSE(called);
}

TEST_F(HotelRoomTest, StarsFlowersAndSigns) {
  // Stars are counted by visibility: hiding the middle one leaves Star00 and Star02, in that
  // order.
  world.Clip("_root.Room01.Star01")->SetVisible(false);
  EXPECT_EQ(room->CountStars(), 2);
  const auto stars = room->CollectStars();
  ASSERT_EQ(stars.size(), 2u);
  EXPECT_EQ(stars[1]->GetName(), "Star02");
  room->SetFlowers(true);
  EXPECT_TRUE(room->HasFlowers());
  // The flowers hang in the sibling clip Room01Overlay, not under Room01 itself.
  EXPECT_TRUE(world.Clip("_root.Room01Overlay.Flowers")->IsVisible());
  room->SetFlowers(false);
  EXPECT_FALSE(world.Clip("_root.Room01Overlay.Flowers")->IsVisible());
  room->SetSignDnd(true);
  EXPECT_TRUE(room->IsSignDndShown());
}

TEST_F(HotelRoomTest, TheRoomsDoorOpensAndClosesWithTheRoom) {
  bool opened = false;
  // The callback is expected after two updates, not from within this call.
  room->OpenDoors([&opened] { opened = true; });
  room->Update(0.1f);
  room->Update(0.1f);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(room->AreDoorsOpen());
  EXPECT_NE(room->FindDoor("Room01"), nullptr);
}

TEST(HotelRoomWithoutClip, HasNoNumbersNoClipsAndADoorThatDoesNotHang) {
  // Game, clip and config may all be null; the numbers are then -1 and the clip lookups come back
  // empty.
  const auto room = THotelRoom::Create(nullptr, nullptr, nullptr);
  EXPECT_EQ(room->GetRoomNumber(), -1);
  EXPECT_EQ(room->GetFloorNumber(), -1);
  EXPECT_EQ(room->GetCustomerSlot(), nullptr);
  EXPECT_EQ(room->CountStars(), 0);
  bool closed = false;
  room->OpenDoors({});
  // The close is asked for before the open has run, and it waits its turn. Updates 1 and 2 serve
  // the open and 3 and 4 the close, so closed is still false after three.
  room->CloseDoors([&closed] { closed = true; });
  // One update sends the doors the open, the next finds them open; the
  // same for the close.
  for (int i = 0; i < 3; ++i) room->Update(0.1f);
  EXPECT_FALSE(closed);
  room->Update(0.1f);
  EXPECT_TRUE(closed);
}

}  // namespace

namespace {

// A request for an item of that kind and category, with its plate and its
// carried clip taken from the test's library.
std::shared_ptr<TRequest> RequestFor(BuildingTest::BuildingWorld& world, const std::int32_t kind,
                                     const std::int32_t category, const std::string& plate,
                                     const std::string& carried = "") {
  auto item = std::make_shared<TItem>();
  item->miKind = kind;
  item->miCategory = category;
  item->mRequestClip = world.Clip("_root.Library." + plate);
  // Without a carried name mItemClip stays null, and the request has just its plate to show.
  if (!carried.empty()) item->mItemClip = world.Clip("_root.Library." + carried);
  auto request = std::make_shared<TRequest>();
  // Init is handed the request's own shared pointer, so the request must already be owned by one
  // at this point.
  request->Init(request, nullptr, nullptr, item, 0.0f);
  return request;
}

TEST_F(HotelRoomTest, ARequestsPlateShowsOnceAndGoesWhenItIsHandled) {
  const auto book = RequestFor(world, ERequestKind::Book, ERequestCategory::Carry, "BookPlate");
  room->OnNewRequest(true, book);
  room->OnNewRequest(true, book);  // a second copy of the same name is refused
  const auto request = world.Clip("_root.Room01.Request");
  ASSERT_NE(request->FindChild("BookPlate"), nullptr);
  EXPECT_EQ(request->GetChildren().size(), 4u);  // Background, Food, Drink and the plate
  // Working on it shows the plate's hidden layer, and hides it again.
  room->ShowHiddenLayer(true, book);
  EXPECT_TRUE(request->FindChild("BookPlate.HiddenLayer")->IsVisible());
  room->ShowHiddenLayer(false, book);
  EXPECT_FALSE(request->FindChild("BookPlate.HiddenLayer")->IsVisible());
  // One call is enough to return to the three children of the markup, because the repeated request
  // added no second plate.
  room->OnRequestHandled(book);
  EXPECT_EQ(request->FindChild("BookPlate"), nullptr);
  EXPECT_EQ(request->GetChildren().size(), 3u);
}

TEST_F(HotelRoomTest, ARequestNotShownOnThePlateAddsNoPlate) {
  // The first argument decides whether the plate is shown; the request is otherwise the same as in
  // the test above.
  room->OnNewRequest(false,
                     RequestFor(world, ERequestKind::Book, ERequestCategory::Carry, "BookPlate"));
  EXPECT_EQ(world.Clip("_root.Room01.Request")->GetChildren().size(), 3u);
}

TEST_F(HotelRoomTest, LaundryLeavesItsSheetsInTheRoomUntilItIsHandled) {
  const auto laundry =
      RequestFor(world, ERequestKind::Laundry, ERequestCategory::Laundry, "SheetsPlate", "Sheets");
  // This request has a carried clip as well, so two clips appear: the sheets under Item and the
  // plate under Request. Handling it has to clear both.
  room->OnNewRequest(true, laundry);
  EXPECT_NE(world.Clip("_root.Room01.Item.Sheets"), nullptr);
  EXPECT_NE(world.Clip("_root.Room01.Request.SheetsPlate"), nullptr);
  room->OnRequestHandled(laundry);
  EXPECT_EQ(world.Clip("_root.Room01.Item.Sheets"), nullptr);
  EXPECT_EQ(world.Clip("_root.Room01.Request.SheetsPlate"), nullptr);
}

TEST_F(HotelRoomTest, AnExtraRequestStandsOnTheSecondPlate) {
  const auto extra = RequestFor(world, ERequestKind::Book, ERequestCategory::Carry, "BookPlate");
  room->OnExtraRequest(extra);
  EXPECT_NE(world.Clip("_root.Room01.SecondRequest.BookPlate"), nullptr);
  EXPECT_EQ(world.Clip("_root.Room01.Request.BookPlate"), nullptr);
  // An extra request is taken down here through OnRequestRemoved, and its plate must leave
  // SecondRequest.
  room->OnRequestRemoved(extra);
  EXPECT_EQ(world.Clip("_root.Room01.SecondRequest.BookPlate"), nullptr);
}

TEST_F(HotelRoomTest, ARoomWithoutPlatesShowsNothingOfItsRequests) {
  const auto other = THotelRoom::Create(world.game, world.Clip("_root.Room02"), nullptr);
  const auto book = RequestFor(world, ERequestKind::Book, ERequestCategory::Carry, "BookPlate");
  // Room02 has no Request, SecondRequest or Item clip, so each of these calls must pass without a
  // clip to work on. The one child expected afterwards is Image.
  other->OnNewRequest(true, book);
  other->OnExtraRequest(book);
  other->ShowHiddenLayer(true, book);
  other->OnRequestHandled(book);
  other->OnRequestRemoved(book);
  EXPECT_EQ(world.Clip("_root.Room02")->GetChildren().size(), 1u);
  // An empty request changes nothing either.
  room->OnNewRequest(true, nullptr);
  room->OnRequestHandled(nullptr);
  EXPECT_EQ(world.Clip("_root.Room01.Request")->GetChildren().size(), 3u);
}

}  // namespace
