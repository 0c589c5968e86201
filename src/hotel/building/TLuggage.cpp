/*
 * Keeps the pieces of a guest's luggage, built from the guest's clip, and tests points against
 * their common picture. Setup must succeed before the rest is of use; Create hands out nothing
 * otherwise. A piece starts out waiting, becomes taken, and then either goes back to waiting or is
 * served, which is final. Two flags per slot hold this, and the counts and searches read them
 * afresh at each call. The icons of a piece are hidden while it is away.
 */
#include "hotel/building/TLuggage.h"

#include "clip/ClipBase.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/characters/THotelCustomer.h"
#include "menu/ClipAnimationHelpers.h"
#include "widgets/cImageHitMap.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// "Items.Item%02d" with 3 gives "Items.Item03". A longer format must still fit the 64 characters,
// or the name is cut and its lookup misses.
std::string Numbered(const char* format, const std::size_t n) {
  char name[64];
  std::snprintf(name, sizeof name, format, static_cast<int>(n));
  return name;
}

// Both looks of a piece change together, so switching the highlight while it is away does not
// bring it back into the picture.
void ShowIcons(const TLuggage::TSlot& slot, const bool visible) {
  if (slot.mNormalIcon) slot.mNormalIcon->Show(visible);
  if (slot.mHighlightIcon) slot.mHighlightIcon->Show(visible);
}

}  // namespace

std::shared_ptr<TLuggage> TLuggage::Create(const std::shared_ptr<IGame>& game,
                                           const std::shared_ptr<THotelCustomer>& guest) {
  auto luggage = std::make_shared<TLuggage>();
  // Setup is given the shared pointer because the items it makes are handed the luggage itself.
  // When it fails, the partly built object is dropped here.
  if (!luggage->Setup(luggage, game, guest)) return nullptr;
  return luggage;
}

bool TLuggage::Setup(const std::shared_ptr<TLuggage>& self, const std::shared_ptr<IGame>& game,
                     const std::shared_ptr<THotelCustomer>& guest) {
  mSelf = self;
  mGame = game;
  mGuest = guest;
  mbBoxHitTest = false;
  const Kit::ClipBase::Ptr clip = guest ? guest->GetClip() : nullptr;
  const Kit::ClipBase::Ptr bundle = clip ? clip->FindChild("Luggage") : nullptr;
  const Kit::ClipBase::Ptr icon = bundle ? bundle->FindChild("Icon") : nullptr;
  mIconClip = icon ? icon->CloneTree() : nullptr;
  if (!mIconClip) return false;
  // Pieces are numbered from 00 without gaps, and the first missing number ends the search: with
  // Item00, Item01 and Item03 only two slots are made.
  for (std::size_t n = 0;; ++n) {
    const Kit::ClipBase::Ptr piece = bundle->FindChild(Numbered("Items.Item%02d", n));
    if (!piece) break;
    const Kit::ClipBase::Ptr plate = bundle->FindChild(Numbered("Requests.Item%02d.Request", n));
    auto slot = std::make_shared<TSlot>();
    slot->mNormalIcon = mIconClip->FindChild(Numbered("Normal.Icon%02d", n));
    slot->mHighlightIcon = mIconClip->FindChild(Numbered("Highlight.Icon%02d", n));
    // Each piece must have both icons, or the whole luggage is refused. A missing request plate is
    // accepted and passed on as empty.
    if (!slot->mNormalIcon || !slot->mHighlightIcon) return false;
    slot->mItem = THotelItem::Create(ERequestKind::Luggage, game, self, piece->CloneTree(),
                                     plate ? plate->CloneTree() : nullptr);
    mLuggageSlots.push_back(slot);
  }
  mHitMap = Kit::CreateHitMapFromClip(mIconClip);
  if (!mHitMap) return false;
  // Set only once the hit map exists. From here on HitTestLocal uses the map's size as a plain
  // rectangle, not its shape.
  mbBoxHitTest = true;
  mbHighlighted = false;
  return true;
}

// Only a served piece or a number out of range is refused; taking a piece that is already taken
// returns the same item again.
std::shared_ptr<THotelItem> TLuggage::TakeSlotItem(const std::size_t n) {
  if (n >= mLuggageSlots.size() || mLuggageSlots[n]->mbServed) return nullptr;
  TSlot& slot = *mLuggageSlots[n];
  slot.mbTaken = true;
  ShowIcons(slot, false);
  return slot.mItem;
}

std::shared_ptr<THotelItem> TLuggage::TakeItem(const std::shared_ptr<THotelItem>& item) {
  for (std::size_t n = 0; n < mLuggageSlots.size(); ++n) {
    if (mLuggageSlots[n]->mItem == item) return TakeSlotItem(n);
  }
  return nullptr;
}

std::shared_ptr<TLuggage::TSlot> TLuggage::SlotOf(const std::shared_ptr<THotelItem>& item) const {
  const auto found = std::find_if(mLuggageSlots.begin(), mLuggageSlots.end(),
                                  [&item](const auto& slot) { return slot->mItem == item; });
  return found == mLuggageSlots.end() ? nullptr : *found;
}

// Undoes a take: the piece waits again with both icons shown. A served piece, or an item from
// other luggage, is left alone.
void TLuggage::ReturnItem(const std::shared_ptr<THotelItem>& item) {
  const std::shared_ptr<TSlot> slot = SlotOf(item);
  if (!slot || slot->mbServed) return;
  slot->mbTaken = false;
  ShowIcons(*slot, true);
}

// Only a taken piece can be served, so a waiting one is unaffected. The taken flag stays set and
// the icons stay hidden.
void TLuggage::MarkServed(const std::shared_ptr<THotelItem>& item) {
  const std::shared_ptr<TSlot> slot = SlotOf(item);
  if (slot && slot->mbTaken) slot->mbServed = true;
}

std::shared_ptr<THotelItem> TLuggage::GetSlotItem(const std::size_t n) const {
  return n < mLuggageSlots.size() ? mLuggageSlots[n]->mItem : nullptr;
}

namespace {

// A served piece is still marked as taken, hence the second test. With one piece taken, one served
// and one waiting, CountTaken and CountWaiting give 1 each and CountUnserved gives 2.
bool IsTaken(const TLuggage::TSlot& slot) { return slot.mbTaken && !slot.mbServed; }
bool IsWaiting(const TLuggage::TSlot& slot) { return !slot.mbTaken && !slot.mbServed; }
bool IsUnserved(const TLuggage::TSlot& slot) { return !slot.mbServed; }

template <class Test>
std::size_t Count(const std::vector<std::shared_ptr<TLuggage::TSlot>>& slots, Test test) {
  return static_cast<std::size_t>(
      std::count_if(slots.begin(), slots.end(), [&test](const auto& slot) { return test(*slot); }));
}

// Slots are searched in the order of their numbers, so the lowest numbered piece that passes is
// returned, or nothing.
template <class Test>
std::shared_ptr<THotelItem> First(const std::vector<std::shared_ptr<TLuggage::TSlot>>& slots,
                                  Test test) {
  for (const auto& slot : slots) {
    if (test(*slot)) return slot->mItem;
  }
  return nullptr;
}

}  // namespace

std::size_t TLuggage::CountTaken() const { return Count(mLuggageSlots, IsTaken); }
std::size_t TLuggage::CountWaiting() const { return Count(mLuggageSlots, IsWaiting); }
std::size_t TLuggage::CountUnserved() const { return Count(mLuggageSlots, IsUnserved); }
std::shared_ptr<THotelItem> TLuggage::FindFirstTaken() const {
  return First(mLuggageSlots, IsTaken);
}
std::shared_ptr<THotelItem> TLuggage::FindFirstWaiting() const {
  return First(mLuggageSlots, IsWaiting);
}
std::shared_ptr<THotelItem> TLuggage::FindFirstUnserved() const {
  return First(mLuggageSlots, IsUnserved);
}

bool TLuggage::HitTest(const int x, const int y) const {
  const std::shared_ptr<THotelCustomer> guest = mGuest.lock();
  const std::shared_ptr<TLuggageSlot> place = guest ? guest->GetLuggageShared() : nullptr;
  // Without a guest, a place in the store or a child in that place's clip there is no picture to
  // hit.
  if (!place || !place->mSlotClip || place->mSlotClip->GetChildCount() == 0) return false;
  // The mouse is in screen space; the slot clip may sit inside the store.
  const Kit::KitVector2 at = place->mSlotClip->GetWorldPosition();
  // With the slot clip at (300, 200), a mouse at (310, 215) becomes the local point (10, 15).
  // Fractions of the position are cut off first.
  return HitTestLocal(x - static_cast<int>(at.x), y - static_cast<int>(at.y));
}

bool TLuggage::HitTestLocal(const int x, const int y) const {
  if (!mHitMap) return false;
  if (!mbBoxHitTest) return mHitMap->Contains(x, y);
  // The far edges are outside: a map 40 wide accepts x from 0 to 39.
  return x >= 0 && y >= 0 && x < mHitMap->mWidth && y < mHitMap->mHeight;
}

void TLuggage::SetHighlight(const bool on) {
  if (on == mbHighlighted) return;
  mbHighlighted = on;
  if (!mIconClip) return;
  const Kit::ClipBase::Ptr normal = mIconClip->FindChild("Normal");
  const Kit::ClipBase::Ptr highlight = mIconClip->FindChild("Highlight");
  // The normal look is hidden only if there is a highlight to replace it; otherwise the luggage
  // would vanish when highlighted.
  if (normal) normal->Show(!(on && highlight));
  if (highlight) highlight->Show(on);
}
