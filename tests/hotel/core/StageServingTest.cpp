// A guest of the game's stage 0 served end to end: given a room, it asks
// for its luggage and then for food; the player carries the luggage up,
// then walks to the kitchen's hatch, takes a plate, walks it up to the room
// and hands it over. Each request completes and the points the head-up
// display shows rise by what each delivery is worth.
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
#include "hotel/core/TTutorial.h"
#include "menu/TButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using GameLevelTest::GameLevelSetUpTest;

std::int32_t KindOf(const std::shared_ptr<TRequest>& request) {
  return request && request->GetItem() ? request->GetItem()->miKind : -1;
}

class StageServingTest : public GameLevelSetUpTest {
 protected:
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
  // Frames of a tenth of a second until the condition holds; false when
  // a minute of play goes by without it.
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Queue(const std::string& name) {
    const auto& buttons = shift->GetDefinitionButtons();
    const auto button = buttons.find(std::wstring(name.begin(), name.end()));
    ASSERT_NE(button, buttons.end()) << name;
    shift->QueueAction(name, button->second, nullptr);
    ASSERT_FALSE(shift->GetActionQueue()->empty()) << name << " is queued";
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
};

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
