/*
 * Slides a door's image between two marker clips and settles its open and close commands. Create
 * runs Setup once, which looks up the markers and places the image for the starting state. Update
 * then works on the front command and derives progress from the stored position, so no timer is
 * kept. SetState puts the position at the end first and lets Update finish from there.
 */
#include "hotel/building/TSlidingDoor.h"

#include "clip/ClipBase.h"

#include <cmath>

std::shared_ptr<TSlidingDoor> TSlidingDoor::Create(const std::shared_ptr<Kit::ClipBase>& clip,
                                                   const std::shared_ptr<IGame>& game,
                                                   const std::int32_t state) {
  auto door = std::make_shared<TSlidingDoor>();
  door->Setup(door, state, clip, game);
  return door;
}

void TSlidingDoor::Setup(const std::shared_ptr<TSlidingDoor>& self, const std::int32_t state,
                         const std::shared_ptr<Kit::ClipBase>& clip,
                         const std::shared_ptr<IGame>& game) {
  Init(self, state, clip, game);
  mOpenMarker = clip ? clip->FindChild("Open") : nullptr;
  mCloseMarker = clip ? clip->FindChild("Close") : nullptr;
  // PlaceImage uses mImage unchecked, so a door without one must stop here.
  if (!mImage) return;
  // A state other than Opened or Closed, or a missing marker, puts the image at (0, 0).
  const std::shared_ptr<Kit::ClipBase> marker =
      miState == Opened ? mOpenMarker : (miState == Closed ? mCloseMarker : nullptr);
  const Kit::KitVector2 at = marker ? marker->GetPosition() : Kit::KitVector2(0.0f, 0.0f);
  mfPosX = at.x;
  mfPosY = at.y;
  PlaceImage();
}

void TSlidingDoor::PlaceImage() { mImage->SetPosition(mfPosX, mfPosY); }

void TSlidingDoor::SetState(const std::int32_t state) {
  // Stored before the check, so a door that cannot slide still takes the state.
  miState = state;
  if (!CanSlide() || state > Closing) return;
  const bool closing = state == Closed || state == Closing;
  const Kit::KitVector2 at = (closing ? mCloseMarker : mOpenMarker)->GetPosition();
  mfPosX = at.x;
  mfPosY = at.y;
  if (closing)
    Close({});
  else
    Open({});
  Update(0.1f);
}

void TSlidingDoor::Update(const float dt) {
  if (!CanSlide()) {
    CompleteUnmovable();
    return;
  }
  if (mCommands.empty()) return;
  const std::int32_t type = mCommands.front().type;
  const bool closing = type == CommandClose;
  miState = closing ? Closing : Opening;
  // Travel is measured from the marker the movement starts at, so a door
  // already standing at its end completes the command in one update.
  const Kit::KitVector2 from = (closing ? mOpenMarker : mCloseMarker)->GetPosition();
  const Kit::KitVector2 to = (closing ? mCloseMarker : mOpenMarker)->GetPosition();
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float total = std::sqrt(dx * dx + dy * dy);
  const float travelled = std::hypot(mfPosX - from.x, mfPosY - from.y);
  const float next = travelled + mfSpeed * dt;
  // With markers 60 apart, speed 80 and dt 0.25, the updates reach 20, 40 and 60, and the third
  // one completes. Markers on the same spot give a total of 0 and end here, before the divisions
  // below.
  if (total <= next) {
    mfPosX = to.x;
    mfPosY = to.y;
    PlaceImage();
    miState = closing ? Closed : Opened;
    CompleteCommands(type);
    return;
  }
  mfPosX = from.x + dx / total * next;
  mfPosY = from.y + dy / total * next;
  PlaceImage();
}
