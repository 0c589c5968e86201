/*
 * Adds three optional child clips to the animated door. Setup looks them up, stills the plate and
 * the sign and applies the colour, and the opening and closing hooks then play plate and sign
 * together with the door.
 */
#include "hotel/building/THotelDoor.h"

#include "clip/ClipBase.h"
#include "clip/transform/TClipContent.h"
#include "hotel/core/ColorKind.h"

std::shared_ptr<THotelDoor> THotelDoor::Create(const std::shared_ptr<Kit::ClipBase>& clip,
                                               const std::shared_ptr<IGame>& game,
                                               const std::int32_t state) {
  auto door = std::make_shared<THotelDoor>();
  door->Setup(door, state, clip, game);
  return door;
}

void THotelDoor::Setup(const std::shared_ptr<THotelDoor>& self, const std::int32_t state,
                       const std::shared_ptr<Kit::ClipBase>& clip,
                       const std::shared_ptr<IGame>& game) {
  SetupAnimated(self, state, clip, game);
  mFrame = clip ? clip->FindChild("Frame") : nullptr;
  mPlate = clip ? clip->FindChild("Plate") : nullptr;
  mDnd = clip ? clip->FindChild("DND") : nullptr;
  StopCels(mPlate);
  // The sign starts hidden; THotelRoom::SetCustomer shows it while the room has a guest.
  if (mDnd) {
    StopCels(mDnd);
    mDnd->SetVisible(false);
  }
  Tint(miColorKind);
}

void THotelDoor::SetColorKind(const std::int32_t kind) {
  miColorKind = kind;
  Tint(kind);
}

void THotelDoor::Tint(const std::int32_t kind) {
  // With neither frame nor image, or with a target that has no content, nothing is tinted, though
  // SetColorKind has already stored the kind.
  const std::shared_ptr<Kit::ClipBase> target = mFrame ? mFrame : mImage;
  if (!target) return;
  if (const std::shared_ptr<Kit::TClipContent> content = target->GetContent())
    content->SetInheritedColor(ColorKindToColor(kind));
}

void THotelDoor::OnOpening() {
  if (mPlate) PlayCels(mPlate, false, {});
  if (mDnd) PlayCels(mDnd, false, {});
}

void THotelDoor::OnClosing() {
  if (mPlate) PlayCels(mPlate, true, {});
  if (mDnd) PlayCels(mDnd, true, {});
}
