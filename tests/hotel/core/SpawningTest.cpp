/*
 * Checks when scheduled guests enter the hotel and what comes in with them. The shared setup gives
 * the luggage icon real pixels and then starts the shift. Each test plays frames of a tenth of a
 * second past a due time and reads the guests, the schedule and the sounds played. A due guest
 * needs both a place at the desk and a slot in the luggage store.
 */
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/THotelImpl.h"

#include "resources/ResourceManager.h"
#include "support/ImageMemoryBackend.h"

#include "ShiftFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ShiftTest::ShiftFixture;

class SpawningTest : public ShiftFixture {
 protected:
  SpawningTest() { levelFile = "hotel/Spawning.xml"; }
  void SetUp() override {
    // The luggage icon needs a picture with pixels to be hit-tested.
    mResources->AddImage("IMAGE_ICON", 20, 20);
    auto image = std::make_shared<KitTest::ImageMemoryImage>();
    std::vector<std::uint32_t> pixels(20 * 20, 0xFFFFFFFF);
    // A failure here leaves SetUp before the shift is built, and gtest then skips the test body.
    ASSERT_TRUE(image->CreateFromPixels(20, 20, pixels.data()));
    Kit::ResourceManager::ImageRes* record = mResources->FindImageRes("IMAGE_ICON");
    record->mImage = image;
    image->SetResource(record);
    // Runs last, so the picture is already in place when the shift is set up.
    ShiftFixture::SetUp();
  }
  std::vector<std::string> Arrived() const {
    std::vector<std::string> names;
    for (const auto& guest : Impl().GetCustomers()) names.push_back(guest->GetClip()->GetName());
    return names;
  }
  // Counts arrival sounds, so a guest who has since left still counts, unlike in Arrived.
  long Arrivals() const {
    return std::count(screen->played.begin(), screen->played.end(),
                      "SOUND_GM_EVENT_CUSTOMER_ARRIVE");
  }
};

TEST_F(SpawningTest, DueGuestsArriveWhileTheDeskAndTheStoreHaveRoom) {
  StartPlaying();
  Step(5);
  EXPECT_TRUE(Arrived().empty()) << "due at 1 second of play";
  // Eleven frames in all, 1.1 seconds, just past the due time.
  Step(6);
  ASSERT_EQ(Arrived(), (std::vector<std::string>{"Customer00", "Customer01"}))
      << "both due guests in one frame";
  EXPECT_EQ(Arrivals(), 2);
  const auto desk = Impl().GetReceptions()[0];
  const auto store = Impl().GetLuggageStore();
  // Guests are listed in order of arrival and seated in slot order, so one counter matches both.
  int seat = 0;
  for (const auto& guest : Impl().GetCustomers()) {
    EXPECT_EQ(guest->GetState(), ECustomerState::InReception);
    ASSERT_NE(guest->GetCurrentRequest(), nullptr);
    EXPECT_EQ(guest->GetCurrentRequest()->GetItem()->miKind, ERequestKind::Reception);
    EXPECT_EQ(guest->GetPlace(), desk->GetSlots()[seat]);
    EXPECT_EQ(guest->GetCurrentNode(), desk->GetSlots()[seat]->mNode);
    ASSERT_NE(guest->GetLuggageShared(), nullptr);
    EXPECT_EQ(guest->GetLuggageShared()->mLuggage, guest->GetLuggage());
    EXPECT_EQ(Clip("_root.Characters." + guest->GetClip()->GetName()), guest->GetClip());
    ++seat;
  }
  EXPECT_FALSE(store->HasFreeSlot());

  // The third is due at 5 seconds; the desk is full.
  Step(50);
  EXPECT_EQ(Arrived().size(), 2u);
  // A place at the desk is not enough while the store is full.
  Impl().GetCustomers().front()->ReleasePlace();
  Step(2);
  EXPECT_EQ(Arrived().size(), 2u);
  // The desk already has a gap, so this slot is the last thing the third guest waits for.
  store->GetSlots()[0]->Release();
  Step(1);
  EXPECT_EQ(Arrived(), (std::vector<std::string>{"Customer00", "Customer01", "Customer02"}));
  EXPECT_EQ(Impl().GetCustomers().back()->GetPlace(), desk->GetSlots()[1])
      << "the desk closes its gap before seating the newcomer";

  // The fourth is due after the level's time: it never comes.
  Impl().GetCustomers().back()->ReleasePlace();
  // With desk and store both open again, only the level's time can keep the fourth guest out.
  store->GetSlots()[1]->Release();
  Step(300);
  // Meanwhile the waiting guests have lost their patience and left.
  EXPECT_EQ(Arrivals(), 3);
  // Guests who came have left the schedule; the entry that never came due in time stays.
  EXPECT_EQ(Impl().GetCustomerSchedule().size(), 1u);
}

TEST_F(SpawningTest, AGuestsCatJoinsTheIntruders) {
  host->session.SelectStage(4);
  StartPlaying();
  Step(11);
  ASSERT_EQ(Impl().GetCustomers().size(), 1u);
  const auto& guest = Impl().GetCustomers().front();
  ASSERT_NE(guest->GetCat(), nullptr);
  ASSERT_EQ(Impl().GetIntruders().size(), 1u);
  // The guest and the intruder list share one cat object, not two copies.
  EXPECT_EQ(Impl().GetIntruders().front(), guest->GetCat());
  EXPECT_EQ(guest->GetCat()->GetClip(), Clip("_root.Characters.Customer00Cat"));
}

TEST_F(SpawningTest, InTheEndlessStageAnArrivingGuestIsScheduledAgainALevelTimeLater) {
  host->session.ChooseEndless(true);
  host->session.SelectStage(10);
  StartPlaying();
  Step(11);
  ASSERT_EQ(Impl().GetCustomers().size(), 1u);
  // The entry is back in the schedule after the arrival, where a normal stage would have dropped
  // it.
  ASSERT_EQ(Impl().GetCustomerSchedule().size(), 1u);
  const auto& entry = Impl().GetCustomerSchedule().front();
  EXPECT_FLOAT_EQ(entry->spawnTime, 31.0f) << "1 + 30, before the level time is over";
  EXPECT_FALSE(entry->spawned);
}

}  // namespace
