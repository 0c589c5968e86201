/*
 * Moves a guest between the reception, its room and the doorway. GoToRoom marks the luggage with
 * the room's plates and starts a chain of callbacks: walk to an entrance, attach the patience
 * meter, open the doors, enter, complete the reception request, and tell the floor. Later requests
 * go through LeaveRoom and ReturnAfterRequest, which share meState, the patience meter and the
 * doors with that first entry. Steps take an optional callback, and most run it even when there is
 * no room, so that a chain does not stall.
 */
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/GameAccess.h"
#include "hotel/core/IGame.h"
#include "hotel/core/IShiftServices.h"
#include "hotel/core/TPatience.h"
#include "hotel/core/TTutorial.h"

#include "app/core/KitVector2.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "menu/TGameBase.h"

#include <cstdlib>
#include <vector>

namespace {

void PlayOn(const std::shared_ptr<IGame>& game, const std::string& sound) {
  if (const std::shared_ptr<TGameBase> screen = game ? game->GetOwner() : nullptr)
    screen->PlaySound(sound);
}

void ShowClip(const std::shared_ptr<Kit::ClipBase>& clip, const bool shown) {
  if (clip) clip->SetVisible(shown);
}

void AddCopy(const std::shared_ptr<Kit::ClipBase>& parent,
             const std::shared_ptr<Kit::ClipBase>& original) {
  if (parent && original) parent->AddChildClone(original);
}

}  // namespace

// Calls itself again when the room reports back, so onDone runs only after AreDoorsOpen has been
// checked anew. Without a room it runs at once. The callback holds the guest strongly, keeping it
// alive while the doors move.
void THotelCustomer::OpenDoors(std::function<void()> onDone) {
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  if (!room || room->AreDoorsOpen()) {
    Trace("Room doors are open.");
    if (onDone) onDone();
    return;
  }
  Trace("Openning doors.");
  const std::shared_ptr<THotelCustomer> self = GetSharedThis();
  room->OpenDoors([self, onDone = std::move(onDone)] {
    if (self) self->OpenDoors(onDone);
  });
}

// Mirrors OpenDoors: it checks, asks the room, and checks again from the callback before running
// onDone.
void THotelCustomer::CloseDoors(std::function<void()> onDone) {
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  if (!room || room->AreDoorsClosed()) {
    Trace("Room doors are closed.");
    if (onDone) onDone();
    return;
  }
  Trace("Closing doors.");
  const std::shared_ptr<THotelCustomer> self = GetSharedThis();
  room->CloseDoors([self, onDone = std::move(onDone)] {
    if (self) self->CloseDoors(onDone);
  });
}

// Hides the meter, settles whether the guest sleeps and only then changes state. The doors are
// merely told to close, so onDone runs without waiting for them.
void THotelCustomer::EnterRoom(const std::function<void()>& onDone) {
  Trace("Entering the room");
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  if (room && mCurrentRequest) room->OnRequestHandled(mCurrentRequest);
  if (const std::shared_ptr<TPatience> patience = GetPatience())
    ShowClip(patience->GetClip(), false);
  SetAction(ECharacterAction::None, ECharacterAction::None);
  if (room) {
    room->SetFlowers(false);
    const std::shared_ptr<IGame> game = GetGame();
    const std::shared_ptr<TTutorial> tutorial = game ? game->GetTutorial() : nullptr;
    // WakeUp, Yeti and Sleepwalk put the guest to sleep whatever the queue holds. During a
    // tutorial step one remaining entry is treated like an empty queue, but without the toggle.
    const std::int32_t kind = KindOf(mCurrentRequest);
    // Only the empty queue toggles: a guest that comes back asleep wakes.
    const bool asleep = (mRequestQueue.empty() && !mbAsleep) ||
                        (mRequestQueue.size() == 1 && tutorial && tutorial->HasCurrentStep()) ||
                        kind == ERequestKind::WakeUp || kind == ERequestKind::Yeti ||
                        kind == ERequestKind::Sleepwalk;
    ShowClip(room->GetZzzParticleClip(), asleep);
    mbAsleep = asleep;
  }
  SetState(ECustomerState::InRoom);
  CloseDoors(nullptr);
  if (onDone) onDone();
}

// Undoes what EnterRoom did to the meter and the sleep effect and puts the guest at the room's
// customer slot. The callback runs before this returns and does not wait for the doors;
// OnRequestShown relies on the state being Leaving by then.
void THotelCustomer::LeaveRoom(const std::function<void()>& onDone) {
  Trace("Leaving the room");
  if (const std::shared_ptr<TPatience> patience = GetPatience())
    ShowClip(patience->GetClip(), true);
  if (const std::shared_ptr<THotelRoom> room = GetRoomShared()) {
    ShowClip(room->GetZzzParticleClip(), false);
    PlaceAtNode(room->GetCustomerSlot());
  }
  SetAction(ECharacterAction::Idle, ECharacterAction::None);
  SetState(ECustomerState::Leaving);
  OpenDoors(nullptr);
  if (onDone) onDone();
}

// Laundry and Velvio requests are passed to the room with a false flag, other kinds with true.
void THotelCustomer::AnnounceNewRequest(const std::function<void()>& onDone) {
  PlayOn(GetGame(), "SOUND_GM_EVENT_NEW_REQUEST");
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  if (room && mCurrentRequest) {
    const std::int32_t kind = KindOf(mCurrentRequest);
    room->OnNewRequest(kind != ERequestKind::Laundry && kind != ERequestKind::Velvio,
                       mCurrentRequest);
  }
  if (onDone) onDone();
}

// The meter must be visible before the speed is updated, because a WakeUp request gets the faster
// rate only while it is.
void THotelCustomer::ShowRequestOutside() {
  if (const std::shared_ptr<TPatience> patience = GetPatience())
    ShowClip(patience->GetClip(), true);
  PlayOn(GetGame(), "SOUND_GM_EVENT_NEW_REQUEST");
  UpdateRequestSpeed();
}

// Only a guest in Leaving goes back inside. In other states just the meter is hidden and the
// room's progress bar reset, which also covers a bar started for WakeUp.
void THotelCustomer::ReturnAfterRequest() {
  if (meState == ECustomerState::Leaving) {
    EnterRoom(nullptr);
    return;
  }
  if (const std::shared_ptr<TPatience> patience = GetPatience())
    ShowClip(patience->GetClip(), false);
  if (const std::shared_ptr<THotelRoom> room = GetRoomShared()) room->ResetProgressBar();
}

// Moves the patience meter to the room's health clip. If either is missing the meter stays where
// it was, and the chain still goes on.
void THotelCustomer::AttachPatienceToRoom(const std::function<void()>& onDone) {
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  const std::shared_ptr<Kit::ClipBase> health = room ? room->GetHealthClip() : nullptr;
  const std::shared_ptr<TPatience> patience = GetPatience();
  if (health && patience) {
    patience->Attach(health);
    const Kit::KitVector2 at = health->GetWorldPosition();
    patience->SetScreenPosition(at.x, at.y);
  }
  if (onDone) onDone();
}

void THotelCustomer::MoveToRoom() {
  TCustomer::MoveToRoom();
  GoToRoom();
}

// The copy keeps the request alive while completing it may clear mCurrentRequest.
void THotelCustomer::FinishReceptionThen(const std::function<void()>& callback) {
  if (const std::shared_ptr<TRequest> request = mCurrentRequest) request->Complete();
  if (callback) callback();
}

void THotelCustomer::GoToRoom() {
  const std::shared_ptr<THotelRoom> room = GetRoomShared();
  const ClipPtr roomClip = room ? room->GetDefinitionClip() : nullptr;
  // Entrances are found by name: a room clip called Room3 looks for nodes named Room3Def.
  const std::string id = (roomClip ? roomClip->GetName() : std::string()) + "Def";
  std::vector<NodePtr> entrances;
  if (const std::shared_ptr<Kit::Scene> scene = room ? GetGameScene(GetGame()) : nullptr)
    for (const Kit::TGraph& graph : scene->mGraphs)
      graph.CollectNodesNamed(entrances, id, static_cast<std::uint32_t>(scene->mGroupMask));
  // Also catches a guest without a room, since no nodes are collected then; the code below can
  // therefore use room unchecked. Nothing has changed yet at this point, and the guest keeps its
  // place.
  if (entrances.empty()) {
    TraceAs(3, "Missing room definition '%s'.", id.c_str());
    return;
  }
  // Every piece of the guest's luggage shows which room it belongs to.
  if (const ClipPtr luggage = GetClip() ? GetClip()->FindChild("Luggage") : nullptr)
    for (int i = 0; i < luggage->GetChildCount(); ++i) {
      const ClipPtr child = luggage->GetChild(i);
      for (int j = 0; child && j < child->GetChildCount(); ++j)
        AddCopy(child->GetChild(j), room->GetPlatesIconClip());
    }
  if (mLuggage)
    for (const auto& slot : mLuggage->GetSlots()) {
      const std::shared_ptr<THotelItem> piece = slot ? slot->mItem : nullptr;
      if (!piece) continue;
      AddCopy(piece->mRequestClip ? piece->mRequestClip->FindChild("Plate") : nullptr,
              room->GetPlatesRequestClip());
      AddCopy(piece->mItemClip, room->GetPlatesItemClip());
    }
  // The luggage waits in the store, marked with the room, until the player
  // has carried every piece up or the guest leaves; emptying the place here
  // would leave the guest's Luggage requests nothing to be served with.
  if (const std::shared_ptr<TLuggageSlot> place = mLuggagePlace.lock()) place->ShowLuggage();
  meState = ECustomerState::GoingToRoom;
  UpdateStateAnimation(ECustomerState::GoingToRoom);
  const auto desk = GetPlace();
  if (!desk) return;
  // Each step holds the guest weakly: the chain lives in the guest's own
  // walk callbacks.
  const std::weak_ptr<THotelCustomer> weak = GetSharedThis();
  // Picks one of the entrances at random; the list is known not to be empty here, so the remainder
  // is defined.
  const NodePtr entrance = entrances[static_cast<std::size_t>(std::rand()) % entrances.size()];
  // The steps are written last one first. The reception request is completed only after EnterRoom
  // has set InRoom, because CloseRequest shows the next request only in InRoom or Leaving;
  // completing it on the way would skip that.
  const auto enter = [weak] {
    if (const auto guest = weak.lock())
      guest->EnterRoom([weak] {
        if (const auto again = weak.lock())
          again->FinishReceptionThen([weak] {
            // The annoying requests already running on its floor.
            const auto settled = weak.lock();
            const auto hotel = settled ? settled->GetShift() : nullptr;
            if (hotel) hotel->NotifyFloorNeighbours(settled);
          });
      });
  };
  const auto open = [weak, enter] {
    if (const auto guest = weak.lock())
      guest->AttachPatienceToRoom([weak, enter] {
        if (const auto again = weak.lock()) again->OpenDoors(enter);
      });
  };
  PlaceCharacterAt(GetSharedThis(), desk->mNode, [weak, entrance, open] {
    if (const auto guest = weak.lock()) guest->MoveCharacterTo(guest, entrance, open);
  });
  // Given up only after desk has been read and its node used as the start of the walk.
  ReleasePlace();
}
