// The player's actions against luggage on stage 0 of the game's own
// Level_00.xml: luggage parked in any slot of the store queues the walk to
// that slot, so every slot's node has a name the queue finds.
#include "hotel/core/GameLevelFixture.h"

#include "clip/TGraph.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/characters/THotelCustomer.h"
#include "support/MouseZoom.h"

#include <string>
#include <vector>

namespace {

class GameLevelPressTest : public GameLevelTest::GameLevelSetUpTest {
 protected:
  void SetUp() override {
    mRegistry.SetZoomManager(std::make_shared<KitTest::MouseZoom>());
    GameLevelSetUpTest::SetUp();
  }
};

TEST_F(GameLevelPressTest, LuggageInEverySlotOfTheStoreQueuesTheWalkToItsSlot) {
  const auto& slots = shift->GetLuggageStore()->GetSlots();
  ASSERT_FALSE(slots.empty());
  std::vector<std::shared_ptr<THotelCustomer>> guests;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE(slots[i]->mNode->mName);
    const auto clip = Clip("_library.Ghoul")->CloneTree();
    guests.push_back(std::make_shared<THotelCustomer>());
    guests.back()->TCharacter::Init(guests.back(), hotel, clip, nullptr);
    const auto luggage = TLuggage::Create(hotel, guests.back());
    ASSERT_NE(luggage, nullptr);
    ASSERT_EQ(shift->GetLuggageStore()->PutLuggage(luggage), slots[i]);
    guests.back()->SetLuggage(slots[i]);
    slots[i]->ShowLuggage();
    const Kit::KitVector2 at = slots[i]->mSlotClip->GetWorldPosition();
    shift->CancelAllActions(true);
    shift->QueueLuggageAction("Luggage", "", luggage, slots[i]->mNode);
    ASSERT_EQ(shift->GetActionQueue()->size(), 1u) << "the slot's node is a walk target";
    const auto& action = shift->GetActionQueue()->back();
    EXPECT_EQ(action->msName, "LuggageAt" + slots[i]->mNode->mName);
    EXPECT_FLOAT_EQ(action->mPosition.x, at.x);
    EXPECT_FLOAT_EQ(action->mPosition.y, at.y);
  }
}

}  // namespace
