// What the player does on arriving at a queued action's target: serve the
// guest of a room, take an item from a shelf, hand in the laundry, empty
// the tray into the trash.
#include "hotel/core/THotelImpl.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TItemChest.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/TShiftRules.h"

#include "clip/ClipBase.h"
#include "menu/TGameBase.h"

#include <cctype>
#include <optional>

namespace {

const Kit::Color kWhite(255, 255, 255, 255);

// The fixtures the player fetches new items from, by their clickable name.
struct TItemShelf {
  const char* name;
  std::int32_t kind;
};
// ActionHandler looks a clickable's name up here and binds the kind beside it, so a new shelf
// needs only a new row.
constexpr TItemShelf kShelves[] = {
    {"PotionDef", ERequestKind::Potion}, {"DrinkDef", ERequestKind::Drink},
    {"FoodDef", ERequestKind::Food},     {"BookDef", ERequestKind::Book},
    {"GiftDef", ERequestKind::Gift},     {"PerfumeDef", ERequestKind::Perfume},
    {"CharmDef", ERequestKind::Charm}};

// Accepts exactly two digits: Room07Def passes, Room7Def does not. ActionHandler relies on this
// when it converts the two characters to a number without further checks.
bool IsRoomName(const std::string& name) {
  return name.size() == 9 && name.compare(0, 4, "Room") == 0 && name.compare(6, 3, "Def") == 0 &&
         std::isdigit(static_cast<unsigned char>(name[4])) &&
         std::isdigit(static_cast<unsigned char>(name[5]));
}

// The category is a bit mask, and one shared bit is enough. The request must not be null; one
// without an item has no category.
bool HasCategory(const std::shared_ptr<TRequest>& request, const std::int32_t category) {
  const std::shared_ptr<TItem> item = request->GetItem();
  return item && (item->miCategory & category) != 0;
}

}  // namespace

// Returns what is to run when the player arrives, not now. The hotel is held weakly, so an action
// left over after the shift does nothing. Names that are no room, laundry, trash or shelf go on to
// TargetHandler.
std::function<void()> THotelImpl::ActionHandler(const std::string& name) {
  const std::weak_ptr<THotel> weak = mSelf;
  const auto bind = [weak](auto call) -> std::function<void()> {
    return [weak, call] {
      if (const auto hotel = std::static_pointer_cast<THotelImpl>(weak.lock())) call(*hotel);
    };
  };
  if (IsRoomName(name)) {
    const auto room = mRooms.find(std::stoi(name.substr(4, 2)));
    // Room07Def looks up room 7. For an unknown number the target stays empty, and ExecuteAction
    // is later called with a null room.
    const std::weak_ptr<THotelRoom> target =
        room != mRooms.end() ? room->second : std::shared_ptr<THotelRoom>();
    return bind([target](THotelImpl& hotel) { hotel.ExecuteAction(target.lock()); });
  }
  if (name == "LaundryDef") return bind([](THotelImpl& hotel) { hotel.OnLaundryAction(false); });
  if (name == "TrashDef") return bind([](THotelImpl& hotel) { hotel.OnTrashAction(false); });
  for (const TItemShelf& shelf : kShelves) {
    if (name == shelf.name) {
      const std::int32_t kind = shelf.kind;
      return bind([kind](THotelImpl& hotel) { hotel.OnItemSourceAction(kind); });
    }
  }
  return TargetHandler(name);
}

// Does nothing unless a step is on show, so it may be called when no tutorial is running.
void THotelImpl::EndTutorialStep() {
  if (!IsStepShown(mTutorial)) return;
  mTutorial->HideAll();
  mTutorial->NextStep(nullptr);
}

void THotelImpl::CompleteRequest(const std::shared_ptr<TRequest>& request) {
  if (request) request->Complete();
}

bool THotelImpl::GiveItemToPlayer(const std::shared_ptr<TItem>& item) {
  return mPlayer && mPlayer->AddItem(item);
}

// Serves whatever the room's guest is asking for. The checks run in a fixed order: waiting at the
// door, a carried gift, then the active request by category (service, the old lady, laundry,
// carried items) and last a mess. A branch that deals with the request returns; what none of them
// handles ends in FailAction.
void THotelImpl::ExecuteAction(const std::shared_ptr<THotelRoom>& room) {
  // The hand-over, not the wait before it, ends a tutorial step.
  if (AwaitsHandOver(room)) return WaitAtDoor(room);
  const StepOnSuccess step(*this);
  if (!mPlayer) return;
  const std::shared_ptr<TCustomer> guest = room ? room->GetCustomer() : nullptr;
  // A gift becomes the room's flowers and serves nothing else.
  if (mPlayer->HasKind(ERequestKind::Gift) && room && !room->HasFlowers() && guest) {
    mPlayer->RemoveKind(ERequestKind::Gift);
    room->SetFlowers(true);
    return;
  }
  const std::shared_ptr<Kit::ClipBase> guestClip = guest ? guest->GetClip() : nullptr;
  // Request queues are keyed by the name of the guest's clip, so the guest is found through the
  // clip and not through the room.
  const std::shared_ptr<TRequest> request =
      FindActiveRequest(guestClip ? guestClip->GetName() : std::string());
  if (!request) return FailAction();
  // Time used so far, for the fast-service bonus; it is read before anything can complete the
  // request.
  const float elapsed = request->GetDuration() - request->GetTimeLeft();
  const std::shared_ptr<TItem> item = request->GetItem();
  // A request without an item gets -1 and has no category, so the branches below that use the item
  // are entered only when there is one.
  const std::int32_t kind = item ? item->miKind : -1;

  // Service requests need nothing on the tray. Yeti, Flasher and Velvio return early because their
  // request ends only after an animation; the rest complete at the bottom of this block.
  if (HasCategory(request, ERequestCategory::Service)) {
    // The combing ends the yeti's request once the player has turned.
    if (kind == ERequestKind::Yeti)
      return StartCombing(std::dynamic_pointer_cast<THotelCustomer>(guest), request);
    if (kind == ERequestKind::WakeUp) {
      if (const auto popup = CreatePointEffectAtCustomer(guest))
        popup->AddPointsAndText(Rules().servicePoints, 15, kWhite);
      AddPoints(Rules().servicePoints);
    } else if (kind == ERequestKind::Flasher || kind == ERequestKind::Velvio) {
      // Velvio shares the gesture but earns no points and shows no pop-up.
      if (kind == ERequestKind::Flasher) {
        if (const auto popup = CreatePointEffectAtCustomer(guest))
          popup->AddPointsAndText(Rules().servicePoints, 17, kWhite);
        AddPoints(Rules().servicePoints);
      }
      // The request is over once the player's gesture has played.
      const std::weak_ptr<TRequest> weak = request;
      mPlayer->SetAction(ECharacterAction::Bad, 0);
      mPlayer->PlayOnce(ECharacterAction::Idle, [weak] {
        if (const std::shared_ptr<TRequest> shown = weak.lock()) shown->Complete();
      });
      return;
    } else if (kind == ERequestKind::Cash) {
      ScoreCheckout(guest, CreatePointEffectAtCustomer(guest));
    }
    return request->Complete();
  }
  // The old lady at the door is the servant's errand; once she is gone
  // the request is over.
  if (kind == ERequestKind::Granny) {
    const std::shared_ptr<THotelGrannyIntruder> granny = FindGrannyAt(room);
    // With no old lady at this room there is nobody to send away, so the request is closed at
    // once.
    if (!granny) return request->Complete();
    // Hotel and intruder are both held weakly, as either may be gone by the time the servant has
    // done his errand.
    const std::weak_ptr<THotel> weak = mSelf;
    const std::weak_ptr<THotelIntruder> intruder = granny;
    return OnIntruderAction(granny, [weak, intruder] {
      if (const auto hotel = std::static_pointer_cast<THotelImpl>(weak.lock()))
        hotel->OnIntruderSentAway(intruder.lock());
    });
  }
  // Collecting laundry needs a free slot. With a full tray the request stays open and the checks
  // below decide.
  if (HasCategory(request, ERequestCategory::Laundry) && mPlayer->HasFreeSlot()) {
    GiveItemToPlayer(item);
    return request->Complete();
  }
  if (HasCategory(request, ERequestCategory::Carry)) {
    if (kind == ERequestKind::Cat || kind == ERequestKind::Luggage) {
      // Cats and luggage must be the very item the request names; another of the same kind will
      // not do.
      if (!mPlayer->HasItem(item)) return FailAction();
      // An item's mSource leads back to the bags it was taken from, and through them to the owner.
      // Luggage is refused unless that owner is the guest in this room.
      const auto luggage = kind == ERequestKind::Luggage
                               ? std::dynamic_pointer_cast<TLuggage>(item->mSource.lock())
                               : nullptr;
      const std::shared_ptr<THotelCustomer> owner = luggage ? luggage->GetGuest() : nullptr;
      if (kind == ERequestKind::Luggage && (!owner || owner != guest)) return FailAction();
      // Created only after the refusals above, so that a failed delivery leaves no empty pop-up.
      const std::shared_ptr<THotelPointEffect> popup = CreatePointEffectAtCustomer(guest);
      if (kind == ERequestKind::Cat)
        AddPoints(ScoreCombo(ERequestKind::Cat, Rules().servicePoints, 23, popup));
      else
        AddPoints(ScoreCombo(ERequestKind::Luggage, Rules().deliveryPoints, 0, popup));
      mPlayer->RemoveItem(item);
      if (luggage) {
        // Marked before the count, so that the last piece brings CountUnserved to 0 and frees the
        // slot. With two pieces, the first delivery leaves 1 and the bags keep their place.
        luggage->MarkServed(std::static_pointer_cast<THotelItem>(item));
        if (luggage->CountUnserved() == 0) {
          // The slot is fetched through the owner and released before the owner's link to it is
          // cleared.
          if (const std::shared_ptr<TLuggageSlot> slot = owner->GetLuggageShared()) slot->Release();
          owner->SetLuggage(nullptr);
        }
      }
      AwardFastService(elapsed, request, popup);
      return request->Complete();
    }
    // For the other carried goods any item of the right kind will do, and a single RemoveKind pays
    // for the delivery.
    if (mPlayer->HasKind(kind)) {
      const std::shared_ptr<THotelPointEffect> popup = CreatePointEffectAtCustomer(guest);
      AddPoints(ScoreCombo(kind, Rules().deliveryPoints, PopupEventForRequestKind(kind), popup));
      mPlayer->RemoveKind(kind);
      AwardFastService(elapsed, request, popup);
      return request->Complete();
    }
  }
  // A mess in the room: the player rings for the servant, who cleans it.
  if (kind == ERequestKind::IgorMess || kind == ERequestKind::IgorPool) {
    room->ShowHiddenLayer(true, request);
    return RingIgor(guestClip->GetName(), request, room->GetDefinitionShared(), nullptr);
  }
  // Reached, for example, when the guest wants food and there is none on the tray. The request
  // stays active.
  FailAction();
}

// One visit fetches one item; a full tray, or no player, makes the action fail.
void THotelImpl::OnItemSourceAction(const std::int32_t kind) {
  const StepOnSuccess step(*this);
  if (mPlayer && mPlayer->HasFreeSlot()) {
    mPlayer->AddItemOfKind(kind);
    return;
  }
  FailAction();
}

// With immediate set, the laundry simply vanishes from the tray: no points, no combo step, no
// sound and no failure when there is none.
void THotelImpl::OnLaundryAction(const bool immediate) {
  if (!mPlayer) return;
  if (immediate) {
    mPlayer->RemoveAllOfKind(ERequestKind::Laundry);
    mPlayer->RemoveAllOfKind(ERequestKind::LaundrySpecial);
    return;
  }
  const StepOnSuccess step(*this);
  if (!mPlayer->HasKind(ERequestKind::Laundry) && !mPlayer->HasKind(ERequestKind::LaundrySpecial))
    return FailAction();
  // Used for the pop-up when the scene has no LaundryParticle clip; no particles are spawned then.
  float x = 640.0f;
  float y = 350.0f;
  const std::shared_ptr<TGameBase> owner = mOwner.lock();
  if (owner) owner->PlaySound("SOUND_GM_ACTION_LAUNDRY");
  if (const std::shared_ptr<Kit::ClipBase> particle = mScreen.RootChild("LaundryParticle")) {
    const Kit::KitVector2 at = particle->GetWorldPosition();
    x = at.x;
    y = at.y;
    if (owner) owner->SpawnParticles("PARTICLE_G_LAUNDRY", x, y);
  }
  const std::shared_ptr<THotelPointEffect> popup = CreatePointEffect(x, y);
  // Special and plain laundry are counted together and share one combo kind, so a mixed load makes
  // a single run.
  const std::int32_t count =
      mPlayer->CountKind(ERequestKind::LaundrySpecial) + mPlayer->CountKind(ERequestKind::Laundry);
  // One combo step per item: every item but the last shows a plain line.
  for (std::int32_t i = 0; i < count; ++i) {
    const bool last = i == count - 1;
    // Three items at 10 delivery points on a fresh run give 10, 20 and 30, so 60 in all. Only the
    // last goes through ScoreCombo, which adds the laundry text to the pop-up; the others raise
    // the run with CountCombo directly.
    const std::int32_t points =
        last ? ScoreCombo(ERequestKind::Laundry, Rules().deliveryPoints, 6, popup)
             : Rules().deliveryPoints * CountCombo(ERequestKind::Laundry);
    if (!last && popup) popup->AddPointsLine(points, kWhite);
    AddToScore(points);
  }
  // Cleared only now, since the count above is taken from the tray.
  mPlayer->RemoveAllOfKind(ERequestKind::Laundry);
  mPlayer->RemoveAllOfKind(ERequestKind::LaundrySpecial);
}

// Immediate leaves out the tutorial guard and the failure, but cats and luggage are still put back
// and the tray is still emptied.
void THotelImpl::OnTrashAction(const bool immediate) {
  if (!mPlayer) return;
  // Held in an optional so that the guard, when there is one, lasts until the method returns and
  // not just to the end of an if block.
  std::optional<StepOnSuccess> step;
  if (!immediate) step.emplace(*this);
  const std::shared_ptr<TChest> chest = mPlayer->GetChest();
  // Without a carried item in the chest there is nothing to throw away, which counts as a failure
  // only for an action the player asked for.
  if (!chest || !chest->HasCategory(ERequestCategory::Carry, false)) {
    if (!immediate) FailAction();
    return;
  }
  // Carried cats are set down where the player stands.
  for (const std::shared_ptr<THotelCustomer>& guest : mCustomers) {
    const std::shared_ptr<THotelCatIntruder>& cat = guest->GetCat();
    if (!cat || !mPlayer->HasItem(cat->GetItem())) continue;
    // Taken off the tray before the cat is released at the player's node, so that the cat is not
    // both carried and loose.
    mPlayer->RemoveItem(cat->GetItem());
    cat->Release(mPlayer->GetCurrentNode());
  }
  // Taken luggage goes back to its bags before the tray is emptied.
  for (const std::shared_ptr<TInventoryBase::TSlot>& slot : chest->GetSlots()) {
    // These local pointers keep the item and its bags alive while RemoveItem works on the same
    // tray. Empty slots and items that came from no luggage are skipped.
    const auto item = std::dynamic_pointer_cast<THotelItem>(slot->mItem);
    const auto luggage = item ? std::dynamic_pointer_cast<TLuggage>(item->mSource.lock()) : nullptr;
    if (!luggage || luggage->CountTaken() == 0) continue;
    bool returned = false;
    // One slot is enough to return every piece taken from the same bags, so later slots with the
    // same source find CountTaken at 0. The loop stops early if the first taken piece is not on
    // the player's tray.
    while (luggage->CountTaken() > 0) {
      const std::shared_ptr<THotelItem> taken = luggage->FindFirstTaken();
      if (!mPlayer->HasItem(taken)) break;
      mPlayer->RemoveItem(taken);
      luggage->ReturnItem(taken);
      returned = true;
    }
    const std::shared_ptr<THotelCustomer> owner = luggage->GetGuest();
    const std::shared_ptr<TLuggageSlot> place = owner ? owner->GetLuggageShared() : nullptr;
    // The bags reappear only if something went back, the owner still has a luggage slot and pieces
    // remain to be delivered.
    if (returned && place && luggage->CountUnserved() > 0) place->ShowLuggage();
  }
  // Has to come last: by now the cats and the returned luggage have left the tray and are not
  // thrown away with the rest.
  mPlayer->Trash();
}
