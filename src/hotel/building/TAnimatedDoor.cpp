/*
 * Drives a door by the cel animation of its image. Update takes the oldest queued command, starts
 * the animation in its direction and completes the commands of that kind at once; the image's
 * finish callback later brings the door to Opened or Closed. Until then Update starts nothing, so
 * a command of the other kind waits in the queue.
 */
#include "hotel/building/TAnimatedDoor.h"

#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"

namespace {

std::shared_ptr<Kit::TImageExRenderable> CelsOf(const std::shared_ptr<Kit::ClipBase>& clip) {
  return clip ? std::dynamic_pointer_cast<Kit::TImageExRenderable>(clip->GetContent()) : nullptr;
}

}  // namespace

void TAnimatedDoor::SetupAnimated(const std::shared_ptr<TDoorBase>& self, const std::int32_t state,
                                  const std::shared_ptr<Kit::ClipBase>& clip,
                                  const std::shared_ptr<IGame>& game) {
  Init(self, state, clip, game);
  StopCels(mImage);
}

void TAnimatedDoor::SetState(const std::int32_t state) {
  miState = state;
  // Without an image only the state is stored.
  if (!mImage || state > Closing) return;
  if (state == Closed || state == Closing)
    Close({});
  else
    Open({});
  Update(0.1f);
}

void TAnimatedDoor::Update(float) {
  if (!mImage) {
    CompleteUnmovable();
    return;
  }
  if (mCommands.empty() || miState == Opening || miState == Closing) return;
  const std::int32_t type = mCommands.front().type;
  const bool closing = type == CommandClose;
  // Set before PlayCels, because an image with one cel calls back inside that call and sets the
  // end state, which a later assignment would overwrite.
  miState = closing ? Closing : Opening;
  // The door owns the image and the image keeps this callback, so a strong pointer here would form
  // a cycle that keeps both alive.
  const std::weak_ptr<TDoorBase> self = mSelf;
  const std::int32_t end = closing ? Closed : Opened;
  PlayCels(mImage, closing, [self, end] {
    if (const auto door = std::static_pointer_cast<TAnimatedDoor>(self.lock()))
      door->OnAnimationEnd(end);
  });
  if (closing)
    OnClosing();
  else
    OnOpening();
  CompleteCommands(type);
}

void TAnimatedDoor::OnAnimationEnd(const std::int32_t state) {
  miState = state;
  if (const auto cels = CelsOf(mImage)) {
    cels->StopAnimation();
    // The image calls its finish callback on every draw once it has run;
    // the door has ended its movement once.
    cels->SetFinishCallback({});
  }
}

void TAnimatedDoor::PlayCels(const std::shared_ptr<Kit::ClipBase>& clip, const bool backwards,
                             std::function<void()> onEnd) {
  const std::shared_ptr<Kit::TImageExRenderable> cels = CelsOf(clip);
  // Calling onEnd here keeps a door without frames from staying in Opening or Closing.
  if (!cels || cels->GetFrameCount() <= 1) {
    if (onEnd) onEnd();
    return;
  }
  cels->mbReversed = backwards;
  cels->SetFinishCallback(std::move(onEnd));
  cels->RewindToStartFrame();
  cels->Restart();
}

void TAnimatedDoor::StopCels(const std::shared_ptr<Kit::ClipBase>& clip) {
  if (const auto cels = CelsOf(clip)) cels->StopAnimation();
}
