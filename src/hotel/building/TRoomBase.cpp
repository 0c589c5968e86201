/*
 * Connects a room to its clip layers and moves its doors, singly by name or all together. OpenDoor
 * and CloseDoor act on the door at once through SendDoor, while OpenDoors and CloseDoors only
 * queue a command. Update first advances the doors, then works on the command at the front of the
 * queue until every door has reached the wanted state, and only then runs its callback. Hit tests
 * turn a screen point into one relative to the definition clip and leave the decision to the
 * overridable local tests.
 */
#include "hotel/building/TRoomBase.h"

#include "clip/ClipBase.h"
#include "hotel/building/TDoorBase.h"
#include "hotel/characters/TCustomer.h"
#include "hotel/core/config/TRuleConfigs.h"

#include <algorithm>

TRoomBase::~TRoomBase() = default;

void TRoomBase::Init(const std::shared_ptr<TRoomBase>& self, const std::shared_ptr<IGame>& game,
                     const std::shared_ptr<Kit::ClipBase>& definition,
                     const std::shared_ptr<TRoomConfig>& config) {
  mSelf = self;
  mGame = game;
  mDefinition = definition;
  mConfig = config;
  // The layers are siblings of the definition, so they are looked up in its parent: a definition
  // named "Lobby" gets "LobbyDoors". Without a parent they stay unset, and a layer that is not
  // found is skipped by FindClip.
  const std::shared_ptr<Kit::ClipBase> parent = definition ? definition->GetParent() : nullptr;
  if (!parent) return;
  const std::string& name = definition->GetName();
  mDoorsClip = parent->FindChild(name + "Doors");
  mOverlayClip = parent->FindChild(name + "Overlay");
  mVeryOverlayClip = parent->FindChild(name + "VeryOverlay");
}

void TRoomBase::AddDoor(const std::shared_ptr<TDoorBase>& door, const std::int32_t order) {
  // Orders 1, -5 and 3 are stored as 1, 0 and 3 and end up as 3, 1, 0. Lookups by name follow this
  // order, so of two doors with the same name the higher order is found.
  mDoors.push_back({std::max(order, 0), door});
  std::stable_sort(mDoors.begin(), mDoors.end(),
                   [](const TDoorEntry& a, const TDoorEntry& b) { return a.order > b.order; });
}

std::shared_ptr<TDoorBase> TRoomBase::FindDoor(const std::string& name) const {
  for (const TDoorEntry& entry : mDoors) {
    if (entry.door && entry.door->GetName() == name) return entry.door;
  }
  return nullptr;
}

std::shared_ptr<Kit::ClipBase> TRoomBase::FindClip(const std::string& name) const {
  for (const std::shared_ptr<Kit::ClipBase>& layer :
       {mDefinition, mDoorsClip, mOverlayClip, mVeryOverlayClip}) {
    if (!layer) continue;
    if (std::shared_ptr<Kit::ClipBase> found = layer->FindChild(name)) return found;
  }
  if (!mDefinition) return nullptr;
  // Searched last, so a clip of the same name found through a layer wins over one inside "Room".
  const std::shared_ptr<Kit::ClipBase> room = mDefinition->FindChild("Room");
  return room ? room->FindChild(name) : nullptr;
}

// The callback comes by reference and is moved on only when a matching door has to move. This path
// does not touch mCommands, so a queued command can still turn the door round later.
bool TRoomBase::SendDoor(const std::string& name, const bool open,
                         std::function<void()>& callback) {
  for (const TDoorEntry& entry : mDoors) {
    if (!entry.door || entry.door->GetName() != name) continue;
    if (entry.door->GetState() == (open ? TDoorBase::Opened : TDoorBase::Closed)) {
      if (callback) callback();
    } else if (open) {
      entry.door->Open(std::move(callback));
    } else {
      entry.door->Close(std::move(callback));
    }
    // Leaving here also matters because the callback may have added a door, after which the loop
    // over mDoors could not go on.
    return true;
  }
  return false;
}

bool TRoomBase::OpenDoor(const std::string& name, std::function<void()> callback) {
  return SendDoor(name, true, callback);
}

bool TRoomBase::CloseDoor(const std::string& name, std::function<void()> callback) {
  return SendDoor(name, false, callback);
}

// Even when the doors are already open, the callback waits for an Update to reach this command.
void TRoomBase::OpenDoors(std::function<void()> callback) {
  mCommands.push_back({true, std::move(callback)});
}

void TRoomBase::CloseDoors(std::function<void()> callback) {
  mCommands.push_back({false, std::move(callback)});
}

bool TRoomBase::AreDoorsOpen() const {
  return std::all_of(mDoors.begin(), mDoors.end(), [](const TDoorEntry& e) {
    return !e.door || e.door->GetState() == TDoorBase::Opened;
  });
}

// A room without doors counts as closed and as open at once; a door in any state but Opened or
// Closed makes both answers false.
bool TRoomBase::AreDoorsClosed() const {
  return std::all_of(mDoors.begin(), mDoors.end(), [](const TDoorEntry& e) {
    return !e.door || e.door->GetState() == TDoorBase::Closed;
  });
}

bool TRoomBase::AreDoorsOpening() const {
  return std::any_of(mDoors.begin(), mDoors.end(),
                     [](const TDoorEntry& e) { return e.door && e.door->IsOpening(); });
}

bool TRoomBase::AreDoorsClosing() const {
  return std::any_of(mDoors.begin(), mDoors.end(),
                     [](const TDoorEntry& e) { return e.door && e.door->IsClosing(); });
}

// Reaches the doors present now; AddDoor does not hand the kind to one added later.
void TRoomBase::SetColorKind(const std::int32_t kind) {
  miColorKind = kind;
  for (const TDoorEntry& entry : mDoors) {
    if (entry.door) entry.door->SetColorKind(kind);
  }
}

bool TRoomBase::ToLocal(const int x, const int y, int& lx, int& ly) const {
  if (!mDefinition) return false;
  const Kit::KitVector2 at = mDefinition->GetWorldPosition();
  // The clip position is cut to whole pixels before subtracting: x 130 with the clip at 100.7
  // gives 30.
  lx = x - static_cast<int>(at.x);
  ly = y - static_cast<int>(at.y);
  return true;
}

// The local test runs only after ToLocal succeeds, as lx and ly mean nothing otherwise. The base
// HitTestLocal returns false, so a room is hit only if a subclass overrides it.
bool TRoomBase::HitTest(const int x, const int y) const {
  int lx = 0, ly = 0;
  return ToLocal(x, y, lx, ly) && HitTestLocal(lx, ly);
}

bool TRoomBase::HitTestDrop(const int x, const int y) const {
  int lx = 0, ly = 0;
  return ToLocal(x, y, lx, ly) && HitTestDropLocal(lx, ly);
}

void TRoomBase::Update(const float dt) {
  // A copy: a door's callback may add doors to the room.
  const std::vector<TDoorEntry> doors = mDoors;
  for (const TDoorEntry& entry : doors) {
    if (entry.door) entry.door->Update(dt);
  }
  if (mCommands.empty()) return;
  // Copied because the callbacks below can change the front of the queue. The opening or closing
  // hook that follows runs on each Update while the command is in progress, not just once.
  const bool open = mCommands.front().open;
  if (open)
    OnDoorsOpening();
  else
    OnDoorsClosing();
  bool done = true;
  for (const TDoorEntry& entry : doors) {
    TDoorBase* const door = entry.door.get();
    if (!door) continue;
    const std::int32_t state = door->GetState();
    if (open) {
      if (state != TDoorBase::Opened && state != TDoorBase::Opening) door->Open({});
      // Uses the state read before Open was called, so a door told to move in this pass keeps the
      // command waiting for at least one more Update.
      done = done && state == TDoorBase::Opened;
    } else {
      if (state != TDoorBase::Closed && state != TDoorBase::Closing) door->Close({});
      done = done && state == TDoorBase::Closed;
    }
  }
  if (!done) return;
  if (open)
    OnDoorsOpened();
  else
    OnDoorsClosed();
  // A command of the same kind that a callback queues and that reaches the
  // front is completed in this update as well.
  while (!mCommands.empty() && mCommands.front().open == open) {
    // Taken out and popped before the call, so the callback finds its own command gone and may
    // queue new ones. With open, open, close queued, both opens finish here and the close starts
    // on the next Update.
    const std::function<void()> callback = std::move(mCommands.front().callback);
    mCommands.pop_front();
    if (callback) callback();
  }
}
