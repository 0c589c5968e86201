// A guest of the game's stage 0 served end to end: given a room, it asks
// for its luggage and then for food; the player carries the luggage up,
// then walks to the kitchen's hatch, takes a plate, walks it up to the room
// and hands it over. Each request completes and the points the head-up
// display shows rise by what each delivery is worth. Each request stands
// on the room's plate while it is asked; the stay ends with the checkout,
// which pays its base and a tip for the guest's hearts.
#include "hotel/core/GameLevelFixture.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/sVar.h"
#include "clip/TGraph.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TTutorial.h"
#include "animation/TImageExRenderable.h"
#include "animation/TParticleControler.h"
#include "menu/TButton.h"
#include "particles/hgeParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

using GameLevelTest::GameLevelSetUpTest;

class StageServingTest : public GameLevelSetUpTest {
 protected:
  // As the game's start-up does, so that the level's particles are made.
  static void SetUpTestSuite() {
    GameLevelSetUpTest::SetUpTestSuite();
    HGE::RegisterParticleSystemMaker();
  }
  // The night is made two minutes long, enough for one guest's stay, with
  // the stage's first guest and a second one only near its end: the first
  // night's own schedule may be over before a guest is served.
  void ChangeLevel(Kit::Scene& level) override {
    const auto stage = level.mVars.at("Level00Cfg");
    for (Kit::sNamedSubVar& value : *stage->mSubVars) {
      if (value.mName == "Time") value.mValue = "120";
      if (value.mName == "Customers") value.mValue = "1,Client01,110,Client02(1)";
    }
  }
  // The guest's current request once it is of the kind and running, and
  // has run for more than the fast-service time, so that the delivery is
  // worth its plain points.
  std::shared_ptr<TRequest> WaitForRequest(const std::shared_ptr<THotelCustomer>& guest,
                                           const std::int32_t kind) {
    const bool asked = StepUntil([&] {
      const auto request = guest->GetCurrentRequest();
      return KindOf(request) == kind && request->GetState() == ERequestState::Active;
    });
    if (!asked) {
      const auto request = guest->GetCurrentRequest();
      ADD_FAILURE() << "the guest stands in state " << static_cast<int>(guest->GetState())
                    << " with a request of kind " << KindOf(request) << " in state "
                    << (request ? static_cast<int>(request->GetState()) : -1)
                    << "; the shift is in state " << static_cast<int>(hotel->GetState());
      return nullptr;
    }
    Frame(35);
    return guest->GetCurrentRequest();
  }
  // The briefing closed and play begun without the tutorial, until the
  // stage's first guest arrives; it is given room 1 and sets off.
  std::shared_ptr<THotelCustomer> GuestOfRoomOne() {
    Step(1);
    ClosePanel(OpenedPanel());
    Step(6);
    EXPECT_EQ(hotel->GetState(), EHotelState::Play);
    if (const auto tutorial = hotel->GetTutorial()) tutorial->Skip();
    if (!StepUntil([this] { return !shift->GetCustomers().empty(); })) return nullptr;
    const auto guest = shift->GetCustomers().front();
    const auto room = shift->GetRooms().at(1);
    room->SetCustomer(guest);
    guest->AssignRoom(room);
    guest->MoveToRoom();
    return guest;
  }
  // What the guest asks for now, fetched and handed over through the
  // player's queue: its luggage from the store, food and drink from their
  // shelves. True once the request is done.
  bool Serve(const std::shared_ptr<THotelCustomer>& guest) {
    const auto request = guest->GetCurrentRequest();
    const std::int32_t kind = KindOf(request);
    if (kind == ERequestKind::Luggage) {
      shift->OnLuggageAction(guest->GetLuggage());
    } else if (kind == ERequestKind::Food || kind == ERequestKind::Drink) {
      Queue(kind == ERequestKind::Food ? "FoodDef" : "DrinkDef");
      if (!StepUntil([&] { return hotel->GetPlayer()->HasKind(kind); })) return false;
    } else {
      ADD_FAILURE() << "a request of kind " << kind;
      return false;
    }
    Queue("Room01Def");
    return StepUntil([&] { return request->IsFinished(); }) &&
           request->GetState() == ERequestState::Completed;
  }
  // The picture the plate of the room's request area shows over its board.
  const Kit::Image* PlatePicture(const std::shared_ptr<THotelRoom>& room) const {
    const auto area = room->GetRequestArea();
    const auto plate = area && area->GetChildCount() == 1 ? area->GetChild(0) : nullptr;
    return Picture(plate ? plate->FindChild("Image") : nullptr);
  }
  static const Kit::Image* Picture(const std::shared_ptr<Kit::ClipBase>& clip) {
    const auto image =
        clip ? std::dynamic_pointer_cast<Kit::TImageExRenderable>(clip->GetContent()) : nullptr;
    return image ? image->GetImage() : nullptr;
  }
  const Kit::Image* TemplatePicture(const std::string& kind) const {
    return Picture(Clip("_library.Items." + kind + ".Request.Image"));
  }
  // Where the last frame drew the picture (its centre) and in
  // which turn; turn -1 when it was not drawn.
  struct Drawn {
    int turn = -1;
    Kit::KitVector2 at;
  };
  Drawn DrawnIn(const Kit::Image* picture) const {
    const auto& records = mGraphics.GetRecords();
    for (std::size_t i = 0; i < records.size(); ++i)
      if (picture && records[i].mImage == picture)
        return {static_cast<int>(i), records[i].mMatrix.GetTranslation()};
    return {};
  }
};

// Each request the guest asks stands on its room's plate, the item's
// picture on the board beside the door, with the puff of a new request;
// a press on the plate sends the player to the room, and the plate is
// taken down once the request is handled.
TEST_F(StageServingTest, ARequestStandsOnItsRoomsPlateUntilItIsHandled) {
  const auto guest = GuestOfRoomOne();
  ASSERT_NE(guest, nullptr) << "a guest arrives";
  const auto room = shift->GetRooms().at(1);
  ASSERT_NE(room->GetRequestArea(), nullptr);
  EXPECT_EQ(room->GetRequestArea()->GetChildCount(), 0) << "nothing asked yet";

  const auto luggage = WaitForRequest(guest, ERequestKind::Luggage);
  ASSERT_NE(luggage, nullptr);
  ASSERT_NE(PlatePicture(room), nullptr) << "the luggage stands on the plate";
  EXPECT_EQ(PlatePicture(room), TemplatePicture("Luggage"));
  EXPECT_TRUE(room->GetRequestArea()->GetChild(0)->IsVisible());
  // Drawn on the wall right of the door (76 wide, 134 high): the board,
  // and the suitcase over it, inside its frame.
  Frame();
  const Kit::KitVector2 door = room->GetDefinitionClip()->GetWorldPosition();
  const Drawn drawnBoard = DrawnIn(Picture(Clip("_library.Items.Luggage.Request.Board")));
  const Drawn suitcase = DrawnIn(TemplatePicture("Luggage"));
  ASSERT_GE(drawnBoard.turn, 0) << "the board is drawn";
  ASSERT_GT(suitcase.turn, drawnBoard.turn) << "the suitcase is drawn over it";
  EXPECT_GE(drawnBoard.at.x - 22.0f, door.x + 76.0f);
  EXPECT_LE(drawnBoard.at.x + 22.0f, door.x + 150.0f);
  EXPECT_GE(drawnBoard.at.y - 24.0f, door.y);
  EXPECT_LE(drawnBoard.at.y + 24.0f, door.y + 134.0f);
  EXPECT_LT(std::abs(suitcase.at.x - drawnBoard.at.x), 22.0f - 9.0f);
  EXPECT_LT(std::abs(suitcase.at.y - drawnBoard.at.y), 24.0f - 10.0f);

  // A press on the board queues the walk to the room.
  const auto board = room->GetRequestArea()->GetChild(0)->FindChild("Board");
  ASSERT_NE(board, nullptr);
  const Kit::KitVector2 at = board->GetWorldPosition();
  ASSERT_TRUE(shift->GetActionQueue()->empty());
  hotel->OnPress(static_cast<int>(at.x), static_cast<int>(at.y));
  hotel->OnRelease(static_cast<int>(at.x), static_cast<int>(at.y), 0);
  ASSERT_FALSE(shift->GetActionQueue()->empty()) << "the plate's press queues the room";
  shift->OnLuggageAction(guest->GetLuggage());
  ASSERT_TRUE(StepUntil([&] { return luggage->IsFinished(); }));
  EXPECT_EQ(luggage->GetState(), ERequestState::Completed) << "the press served the luggage";
  EXPECT_EQ(room->GetRequestArea()->GetChildCount(), 0) << "the plate is taken down";
  Frame();
  EXPECT_EQ(DrawnIn(Picture(Clip("_library.Items.Luggage.Request.Board"))).turn, -1)
      << "no board is drawn without a request";

  const auto food = WaitForRequest(guest, ERequestKind::Food);
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(PlatePicture(room), TemplatePicture("Food")) << "the next request goes up";
}

// The stay ends with the checkout: the guest asks for the bill at its
// door, the player calls there, and the head-up display shows the
// checkout's 50 points and the tip of 10 for each heart the guest has left.
TEST_F(StageServingTest, AServedGuestChecksOutForTheCheckoutPointsAndATipForItsHearts) {
  const auto guest = GuestOfRoomOne();
  ASSERT_NE(guest, nullptr) << "a guest arrives";
  const auto room = shift->GetRooms().at(1);
  std::shared_ptr<TRequest> checkout;
  for (int served = 0; served < 4 && !checkout; ++served) {
    ASSERT_TRUE(StepUntil([&] {
      const auto request = guest->GetCurrentRequest();
      return request && request->GetState() == ERequestState::Active &&
             guest->GetState() == ECustomerState::Request;
    })) << "the guest asks at its door";
    Frame(35);
    if (KindOf(guest->GetCurrentRequest()) == ERequestKind::Cash)
      checkout = guest->GetCurrentRequest();
    else
      ASSERT_TRUE(Serve(guest)) << "request " << served;
  }
  ASSERT_NE(checkout, nullptr) << "the last request of the stay is the checkout";
  EXPECT_EQ(PlatePicture(room), TemplatePicture("Cash")) << "the purse stands on the plate";
  const int hearts = guest->GetPatience()->miLevel;
  EXPECT_EQ(hearts, 3) << "served in time, the guest keeps its hearts";
  const int before = HudPoints();
  Queue("Room01Def");
  ASSERT_TRUE(StepUntil([&] { return checkout->IsFinished(); }));
  EXPECT_EQ(checkout->GetState(), ERequestState::Completed);
  EXPECT_EQ(hotel->GetPlayer()->GetCurrentNode(), shift->FindDef("Room01Def"))
      << "paid at the door";
  Frame();
  EXPECT_EQ(HudPoints(), before + 50 + 10 * hearts) << "the checkout and its tip";
  EXPECT_EQ(shift->GetComboKind(), ERequestKind::Cash);
  EXPECT_EQ(room->GetRequestArea()->GetChildCount(), 0);
  EXPECT_TRUE(StepUntil([&] { return guest->GetState() == ECustomerState::Served; }))
      << "nothing is left to ask for";
}

TEST_F(StageServingTest, AGuestsLuggageAndFoodAreFetchedAndDeliveredForTheirPoints) {
  Step(1);
  ClosePanel(OpenedPanel());
  Step(6);
  ASSERT_EQ(hotel->GetState(), EHotelState::Play);
  if (const auto tutorial = hotel->GetTutorial()) tutorial->Skip();
  ASSERT_TRUE(StepUntil([this] { return !shift->GetCustomers().empty(); })) << "a guest arrives";
  const auto guest = shift->GetCustomers().front();
  const auto player = hotel->GetPlayer();
  const auto room = shift->GetRooms().at(1);
  room->SetCustomer(guest);
  guest->AssignRoom(room);
  guest->MoveToRoom();

  // The luggage waits in the store, marked with the room, until the
  // player carries it up; taken out, the store hides it.
  const auto luggage = guest->GetLuggage();
  ASSERT_NE(luggage, nullptr);
  const auto place = guest->GetLuggageShared();
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->mSlotClip->GetChildCount(), 1) << "the luggage shows in its place";
  shift->OnLuggageAction(luggage);
  ASSERT_EQ(luggage->CountTaken(), 1u);
  EXPECT_TRUE(player->HasKind(ERequestKind::Luggage));
  EXPECT_EQ(place->mSlotClip->GetChildCount(), 0);

  const auto luggageRequest = WaitForRequest(guest, ERequestKind::Luggage);
  ASSERT_NE(luggageRequest, nullptr) << "the guest asks for its luggage in its room";
  const int before = HudPoints();
  Queue("Room01Def");
  ASSERT_TRUE(StepUntil([&] { return luggageRequest->IsFinished(); }));
  EXPECT_EQ(luggageRequest->GetState(), ERequestState::Completed);
  EXPECT_FALSE(player->HasKind(ERequestKind::Luggage));
  EXPECT_EQ(player->GetCurrentNode(), shift->FindDef("Room01Def")) << "delivered at the door";
  Frame();
  EXPECT_EQ(HudPoints(), before + 10) << "a luggage delivery, the first of its run";
  EXPECT_EQ(guest->GetLuggageShared(), nullptr) << "nothing left in the store";
  EXPECT_EQ(place->mLuggage, nullptr) << "its place is free again";

  // Food comes from the kitchen's hatch on the first floor.
  Queue("FoodDef");
  ASSERT_TRUE(StepUntil([&] { return player->HasKind(ERequestKind::Food); }))
      << "the player walks to the hatch and takes a plate";
  EXPECT_EQ(player->GetCurrentNode(), shift->FindDef("FoodDef"));
  EXPECT_EQ(player->CountKind(ERequestKind::Food), 1);

  const auto foodRequest = WaitForRequest(guest, ERequestKind::Food);
  ASSERT_NE(foodRequest, nullptr) << "the guest asks for food";
  const int beforeFood = HudPoints();
  Queue("Room01Def");
  ASSERT_TRUE(StepUntil([&] { return foodRequest->IsFinished(); }));
  EXPECT_EQ(foodRequest->GetState(), ERequestState::Completed);
  EXPECT_FALSE(player->HasKind(ERequestKind::Food)) << "the plate was handed over";
  Frame();
  EXPECT_EQ(HudPoints(), beforeFood + 10) << "food starts a run of its own";
  EXPECT_EQ(shift->GetComboKind(), ERequestKind::Food);
  EXPECT_EQ(shift->GetComboRun(), 1);
}

}  // namespace
