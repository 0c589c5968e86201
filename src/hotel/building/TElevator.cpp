/*
 * Runs a cabin between the floors of a scene clip and serves a queue of calls, from those who want
 * to board, and rides, from those who want to leave. CallToFloor and RideToFloor only queue;
 * Update does the work. A trip goes from Idle through ClosingDoors, MovingUp or MovingDown and
 * OpeningDoors back to Idle, where the floor's requests get their callbacks. TakeSlot and an
 * unforced ReleaseSlot refuse in any other state, so callbacks are run in Idle. The cabin's place
 * is an index into the floors sorted by number.
 */
#include "hotel/building/TElevator.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "hotel/building/TSlidingDoor.h"
#include "hotel/core/GameAccess.h"
#include "hotel/core/IGame.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TRuleConfigs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// The cast to unsigned char is needed because isdigit is undefined for negative values, which a
// plain char can hold.
bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](const char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// The floor number of a floor clip's name: "Floor" and decimal digits.
bool ParseFloorName(const std::string& name, std::int32_t& number) {
  // Six characters are "Floor" and at least one digit. "Floor12" gives 12, while "Floor" and
  // "Floor1a" are refused and leave number untouched.
  if (name.size() < 6 || !StartsWith(name, "Floor")) return false;
  const std::string digits = name.substr(5);
  int value = 0;
  if (!AllDigits(digits) || !ReadWholeInt(digits, value)) return false;
  number = value;
  return true;
}

// The bare name "Slot" counts too, and whatever follows it is ignored: slots are numbered by their
// order in the cabin.
bool IsSlotName(const std::string& name) { return name.size() >= 4 && StartsWith(name, "Slot"); }

}  // namespace

TElevator::~TElevator() = default;

void TElevator::Init(const std::shared_ptr<TElevator>& self, const std::string& name,
                     const std::shared_ptr<IGame>& game) {
  mSelf = self;
  mGame = game;
  msName = name;
  Setup();
}

// Clears everything, then gathers floors and slots in locals and stores them only when both exist.
// After an early return the floor list is empty, so Update does nothing and new requests are
// dropped. Requests still queued from before are discarded without their callbacks.
void TElevator::Setup() {
  mClip.reset();
  mCabin.reset();
  mFloors.clear();
  mSlots.clear();
  mRequests.clear();
  miState = Idle;
  mfCabinY = 0.0f;
  miFloorIndex = -1;

  const std::shared_ptr<IGame> game = mGame.lock();
  if (!game || msName.empty()) return;
  const std::shared_ptr<Kit::Scene> scene = GetGameScene(game);
  if (!scene) return;
  Kit::Scene::sActiveObjectParams params;
  if (!scene->GetActiveObjectParams(msName, params, Kit::Scene::sActiveObjectParams())) return;
  const std::shared_ptr<Kit::ClipBase> root = scene->GetClip("_root." + msName);
  if (!root) return;

  std::vector<TFloor> floors;
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const std::shared_ptr<Kit::ClipBase> clip = root->GetChild(i);
    TFloor floor;
    if (!clip || !ParseFloorName(clip->GetName(), floor.number)) continue;
    floor.clip = clip;
    floor.leftDoor = CreateLeftDoor(clip);
    floor.rightDoor = CreateRightDoor(clip);
    floors.push_back(floor);
  }
  if (floors.empty()) return;
  // Move takes the next index for up and the one before for down, which is right only while the
  // list ascends by number. The clips may stand in the scene in another order.
  std::sort(floors.begin(), floors.end(),
            [](const TFloor& a, const TFloor& b) { return a.number < b.number; });

  const std::shared_ptr<Kit::ClipBase> cabin = root->FindChild("Elevator");
  if (!cabin) return;
  std::vector<TSlot> slots;
  for (int i = 0; i < cabin->GetChildCount(); ++i) {
    const std::shared_ptr<Kit::ClipBase> clip = cabin->GetChild(i);
    if (!clip || !IsSlotName(clip->GetName())) continue;
    TSlot slot;
    slot.index = static_cast<std::int32_t>(slots.size());
    slot.clip = clip;
    slots.push_back(slot);
  }
  if (slots.empty()) return;

  mClip = root;
  mCabin = cabin;
  mFloors = std::move(floors);
  mSlots = std::move(slots);
  miFloorIndex = 0;
  // The cabin starts at the lowest numbered floor, and only that floor's doors are set open; the
  // others were created closed.
  const Kit::KitVector2 at = mFloors[0].clip->GetPosition();
  mCabin->SetPosition(at.x, at.y);
  mfCabinY = at.y;
  if (mFloors[0].leftDoor) mFloors[0].leftDoor->SetState(TDoorBase::Opened);
  if (mFloors[0].rightDoor) mFloors[0].rightDoor->SetState(TDoorBase::Opened);
}

// Null when the floor has no such clip. A floor may lack one door or both, and the loops over
// doors skip the empty pointers.
std::shared_ptr<TDoorBase> TElevator::CreateLeftDoor(const std::shared_ptr<Kit::ClipBase>& floor) {
  const std::shared_ptr<Kit::ClipBase> door = floor ? floor->FindChild("LeftDoor") : nullptr;
  if (!door) return nullptr;
  return TSlidingDoor::Create(door, mGame.lock(), TDoorBase::Closed);
}

std::shared_ptr<TDoorBase> TElevator::CreateRightDoor(const std::shared_ptr<Kit::ClipBase>& floor) {
  const std::shared_ptr<Kit::ClipBase> door = floor ? floor->FindChild("RightDoor") : nullptr;
  if (!door) return nullptr;
  return TSlidingDoor::Create(door, mGame.lock(), TDoorBase::Closed);
}

// Takes the number from the last two characters of a name of exactly 15. A name ending in "07"
// gives 7; another length, or anything but digits there, gives 0.
std::int32_t TElevator::GetConfigNumber() const {
  if (msName.size() != 15) return 0;
  const std::string digits = msName.substr(13, 2);
  int number = 0;
  return AllDigits(digits) && ReadWholeInt(digits, number) ? number : 0;
}

// The floor's number, not its index, and -1 until Setup has succeeded. During a trip it is the
// last floor the cabin reached.
std::int32_t TElevator::GetCurrentFloor() const {
  return miFloorIndex < 0 ? -1 : mFloors[static_cast<std::size_t>(miFloorIndex)].number;
}

bool TElevator::HasFloor(const std::int32_t floor) const {
  return std::any_of(mFloors.begin(), mFloors.end(),
                     [floor](const TFloor& f) { return f.number == floor; });
}

// A request for a floor the elevator does not have is dropped, and its callback is never called.
void TElevator::Queue(const bool ride, const std::int32_t floor, Callback callback) {
  if (!HasFloor(floor)) return;
  auto request = std::make_shared<TRequest>();
  request->ride = ride;
  request->floor = floor;
  request->callback = std::move(callback);
  mRequests.push_back(std::move(request));
}

void TElevator::CallToFloor(const std::int32_t floor, Callback callback) {
  Queue(false, floor, std::move(callback));
}

void TElevator::RideToFloor(const std::int32_t floor, Callback callback) {
  Queue(true, floor, std::move(callback));
}

// A count below 1 is answered with false, which also makes TakeSlot refuse it.
bool TElevator::HasFreeSlots(const int count) const {
  if (count < 1) return false;
  const auto free =
      std::count_if(mSlots.begin(), mSlots.end(), [](const TSlot& slot) { return !slot.occupant; });
  return free >= count;
}

const TElevatorConfig* TElevator::FindConfig(const std::shared_ptr<IGame>& game) {
  const std::int32_t number = GetConfigNumber();
  const std::shared_ptr<TConfig> tree = game->GetConfig();
  if (tree) {
    if (const std::shared_ptr<TElevatorConfig> config = tree->FindElevatorConfig(number))
      return config.get();
  }
  static const TElevatorConfig kDefaults;
  // Update asks for the configuration on each call, so the flag keeps the message from being
  // repeated every frame.
  if (!mbConfigReported) {
    mbConfigReported = true;
    char name[32];
    std::snprintf(name, sizeof name, "Elevator%02dCfg", static_cast<int>(number));
    ReportConfigMessage("The elevator " + msName + " has no configuration " + name +
                        " in the level file; it runs at the default speeds");
  }
  return &kDefaults;
}

void TElevator::Update(const float dt) {
  const std::shared_ptr<IGame> game = mGame.lock();
  if (!game || mFloors.empty()) return;
  const TElevatorConfig* const config = FindConfig(game);
  const float upgrade = config->GetValue();
  float doorSpeed = config->mfDoorSpeed * upgrade;
  // Keeps the speed handed to the doors above zero when the configured speed or the upgrade factor
  // is not positive.
  if (doorSpeed <= 0.0f) doorSpeed = 0.01f;
  // Doors move before the state is examined, so DoorsReach sees this frame's door states, and a
  // command it queues is taken up in the next frame.
  UpdateDoors(dt, doorSpeed);
  const float cabinSpeed = config->mfLiftSpeed * upgrade;

  switch (miState) {
    case Idle: {
      if (mRequests.empty()) break;
      // The partition is stable, so each group keeps its order: call 3, ride 5, call 1, ride 2
      // becomes ride 5, ride 2, call 3, call 1.
      if (!HasFreeSlots(1)) {
        // A full cabin empties first.
        std::stable_partition(mRequests.begin(), mRequests.end(),
                              [](const std::shared_ptr<TRequest>& r) { return r->ride; });
      }
      // Only the front request decides whether the cabin leaves. If it is for this floor, all
      // requests for the floor are served at once, in queue order, without a door movement.
      if (mRequests.front()->floor != GetCurrentFloor()) {
        miState = ClosingDoors;
        break;
      }
      const std::shared_ptr<TElevator> self = mSelf.lock();
      const std::int32_t floor = GetCurrentFloor();
      for (const std::shared_ptr<TRequest>& request : TakeRequestsHere()) {
        if (request->callback) request->callback(self, floor);
      }
      break;
    }
    case MovingUp:
    case MovingDown:
      Move(dt, cabinSpeed);
      break;
    case OpeningDoors:
      if (DoorsReach(true)) ServeFloor();
      break;
    case ClosingDoors:
      if (DoorsReach(false)) ChooseDirection();
      break;
    default:
      break;
  }
}

// Runs the doors of all floors, not just those at the cabin, and passes the speed on before each
// step so that a changed configuration takes effect at once.
void TElevator::UpdateDoors(const float dt, const float speed) {
  for (const TFloor& floor : mFloors) {
    for (const std::shared_ptr<TDoorBase>& door : {floor.leftDoor, floor.rightDoor}) {
      if (!door) continue;
      door->SetSpeed(speed);
      door->Update(dt);
    }
  }
}

// Moves the cabin one step and handles at most one floor per call. Only the height changes on the
// way; the sideways position is taken over when the cabin stops.
void TElevator::Move(const float dt, const float speed) {
  const bool up = miState == MovingUp;
  // The y axis points down, so going up lowers y.
  mfCabinY += up ? -speed * dt : speed * dt;
  mCabin->SetPosition(mCabin->GetPosition().x, mfCabinY);
  const std::int32_t last = static_cast<std::int32_t>(mFloors.size()) - 1;
  // At the top or bottom floor the clamp gives the current index again, which counts as reached
  // below and puts the cabin back on that floor's height.
  const std::int32_t next = std::clamp(miFloorIndex + (up ? 1 : -1), 0, last);
  const TFloor& floor = mFloors[static_cast<std::size_t>(next)];
  const float target = floor.clip->GetPosition().y;
  const bool reached =
      next == miFloorIndex || (up && mfCabinY <= target) || (!up && mfCabinY >= target);
  if (!reached) return;
  // Overshoot is dropped so that it cannot add up: going up from 102 by 5 gives 97, past a floor
  // at 100, and the cabin is set to 100.
  mfCabinY = target;
  mCabin->SetPosition(mCabin->GetPosition().x, target);
  miFloorIndex = next;
  // The state stays as it is, so the next frame carries on to the following floor.
  if (!ShouldStopHere()) return;
  const Kit::KitVector2 at = floor.clip->GetPosition();
  mCabin->SetPosition(at.x, at.y);
  miState = OpeningDoors;
}

// A ride stops even a full cabin, because its rider gets off. A call needs a free slot; without
// one the cabin passes and the call stays queued.
bool TElevator::ShouldStopHere() const {
  const std::int32_t here = GetCurrentFloor();
  const bool room = HasFreeSlots(1);
  return std::any_of(mRequests.begin(), mRequests.end(),
                     [here, room](const std::shared_ptr<TRequest>& r) {
                       return r->floor == here && (r->ride || room);
                     });
}

// Called every frame until it returns true, which takes both doors of the current floor at the
// wanted end. Doors standing elsewhere are given a command on the way. The index must be valid,
// which holds whenever the floor list is not empty.
bool TElevator::DoorsReach(const bool open) {
  const TFloor& floor = mFloors[static_cast<std::size_t>(miFloorIndex)];
  const std::int32_t end = open ? TDoorBase::Opened : TDoorBase::Closed;
  const std::int32_t moving = open ? TDoorBase::Opening : TDoorBase::Closing;
  bool done = true;
  for (const std::shared_ptr<TDoorBase>& door : {floor.leftDoor, floor.rightDoor}) {
    if (!door || door->GetState() == end) continue;
    done = false;
    // A door already under way gets no second command, or one would pile up per frame.
    if (door->GetState() == moving) continue;
    if (open)
      door->Open({});
    else
      door->Close({});
  }
  return done;
}

// Takes the requests out of the queue before a callback runs, so that callbacks may queue new ones
// without disturbing the loop over the returned list.
std::vector<std::shared_ptr<TElevator::TRequest>> TElevator::TakeRequestsHere() {
  const std::int32_t here = GetCurrentFloor();
  std::vector<std::shared_ptr<TRequest>> taken;
  for (auto it = mRequests.begin(); it != mRequests.end();) {
    if ((*it)->floor == here) {
      taken.push_back(*it);
      it = mRequests.erase(it);
    } else {
      ++it;
    }
  }
  return taken;
}

void TElevator::ServeFloor() {
  // Idle first, so that a ride's callback may release its slot.
  miState = Idle;
  const std::vector<std::shared_ptr<TRequest>> taken = TakeRequestsHere();
  // Holding a shared pointer keeps the elevator alive even if a callback drops the last other
  // reference.
  const std::shared_ptr<TElevator> self = mSelf.lock();
  const std::int32_t floor = GetCurrentFloor();
  // Riders leave before waiting characters board.
  for (const bool rides : {true, false}) {
    for (const std::shared_ptr<TRequest>& request : taken) {
      if (request->ride == rides && request->callback) request->callback(self, floor);
    }
  }
}

// Compares floor numbers, although Move counts in indices; both run the same way because the
// floors are sorted. Later requests do not affect the direction and are served if the cabin stops
// at their floor.
void TElevator::ChooseDirection() {
  if (mRequests.empty()) {
    miState = Idle;
    return;
  }
  const std::int32_t front = mRequests.front()->floor;
  const std::int32_t here = GetCurrentFloor();
  if (front < here)
    miState = MovingDown;
  else if (front > here)
    miState = MovingUp;
  else
    miState = Idle;
}

// Moves the rider's clip into the first free slot and marks count slots as its own. Returns that
// first slot's index, which ReleaseSlot needs later, or -1 when refused.
int TElevator::TakeSlot(const std::shared_ptr<Kit::ClipBase>& rider, const int count) {
  // A free slot also proves that Setup succeeded, so mClip and mCabin can be used below.
  if (!rider || !HasFreeSlots(count) || miState != Idle) return -1;
  for (const TSlot& slot : mSlots) {
    if (slot.occupant == rider) return -1;
  }
  // An empty clip put right after the rider marks its place among its siblings, so that Restore
  // can find it again. A rider without a parent gets none.
  std::shared_ptr<Kit::ClipBase> placeholder;
  if (const std::shared_ptr<Kit::ClipBase> parent = rider->GetParent())
    placeholder = parent->InsertChildAfter(rider, std::shared_ptr<Kit::TClipContent>(),
                                           rider->GetName() + mClip->GetName());
  auto first =
      std::find_if(mSlots.begin(), mSlots.end(), [](const TSlot& slot) { return !slot.occupant; });
  if (!first->clip->AddChild(rider)) {
    // The placeholder would mark a place the rider never left.
    if (placeholder && placeholder->GetParent()) placeholder->GetParent()->RemoveChild(placeholder);
    return -1;
  }
  first->occupant = rider;
  rider->SetPosition(0.0f, 0.0f);
  mCabin->SetPosition(mCabin->GetPosition().x, mfCabinY);
  const std::weak_ptr<TElevator> self = mSelf;
  // The elevator's own slot stores this function, so the elevator is held weakly to avoid a cycle.
  // Rider and placeholder are held strongly until the slot is released.
  first->release = [self, rider, placeholder] {
    if (const std::shared_ptr<TElevator> elevator = self.lock())
      elevator->Restore(rider, placeholder);
  };
  // Further slots record the rider but no release function. With slot 0 taken and a count of 2,
  // the rider sits in slot 1, slot 2 is merely blocked, and 1 is returned.
  int more = count - 1;
  for (TSlot& slot : mSlots) {
    if (more <= 0) break;
    if (slot.occupant) continue;
    slot.occupant = rider;
    --more;
  }
  return first->index;
}

void TElevator::Restore(const std::shared_ptr<Kit::ClipBase>& rider,
                        const std::shared_ptr<Kit::ClipBase>& placeholder) {
  const std::shared_ptr<Kit::ClipBase> home = placeholder ? placeholder->GetParent() : nullptr;
  if (home) {
    // The rider goes in before the placeholder comes out, since the placeholder is what marks the
    // spot. No position is set here, only the place in the tree.
    home->InsertChildAfter(placeholder, rider);
    home->RemoveChild(placeholder);
    return;
  }
  // Without a place to go back to the rider is detached from its slot.
  if (const std::shared_ptr<Kit::ClipBase> slot = rider->GetParent()) slot->RemoveChild(rider);
}

// Puts the rider back and frees all the slots it holds. The index must be the one TakeSlot
// returned: for an additional slot of the same rider there is no release function, and the result
// is false. Force skips only the Idle check.
bool TElevator::ReleaseSlot(const int index, const bool force) {
  if (!force && miState != Idle) return false;
  if (index < 0 || index >= static_cast<int>(mSlots.size())) return false;
  TSlot& slot = mSlots[static_cast<std::size_t>(index)];
  if (!slot.occupant || !slot.release) return false;
  // A copy is needed because the loop below clears slot.occupant. Compared with the slot itself,
  // later slots would be matched against null and the rider's other slots would stay occupied.
  const std::shared_ptr<Kit::ClipBase> rider = slot.occupant;
  const std::function<void()> release = slot.release;
  release();
  for (TSlot& each : mSlots) {
    if (each.occupant == rider) {
      each.occupant.reset();
      each.release = nullptr;
    }
  }
  return true;
}
