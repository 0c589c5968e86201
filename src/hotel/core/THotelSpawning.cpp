/*
 * Turns due entries of the customer schedule into guests at a reception desk, and runs the frame
 * of the fixtures, intruders, traps and guests. SpawnCustomers marks an entry as spawned and hands
 * it to CreateCustomer, which clears the mark or queues itself again when the guest finds no room.
 * An entry leaves the schedule once its guest has a place or cannot be built, so IsShiftOver can
 * read an empty schedule as no guest still due.
 */
#include "hotel/core/THotelImpl.h"

#include "hotel/building/THotelElevator.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/THotelConfig.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TCommandManager.h"
#include "menu/TGameBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kSlotRetryDelay = 0.05f;

}  // namespace

void THotelImpl::SpawnCustomers() {
  bool tutorialMode = false;
  if (IsStepShown(mTutorial)) {
    if (mTutorial->GetCurrentStepName() != "SpawnCustomer") return;
    tutorialMode = true;
  }
  // Entries left when the clock runs out stay in the schedule, and IsShiftOver holds the shift
  // open for them until the overtime mark.
  if (!tutorialMode && !mScreen.IsEndless() && GetShiftTime() <= mElapsed) return;
  // A copy: a creation takes its entry out of the schedule (and the
  // endless stage puts it back at the end).
  const std::list<std::shared_ptr<TCustomerInfo>> schedule = mCustomerSchedule;
  for (const std::shared_ptr<TCustomerInfo>& entry : schedule) {
    // The tutorial ignores both the time and the mark. Otherwise the mark keeps an entry whose
    // retry is still queued from being created twice.
    if (!tutorialMode && (mElapsed < entry->spawnTime || entry->spawned)) continue;
    // A negative desk number becomes a huge one here and fails the range check below.
    const std::size_t desk = static_cast<std::size_t>(entry->reception);
    if (desk >= mReceptions.size() || !mReceptions[desk]->HasFreeSlot() || !mLuggageStore ||
        !mLuggageStore->HasFreeSlot())
      continue;
    // The mark goes up first: CreateCustomer may take it down again, and setting it afterwards
    // would undo that.
    entry->spawned = true;
    CreateCustomer(entry);
    if (tutorialMode) break;
  }
  if (IsStepShown(mTutorial, "SpawnCustomer")) mTutorial->GoToStep(nullptr);
}

void THotelImpl::CreateCustomer(const std::shared_ptr<TCustomerInfo>& entry) {
  const std::shared_ptr<Kit::Scene> scene = mScreen.Scene();
  const Kit::ClipBase::Ptr pattern =
      scene ? scene->GetClip("_library." + entry->templateName) : nullptr;
  const std::size_t index = static_cast<std::size_t>(entry->reception);
  const std::shared_ptr<TReception> desk =
      index < mReceptions.size() ? mReceptions[index] : nullptr;
  const Kit::ClipBase::Ptr characters = mScreen.RootChild("Characters");
  if (!pattern || !desk || !desk->HasFreeSlot() || !mLuggageStore ||
      !mLuggageStore->HasFreeSlot() || !characters) {
    entry->spawned = false;
    return;
  }
  // UpdatePlay spawns before UpdateFixtures runs, so the desk's gaps are closed here, ahead of
  // TakeSlot.
  desk->AssignSlots();
  char name[32];
  std::snprintf(name, sizeof name, "Customer%02d", entry->number);
  const Kit::ClipBase::Ptr clip = characters->AddChildClone(pattern);
  if (!clip) {
    entry->spawned = false;
    return;
  }
  clip->SetName(name);
  const auto self = std::static_pointer_cast<IGame>(mSelf.lock());
  const std::shared_ptr<THotelCustomer> guest =
      THotelCustomer::Create(self, clip, mConfig->FindCustomerConfig(entry->configName));
  if (!guest) {
    // A guest its level cannot build (a cat template the library lacks)
    // would fail the same way on every frame: it is reported once and
    // taken off the schedule.
    characters->RemoveChild(clip);
    ReportConfigMessage(mConfig->LevelFilePath() + ": the guest \"" + entry->configName +
                        "\" cannot be made; it does not come");
    mCustomerSchedule.remove(entry);
    return;
  }
  const std::shared_ptr<TReceptionSlot> place = desk->TakeSlot(guest);
  if (!place) {
    // The guest is dropped with its clip and the whole creation runs again after the delay. The
    // mark stays up meanwhile.
    characters->RemoveChild(clip);
    const std::weak_ptr<THotel> weak = mSelf;
    mCommandManager->AddNamedCommand(
        [weak, entry] {
          if (const auto hotel = std::dynamic_pointer_cast<THotelImpl>(weak.lock()))
            hotel->CreateCustomer(entry);
        },
        "CreateCustomer", 0.0f, kSlotRetryDelay);
    return;
  }
  guest->SetPlace(place);
  guest->SetLuggage(mLuggageStore->PutLuggage(guest->GetLuggage()));
  // The early returns all lie above, so a guest without a desk place never gets into the list.
  mCustomers.push_back(guest);
  if (const std::shared_ptr<TGameBase> owner = GetOwner())
    owner->PlaySound("SOUND_GM_EVENT_CUSTOMER_ARRIVE");
  mCustomerSchedule.remove(entry);
  if (mScreen.IsEndless()) {
    const float time = GetShiftTime();
    // Rounds get shorter the longer the endless stage lasts, by at most 40 percent. With a shift
    // time of 100 and 2100 elapsed, the exponent is -2000/2000, less is about 25.3 and the round
    // about 74.7.
    const float less = time < mElapsed
                           ? 0.4f * time * (1.0f - std::exp(-(mElapsed - time) / (20.0f * time)))
                           : 0.0f;
    // The round counts from the old due time, not from now: due at 30 but created at 50, with a
    // round of 100, the entry is due again at 130.
    entry->spawnTime += time - less;
    entry->spawned = false;
    mCustomerSchedule.push_back(entry);
  }
  guest->SetState(ECustomerState::InReception);
  // A guest's cat is updated with the intruders and is found among them by TargetHandler.
  if (guest->GetCat()) mIntruders.push_back(guest->GetCat());
}

// The desks close their gaps, then the lifts, the rooms (their doors and
// progress bars), the intruders and the traps run their frame.
void THotelImpl::UpdateFixtures(const float dt) {
  for (const std::shared_ptr<TReception>& desk : mReceptions) desk->AssignSlots();
  for (const std::shared_ptr<THotelElevator>& elevator : mElevators) elevator->Update(dt);
  for (const auto& [number, room] : mRooms) room->Update(dt);
  const std::list<std::shared_ptr<THotelIntruder>> intruders = mIntruders;
  for (const std::shared_ptr<THotelIntruder>& intruder : intruders) intruder->Update(dt, mTimeLeft);
  const std::list<std::shared_ptr<THotelTrap>> traps = mTraps;
  for (const std::shared_ptr<THotelTrap>& trap : traps) trap->Tick();
}

// Every guest runs its frame; a guest whose stay is over leaves the scene.
void THotelImpl::UpdateGuests(const float dt) {
  const std::list<std::shared_ptr<THotelCustomer>> guests = mCustomers;
  for (const std::shared_ptr<THotelCustomer>& guest : guests)
    if (!guest->IsDone()) guest->Update(dt);
  // Removal waits until the updates are through, yet falls in the same frame, so the IsShiftOver
  // check that follows in UpdatePlay no longer counts these guests.
  mCustomers.remove_if([](const std::shared_ptr<THotelCustomer>& guest) {
    if (!guest->IsDone()) return false;
    const std::shared_ptr<Kit::ClipBase> clip = guest->GetClip();
    const std::shared_ptr<Kit::ClipBase> parent = clip ? clip->GetParent() : nullptr;
    if (parent) parent->RemoveChild(clip);
    return true;
  });
}

void THotelImpl::RemoveIntruder(const std::shared_ptr<THotelIntruder>& intruder) {
  if (intruder) mIntruders.remove(intruder);
}
