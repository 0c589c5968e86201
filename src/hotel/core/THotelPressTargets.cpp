// What a press in the hotel may take before a waiting guest is dragged: a
// request's plate, a guest's luggage, a trap, an intruder, a guest to catch;
// what letting go of each queues for the player, and the right button that
// calls the whole queue off.
#include "hotel/core/THotelImpl.h"

#include "app/core/IZoomManager.h"
#include "app/core/System.h"
#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "hotel/building/ClipImageHitTest.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TVisualRequest.h"
#include "hotel/characters/THotelCatIntruder.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelHucksterIntruder.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"
#include "menu/TButton.h"
#include "menu/TGameBase.h"
#include "widgets/WidgetManager.h"
#include "widgets/cImageHitMap.h"

#include <cstdio>
#include <string>

namespace {

float ScreenY(const std::shared_ptr<Kit::ClipBase>& clip) {
  return clip ? clip->GetWorldPosition().y : 0.0f;
}

// A marker stands over what it marks: half its width to the right of the
// node it stands on, and its height above.
Kit::KitVector2 AboveNode(const Kit::TGraphNode& node, const float width, const float height) {
  return {node.mX + 0.5f * width, node.mY - height};
}

}  // namespace

bool THotelImpl::PressRequestPlate(const int x, const int y) {
  for (const auto& guest : mCustomers) {
    const std::shared_ptr<THotelRoom> room = guest ? guest->GetRoomShared() : nullptr;
    const std::shared_ptr<TRequest> request = room ? guest->GetCurrentRequest() : nullptr;
    const auto shown = std::dynamic_pointer_cast<TVisualRequest>(request);
    if (!shown || !shown->IsVisible() || shown->IsFinished()) continue;
    const std::shared_ptr<Kit::ClipBase>& plate = room->GetRequestArea();
    if (!plate || !HitTestClipImage(x, y, plate)) continue;
    mPressedRequest = request;
    char name[16];
    std::snprintf(name, sizeof name, "Room%02dDef", room->GetRoomNumber() % 100);
    if (const std::shared_ptr<TGameBase> owner = mOwner.lock()) {
      if (const std::shared_ptr<TButton> button = owner->FindButton(name))
        QueueAction(name, button, nullptr);
    }
    return true;
  }
  return false;
}

bool THotelImpl::PressLuggage(const int x, const int y) {
  for (const auto& guest : mCustomers) {
    const std::shared_ptr<TLuggage> luggage = guest ? guest->GetLuggage() : nullptr;
    if (!luggage || !luggage->HitTest(x, y)) continue;
    const std::shared_ptr<Kit::ClipBase>& icon = luggage->GetIconClip();
    if (!icon || !icon->IsVisible()) continue;
    mPressedLuggage = luggage;
    return true;
  }
  return false;
}

bool THotelImpl::PressTrap(const int x, const int y) {
  for (const auto& trap : mTraps) {
    if (!trap || !trap->HitTest(static_cast<float>(x), static_cast<float>(y)) || !trap->IsBusy())
      continue;
    mPressedTrap = trap;
    return true;
  }
  return false;
}

// A pressed peddler is only marked: his trap is what the player deals
// with, so the search goes on to whatever else lies under the pointer.
bool THotelImpl::PressIntruder(const int x, const int y) {
  for (const auto& intruder : mIntruders) {
    if (!intruder || (intruder->IsMoving() && !intruder->IsClickableWhileMoving()) ||
        !intruder->HitTest(x, y))
      continue;
    const auto cat = std::dynamic_pointer_cast<THotelCatIntruder>(intruder);
    const bool qualifies = cat ? IsCatUntargeted(*cat) : intruder->GetTargetNode() != nullptr;
    if (!qualifies) continue;
    if (const auto huckster = std::dynamic_pointer_cast<THotelHucksterIntruder>(intruder)) {
      THotelHucksterIntruder::SetActive(true, huckster);
      continue;
    }
    mPressedIntruder = intruder;
    intruder->Deactivate();
    return true;
  }
  return false;
}

// A cat not picked yet runs free; picking it parks it.
bool THotelImpl::IsCatUntargeted(const THotelCatIntruder& cat) {
  return cat.IsRoaming() && !cat.IsCaught();
}

bool THotelImpl::PressCatchGuest(const int x, const int y) {
  if (mPressedCatchGuest) return false;
  for (const auto& guest : mCustomers) {
    if (!guest || guest->GetState() != ECustomerState::SpecialAction || !guest->HitTest(x, y))
      continue;
    mPressedCatchGuest = guest;
    return true;
  }
  return false;
}

void THotelImpl::UpdateLuggageHover(const int x, const int y) {
  std::shared_ptr<TLuggage> best;
  float bestY = 0.0f;
  for (const auto& guest : mCustomers) {
    const std::shared_ptr<TLuggageSlot> place = guest ? guest->GetLuggageShared() : nullptr;
    const std::shared_ptr<TLuggage> luggage = place ? place->mLuggage : nullptr;
    if (!luggage || !luggage->GetIconClip() || !luggage->HitTest(x, y)) continue;
    const float luggageY = ScreenY(luggage->GetIconClip());
    if (!best || luggageY > bestY) {
      best = luggage;
      bestY = luggageY;
    }
  }
  for (const auto& guest : mCustomers) {
    const std::shared_ptr<TLuggageSlot> place = guest ? guest->GetLuggageShared() : nullptr;
    if (place && place->mLuggage) place->mLuggage->SetHighlight(place->mLuggage == best);
  }
}

// The press target set by the press, if any, queues its action now that
// the button is let go over it; each target is dropped either way, once its
// action (bound to it) is queued.
bool THotelImpl::ReleasePressTarget(const int x, const int y) {
  if (mPressedRequest) {
    mPressedRequest.reset();
    return true;
  }
  if (const std::shared_ptr<TLuggage> luggage = mPressedLuggage) {
    ReleaseLuggage(luggage, x, y);
    mPressedLuggage.reset();
    return true;
  }
  if (mPressedTrap) {
    const std::shared_ptr<THotelTrap> trap = mPressedTrap;
    if (trap->HitTest(static_cast<float>(x), static_cast<float>(y)) && trap->IsBusy() &&
        !trap->IsReleaseRequested())
      QueueTrapAction("Trap", "", trap, trap->GetNode());
    mPressedTrap.reset();
    return true;
  }
  if (mPressedIntruder) {
    const std::shared_ptr<THotelIntruder> intruder = mPressedIntruder;
    if (intruder->HitTest(x, y)) {
      if (const auto node = intruder->GetTargetNode())
        QueueCharacterAction("Intruder", "", intruder, node);
    }
    mPressedIntruder.reset();
    // The press held the cat; let go elsewhere, or refused, it runs on.
    LetHeldCatGo(std::dynamic_pointer_cast<THotelCatIntruder>(intruder));
    return true;
  }
  if (mPressedCatchGuest) {
    const std::shared_ptr<THotelCustomer> guest = mPressedCatchGuest;
    if (guest->HitTest(x, y)) {
      if (const auto node = guest->GetNextNode()) QueueCharacterAction("Customer", "", guest, node);
    }
    mPressedCatchGuest.reset();
    return true;
  }
  return false;
}

// Luggage whose every piece the player already carries gives him nothing
// to fetch.
void THotelImpl::ReleaseLuggage(const std::shared_ptr<TLuggage>& luggage, const int x,
                                const int y) {
  if (!luggage->HitTest(x, y)) return;
  const std::shared_ptr<THotelCustomer> owner = luggage->GetGuest();
  const std::shared_ptr<TLuggageSlot> place = owner ? owner->GetLuggageShared() : nullptr;
  if (!place || place->mLuggage != luggage || !place->mNode) return;
  bool allCarried = mPlayer != nullptr;
  for (const auto& slot : luggage->GetSlots())
    allCarried = allCarried && slot && slot->mItem && mPlayer->HasItem(slot->mItem);
  if (allCarried) return;
  QueueLuggageAction("Luggage", "", luggage, place->mNode);
}

void THotelImpl::QueueLuggageAction(const std::string& kind, const std::string& suffix,
                                    const std::shared_ptr<TLuggage>& luggage,
                                    const std::shared_ptr<Kit::TGraphNode>& node) {
  if (!luggage || !node) return;
  const std::shared_ptr<Kit::ClipBase>& icon = luggage->GetIconClip();
  const Kit::KitVector2 position = icon ? icon->GetWorldPosition() : Kit::KitVector2();
  QueueAction(kind + "At" + node->mName + suffix, {}, &position);
}

void THotelImpl::QueueTrapAction(const std::string& kind, const std::string& suffix,
                                 const std::shared_ptr<THotelTrap>& trap,
                                 const std::shared_ptr<Kit::TGraphNode>& node) {
  if (!trap || !node) return;
  const std::shared_ptr<Kit::cImageHitMap> map = trap->GetHitMap();
  const Kit::KitVector2 position = AboveNode(*node, map ? static_cast<float>(map->mWidth) : 0.0f,
                                             map ? static_cast<float>(map->mHeight) : 0.0f);
  QueueAction(kind + "At" + node->mName + suffix, {}, &position);
}

void THotelImpl::QueueCharacterAction(const std::string& kind, const std::string& suffix,
                                      const std::shared_ptr<TCharacter>& character,
                                      const std::shared_ptr<Kit::TGraphNode>& node) {
  if (!character || !node) return;
  const Kit::KitVector2 position =
      AboveNode(*node, character->GetHitWidth(), character->GetHitHeight());
  QueueAction(kind + "At" + node->mName + suffix, {}, &position);
}

void THotelImpl::OnDefinitionRelease() {
  const std::shared_ptr<Kit::IZoomManager> zoom = Kit::System::GetZoomManager();
  const Kit::KitVector2 pointer = zoom ? zoom->GetMousePos() : Kit::KitVector2();
  OnRelease(static_cast<int>(pointer.x), static_cast<int>(pointer.y), 0);
}

// Each change of the right button, down and up again, calls off every
// queued action.
void THotelImpl::WatchRightButton() {
  const std::shared_ptr<TGameBase> owner = mOwner.lock();
  const Kit::WidgetManager* widgets = owner ? owner->GetWidgetManager() : nullptr;
  if (!widgets) return;
  const bool down = widgets->IsRightButtonDown();
  if (down == mRightButtonDown) return;
  mRightButtonDown = down;
  if (mActionQueue && !mActionQueue->empty()) CancelAllActions(false);
}
