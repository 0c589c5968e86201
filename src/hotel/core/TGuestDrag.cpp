#include "hotel/core/TGuestDrag.h"

#include "hotel/core/THotelImpl.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/sVar.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TReception.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/THotelConfigs.h"
#include "hotel/core/config/TShiftRules.h"
#include "menu/TButton.h"
#include "menu/TGameBase.h"

#include <cctype>
#include <cmath>
#include <string>

namespace {

const Kit::Color kWhite(255, 255, 255, 255);
constexpr std::int32_t kFlowersEvent = 14;
constexpr std::int32_t kColorMatchEvent = 10;
// A guest moved by no more than this is put back, not dropped.
constexpr float kDragThreshold = 1.0f;

Kit::KitVector2 ScreenPosition(const Kit::ClipBase::Ptr& clip) {
  return clip ? clip->GetWorldPosition() : Kit::KitVector2();
}

// "Room" + two digits + "Def".
bool IsRoomDefinitionName(const std::string& name) {
  return name.size() == 9 && name.compare(0, 4, "Room") == 0 && name.compare(6, 3, "Def") == 0 &&
         std::isdigit(static_cast<unsigned char>(name[4])) &&
         std::isdigit(static_cast<unsigned char>(name[5]));
}

}  // namespace

void TGuestDrag::Reset() {
  mKeyClip.reset();
  mDragLayer.reset();
  mDraggedGuest.reset();
  mDragHomeParent.reset();
}

void TGuestDrag::SetClips(const Kit::ClipBase::Ptr& key, const Kit::ClipBase::Ptr& layer) {
  mKeyClip = key;
  mDragLayer = layer;
}

void TGuestDrag::UpdateCustomerHover(const int x, const int y) {
  std::shared_ptr<THotelCustomer> best;
  float bestY = 0.0f;
  for (const auto& guest : mShift.mCustomers) {
    if (!guest || !guest->HitTest(x, y) || guest->IsMoving() ||
        guest->GetState() != ECustomerState::InReception || guest->GetRoomShared())
      continue;
    const float guestY = ScreenPosition(guest->GetClip()).y;
    // Only a guest strictly lower replaces the best: on a tie the one that
    // came first stays.
    if (!best || guestY > bestY) {
      best = guest;
      bestY = guestY;
    }
  }
  if (IsStepShown(mShift.mTutorial) &&
      mShift.mTutorial->GetCurrentStepName().compare(0, 10, "CustomerTo") != 0)
    best.reset();

  // While the key carries a guest its flag stays as the drag set it.
  bool anyHovered = false;
  for (const auto& guest : mShift.mCustomers)
    anyHovered = anyHovered || (guest && guest->IsDragged());
  if (anyHovered && mKeyClip && mKeyClip->IsVisible()) return;
  for (const auto& guest : mShift.mCustomers) {
    if (!guest) continue;
    const bool hovered = guest == best;
    if (guest->IsDragged() == hovered) continue;
    guest->SetDragged(hovered);
    guest->UpdateStateAnimation(guest->GetState());
  }
}

bool TGuestDrag::StartDrag(const int x, const int y) {
  std::shared_ptr<THotelCustomer> guest;
  for (const auto& each : mShift.mCustomers) {
    if (each && each->IsDragged() && !each->GetRoomShared()) {
      guest = each;
      break;
    }
  }
  if (!guest) return false;
  guest->SetSelected(true);
  const Kit::ClipBase::Ptr clip = guest->GetClip();
  const Kit::KitVector2 start = ScreenPosition(clip);
  // Off its desk node while carried, or its update would pin it back.
  guest->PlaceAt(start.x, start.y);
  // The same press may reach the shift twice (from the screen and from a
  // clickable area under the guest): the clip's home stays the first one.
  if (mDragLayer && clip && clip->GetParent() != mDragLayer) {
    mDragHomeParent = clip->GetParent();
    mDragLayer->AddChild(clip);
    clip->SetAbsolutePosition(start.x, start.y);
  }
  mDraggedGuest = guest;
  mDragStartX = start.x;
  mDragStartY = start.y;
  if (mKeyClip) {
    mKeyClip->SetVisible(true);
    mKeyClip->SetAbsolutePosition(static_cast<float>(x), static_cast<float>(y));
    mGrabOffsetX = static_cast<float>(x);
    mGrabOffsetY = static_cast<float>(y);
  } else {
    mGrabOffsetX = mDragStartX - static_cast<float>(x);
    mGrabOffsetY = mDragStartY - static_cast<float>(y);
  }
  ShowRoomFeedback(false);
  return true;
}

// The rooms the dragged guest cannot have show their do-not-disturb sign;
// the others open their doors to it.
void TGuestDrag::ShowRoomFeedback(const bool dragging) {
  if (!mDraggedGuest) return;
  const std::int32_t occupancy = mDraggedGuest->GetOccupancy();
  for (const auto& [number, room] : mShift.mRooms) {
    if (!room) continue;
    if (room->GetCustomer() || room->GetCapacity() < occupancy) {
      room->SetSignDnd(true);
      continue;
    }
    if (room->AreDoorsOpening() || room->IsTrapDenyShown() || (dragging && room->AreDoorsOpen()))
      continue;
    room->OpenDoors(nullptr);
  }
}

void TGuestDrag::ResetRooms() {
  for (const auto& [number, room] : mShift.mRooms) {
    if (!room) continue;
    if (room->IsSignDndShown())
      room->SetSignDnd(false);
    else if (!room->GetCustomer() && !room->AreDoorsClosing())
      room->CloseDoors(nullptr);
  }
}

// The guest goes back where it stood when the drag began.
void TGuestDrag::CancelDrag() {
  const std::shared_ptr<THotelCustomer> guest = std::move(mDraggedGuest);
  mDraggedGuest.reset();
  if (guest) {
    const Kit::ClipBase::Ptr clip = guest->GetClip();
    if (clip && mDragHomeParent) mDragHomeParent->AddChild(clip);
    guest->SetSelected(false);
    if (clip) clip->SetAbsolutePosition(mDragStartX, mDragStartY);
    if (const auto place = guest->GetPlace()) guest->PlaceAtNode(place->mNode);
  }
  mDragHomeParent.reset();
  if (mKeyClip) mKeyClip->SetVisible(false);
  ResetRooms();
}

void TGuestDrag::Follow(const int x, const int y) {
  if (!mDraggedGuest) return;
  if (mKeyClip) {
    mKeyClip->SetAbsolutePosition(static_cast<float>(x), static_cast<float>(y));
  } else if (const Kit::ClipBase::Ptr clip = mDraggedGuest->GetClip()) {
    clip->SetAbsolutePosition(static_cast<float>(x) + mGrabOffsetX,
                              static_cast<float>(y) + mGrabOffsetY);
  }
  if (mDraggedGuest->GetState() == ECustomerState::Lost)
    CancelDrag();
  else
    ShowRoomFeedback(true);
}

void TGuestDrag::DropGuest(const int x, const int y) {
  const std::shared_ptr<THotelCustomer> guest = mDraggedGuest;
  const Kit::KitVector2 at = ScreenPosition(mKeyClip ? mKeyClip : guest->GetClip());
  const float moved = std::hypot(at.x - mDragStartX, at.y - mDragStartY);
  const ECustomerState::TYPE state = guest->GetState();
  if (state == ECustomerState::Lost ||
      (state == ECustomerState::InReception && moved <= kDragThreshold)) {
    CancelDrag();
    return;
  }
  if (state != ECustomerState::InReception) return;
  const std::shared_ptr<THotelRoom> room = FindDropRoom(x, y, true);
  if (!room) {
    // A drop on a room that cannot take the guest says so there; one
    // beside every room only puts the guest back.
    const bool onRoom = FindDropRoom(x, y, false) != nullptr;
    CancelDrag();
    if (!onRoom) return;
    mShift.PlayClearSound();
    mShift.ShowFailMark(static_cast<float>(x), static_cast<float>(y));
    return;
  }
  GiveRoom(guest, room);
}

// The first room definition, in name order, whose rectangle (edges
// included) holds the point and, when it must take the guest, whose room
// is free for one and the one a tutorial step asks for.
std::shared_ptr<THotelRoom> TGuestDrag::FindDropRoom(const int x, const int y,
                                                     const bool mustTake) const {
  const bool gated = mustTake && IsStepShown(mShift.mTutorial);
  const std::string step = gated ? mShift.mTutorial->GetCurrentStepName() : std::string();
  for (const auto& [name, var] :
       TConfig::CollectLevelVariables(mShift.mScreen.Scene(), IsRoomDefinitionName, false)) {
    if (gated && step != "CustomerTo" + name) continue;
    std::string path;
    var->GetString("clip", path, name.substr(0, 6));
    static const std::string kRoot = "_root.";
    if (path.compare(0, kRoot.size(), kRoot) == 0) path.erase(0, kRoot.size());
    const Kit::ClipBase::Ptr clip = mShift.mScreen.RootChild(path);
    // A definition without its clip ends the search: the level is broken
    // from here on.
    if (!clip) return nullptr;
    int width = 0;
    int height = 0;
    var->GetInt("width", width, 0);
    var->GetInt("height", height, 0);
    const Kit::KitVector2 topLeft = ScreenPosition(clip);
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    if (px < topLeft.x || px > topLeft.x + static_cast<float>(width) || py < topLeft.y ||
        py > topLeft.y + static_cast<float>(height))
      continue;
    const auto found = mShift.mRooms.find(std::stoi(name.substr(4, 2)));
    if (found == mShift.mRooms.end() || !found->second) continue;
    const std::shared_ptr<THotelRoom>& room = found->second;
    if (mustTake && (room->IsSignDndShown() || room->GetCustomer() || room->IsTrapDenyShown()))
      continue;
    return room;
  }
  return nullptr;
}

void TGuestDrag::GiveRoom(const std::shared_ptr<THotelCustomer>& guest,
                          const std::shared_ptr<THotelRoom>& room) {
  if (const Kit::ClipBase::Ptr clip = guest->GetClip(); clip && mDragHomeParent)
    mDragHomeParent->AddChild(clip);
  mDragHomeParent.reset();
  if (mKeyClip) mKeyClip->SetVisible(false);
  ResetRooms();

  guest->AssignRoom(room);
  room->SetCustomer(guest);
  guest->MoveToRoom();
  guest->SetSelected(false);
  mDraggedGuest.reset();

  std::shared_ptr<THotelPointEffect> popup;
  if (room->HasFlowers()) {
    if (const auto& patience = guest->GetPatience())
      patience->SetLevel(mShift.Rules().flowersHearts);
    if (const auto request = guest->GetCurrentRequest())
      request->SetDuration(request->GetDuration());
    popup = mShift.CreatePointEffectAtRoom(room);
    if (popup) popup->AddPointsAndText(mShift.Rules().flowersPoints, kFlowersEvent, kWhite);
    mShift.AddPoints(mShift.Rules().flowersPoints);
  }
  const std::int32_t streak = room->GetColorMatchCount();
  if (streak >= 1) {
    const std::int32_t points = streak * mShift.Rules().colorMatchPoints;
    mShift.AddPoints(points);
    if (const auto owner = mShift.mOwner.lock()) owner->PlaySound("SOUND_GM_BONUS_COLOR_MATCH");
    room->PlayColorMatch();
    if (!popup) popup = mShift.CreatePointEffectAtRoom(room);
    if (popup && streak >= 2)
      popup->AddPointsAndTextTimes(points, streak, kColorMatchEvent, kWhite);
    else if (popup)
      popup->AddPointsAndText(points, kColorMatchEvent, kWhite);
  }
  // The drag's step closes before the next one shows, or both panels
  // would stay up.
  if (IsStepShown(mShift.mTutorial)) mShift.mTutorial->GoToStep(nullptr);
}
