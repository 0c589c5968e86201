// The set-up of stage 0 from the game's own Level_00.xml, as the build
// packs it: every object the level places is made where the level puts
// it, and every guest the stage sends finds its template, its luggage and
// the item templates of the requests it makes.
#include "hotel/core/GameLevelFixture.h"

#include "animation/elements/AnimationSceneElements.h"
#include "app/core/PakInterface.h"
#include "clip/TGraph.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/TLuggage.h"
#include "hotel/characters/THotelCustomer.h"
#include "resources/ResourceManager.h"
#include "support/ImageMemoryBackend.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"
#include "hotel/core/PathNodes.h"
#include "hotel/core/THotelImpl.h"
#include "menu/TButton.h"
#include "hotel/core/config/TCustomerConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TLevelConfig.h"

#include <cstdio>
#include <string>
#include <utility>

namespace {

using GameLevelTest::GameLevelSetUpTest;

// The clickable areas the set-up adds to the hotel screen go with the
// shift: none is left bound to a shift that is gone.
TEST_F(GameLevelSetUpTest, TearingTheShiftDownTakesItsClickableAreasOffTheScreen) {
  const std::size_t areas = shift->GetDefinitionButtons().size();
  ASSERT_GT(areas, 0u);
  ASSERT_NE(screen->FindButton("Room01Def"), nullptr);
  const std::size_t before = screen->GetButtons().size();
  shift.reset();
  hotel.reset();
  EXPECT_EQ(screen->FindButton("Room01Def"), nullptr);
  EXPECT_EQ(screen->GetButtons().size(), before - areas);
}

TEST_F(GameLevelSetUpTest, DesksStoreAndRoomsStandWhereTheLevelPutsThem) {
  const auto& desks = shift->GetReceptions();
  ASSERT_EQ(desks.size(), 2u);
  const auto start = FindPathNode(hotel, "StartDef");
  ASSERT_NE(start, nullptr);
  for (const auto& desk : desks) {
    ASSERT_EQ(desk->GetSlots().size(), 3u) << desk->GetIndex();
    float previous = 0.0f;
    for (const auto& place : desk->GetSlots()) {
      // Places stand on the lobby floor, where the player starts, the
      // queue running away from the desk.
      EXPECT_FLOAT_EQ(place->mNode->mY, start->mY);
      EXPECT_GT(place->mNode->mX, previous);
      previous = place->mNode->mX;
    }
  }
  const auto& slots = shift->GetLuggageStore()->GetSlots();
  ASSERT_EQ(slots.size(), 4u);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Slot%02d", static_cast<int>(i));
    EXPECT_EQ(slots[i]->mSlotClip, Clip(std::string("_root.LuggageStore.") + name));
    EXPECT_EQ(slots[i]->mSlotClip->GetChildCount(), 0) << "an icon's place stays empty";
  }
  ASSERT_EQ(shift->GetRooms().size(), 2u);
  EXPECT_EQ(shift->GetRooms().at(1)->GetFloorNumber(), 2);
  EXPECT_EQ(shift->GetRooms().at(2)->GetFloorNumber(), 1);
  // Each room's definition is also the clickable area over its door, and
  // each fixture's over its picture.
  ASSERT_EQ(shift->GetDefinitionButtons().size(), 7u);
  for (const auto& [name, clip] :
       {std::pair{L"Room01Def", "_root.Room01"}, std::pair{L"Room02Def", "_root.Room02"},
        std::pair{L"FoodDef", "_root.Food"}, std::pair{L"DrinkDef", "_root.Drink"},
        std::pair{L"BookDef", "_root.Book"}, std::pair{L"LaundryDef", "_root.Laundry"},
        std::pair{L"TrashDef", "_root.Trash"}}) {
    ASSERT_EQ(shift->GetDefinitionButtons().count(name), 1u) << clip;
    EXPECT_EQ(shift->GetDefinitionButtons().at(name)->mClip.lock()->GetParent(), Clip(clip));
  }
  // The first night brings three guests.
  EXPECT_EQ(shift->GetCustomerSchedule().size(), 3u);
  EXPECT_NE(hotel->GetElevator(0), nullptr);
  EXPECT_NE(Clip("_root.Characters.Player"), nullptr);
}

// A guest of each template parks its luggage in the store: the icon shows
// in the slot's clip and is hit over the slot's place on the screen.
TEST_F(GameLevelSetUpTest, EachGuestsLuggageParksInTheStoreAndIsHitWhereItShows) {
  const auto store = shift->GetLuggageStore();
  std::vector<std::shared_ptr<THotelCustomer>> guests;
  std::vector<std::shared_ptr<TLuggage>> bags;
  for (const char* name : {"Ghoul", "Mummy"}) {
    SCOPED_TRACE(name);
    const auto clip = Clip(std::string("_library.") + name)->CloneTree();
    guests.push_back(std::make_shared<THotelCustomer>());
    guests.back()->TCharacter::Init(guests.back(), hotel, clip, nullptr);
    bags.push_back(TLuggage::Create(hotel, guests.back()));
    ASSERT_NE(bags.back(), nullptr);
    const auto slot = store->PutLuggage(bags.back());
    ASSERT_NE(slot, nullptr);
    guests.back()->SetLuggage(slot);
    slot->ShowLuggage();
    const Kit::KitVector2 at = slot->mSlotClip->GetWorldPosition();
    EXPECT_TRUE(bags.back()->HitTest(static_cast<int>(at.x) + 20, static_cast<int>(at.y) + 20));
    EXPECT_FALSE(bags.back()->HitTest(static_cast<int>(at.x) - 2, static_cast<int>(at.y) + 20));
  }
  EXPECT_EQ(bags[0]->CountWaiting(), 1u);
  EXPECT_EQ(bags[1]->CountWaiting(), 2u);
  EXPECT_EQ(store->GetSlots()[1]->mLuggage, bags[1]);
}

TEST_F(GameLevelSetUpTest, EveryGuestOfTheStageHasItsTemplateLuggageAndItemTemplates) {
  const auto config = hotel->GetConfig();
  for (const auto& entry : shift->GetCustomerSchedule()) {
    SCOPED_TRACE(entry->configName);
    const auto guest = Clip("_library." + entry->templateName);
    ASSERT_NE(guest, nullptr);
    const auto luggage = guest->FindChild("Luggage");
    ASSERT_NE(luggage, nullptr);
    const auto items = luggage->FindChild("Items");
    ASSERT_NE(items, nullptr);
    ASSERT_GT(items->GetChildCount(), 0);
    for (int n = 0; n < items->GetChildCount(); ++n) {
      char icon[16];
      std::snprintf(icon, sizeof icon, "Icon%02d", n);
      EXPECT_NE(luggage->FindChild(std::string("Icon.Normal.") + icon), nullptr) << icon;
      EXPECT_NE(luggage->FindChild(std::string("Icon.Highlight.") + icon), nullptr) << icon;
    }
    const auto customer = config->FindCustomerConfig(entry->configName);
    ASSERT_NE(customer, nullptr);
    for (const TRequestConfig& request : customer->mRequests) {
      const sRequestKindInfo* kind = FindRequestKindInfo(request.miKind);
      ASSERT_NE(kind, nullptr);
      // What is carried shows in the player's tray; a checkout is only
      // called for.
      if ((kind->category & (ERequestCategory::Carry | ERequestCategory::Laundry)) != 0) {
        EXPECT_NE(Clip(std::string("_library.Items.") + kind->name + ".Item"), nullptr)
            << kind->name;
      }
      EXPECT_NE(Clip(std::string("_library.Items.") + kind->name + ".Request"), nullptr)
          << kind->name;
    }
  }
}

// Each room shows a lit star, and a guest served in it adds that star to
// the night's stars on the head-up display: three of them pay the first
// visit to the boarding house.
TEST_F(GameLevelSetUpTest, AGuestServedInAnyRoomAddsTheRoomsStarToTheNight) {
  int served = 0;
  for (const auto& [number, room] : shift->GetRooms()) {
    SCOPED_TRACE(number);
    EXPECT_EQ(room->CountStars(), 1);
    const auto guest = std::make_shared<THotelCustomer>();
    guest->TCharacter::Init(guest, hotel, Clip("_library.Ghoul")->CloneTree(), nullptr);
    room->SetCustomer(guest);
    guest->AssignRoom(room);
    shift->OnCustomerServed(guest);
    ++served;
    EXPECT_EQ(Text(*screen, "HUD.NormalBackground.StarsCount"), std::to_wstring(served));
  }
}

}  // namespace
