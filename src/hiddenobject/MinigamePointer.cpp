/*
 * Switches a minigame's pointer on and off. Switching on binds the arrow, lends the shared text
 * and cursor, and starts the drop-in; switching off restores what was saved from the target. Both
 * need a living game, and mLent keeps a repeated switch-on from saving the lent values as the
 * target's own.
 */
#include "hiddenobject/MinigamePointer.h"

#include "hiddenobject/TakeUseGamesBase.h"
#include "animation/TTransModifiers.h"
#include "clip/ClipBase.h"
#include "widgets/ButtonEx.h"

namespace Kit {

int MinigamePointer::sPointerCursor = 0;
std::string MinigamePointer::sPointerContext;

MinigamePointer::MinigamePointer() { Detach(); }

void MinigamePointer::Detach() {
  // Must come before the resets: giving back the text and cursor needs mTarget, and hiding the
  // pointer needs mPointer.
  mMinigamePointerEnable(false);
  mTarget.reset();
  mPointerClip.reset();
  mPointer.reset();
}

void MinigamePointer::mMinigamePointerEnable(const bool enable) {
  const std::shared_ptr<TakeUseGamesBase> game = mGame.lock();
  if (!game) return;
  if (enable) {
    const std::shared_ptr<Scene> scene = game->GetCurrentScene();
    game->BindArrowToObject(mTarget, mArrowName, scene.get());
    Lend(*game);
    game->PlaySound("SND_COMMON_MINIGAME_PTR", 0, 1.0f, 0, 0.0f, 0);
    // A finished move clears mMoveCommand itself, so one still held here is cancelled before
    // another starts on the same clip.
    if (mMoveCommand) game->CancelCommand(mMoveCommand);
    DropIn(*game);
  } else {
    GiveBack();
  }
  if (mPointer) mPointer->mSetActive(enable);
  game->mEnableImageB(mArrowName, mScene, enable);
}

void MinigamePointer::Lend(TakeUseGamesBase&) {
  if (mPointer) {
    if (!sPointerContext.empty()) mPointer->SetContext(sPointerContext);
    if (const std::shared_ptr<ButtonEx> button = mPointer->GetButton()) {
      button->SetHoverCursor(sPointerCursor);
    }
    mPointer->mClickHandler = mTarget ? mTarget->mClickHandler : mOnClick;
  }
  // What is saved is the target's own, however often the pointer is
  // switched on.
  if (const std::shared_ptr<ButtonEx> button = mTarget ? mTarget->GetButton() : nullptr) {
    if (!mLent) mSavedCursor = button->mHoverCursor;
    button->SetHoverCursor(sPointerCursor);
  }
  if (!sPointerContext.empty() && mTarget) {
    if (!mLent) mSavedContext = mTarget->mContext;
    mTarget->SetContext(sPointerContext);
  }
  mLent = true;
}

void MinigamePointer::GiveBack() {
  if (mTarget) {
    // mLent is not tested, because a loaded pointer has it false while its saved fields already
    // hold the target's own values.
    mTarget->SetContext(mSavedContext);
    mTarget->mLeaveHook = nullptr;
    mTarget->mEnterHook = nullptr;
    if (const std::shared_ptr<ButtonEx> button = mTarget->GetButton()) {
      button->SetHoverCursor(mSavedCursor);
    }
  }
  mLent = false;
}

void MinigamePointer::DropIn(TakeUseGamesBase& game) {
  if (!mPointerClip) return;
  // 100 pixels lower, sliding back up within a quarter of a second.
  mPointerClip->MoveBy(0.0f, 100.0f);
  // The slide must undo the shift above: -400 pixels a second for 0.25 seconds is -100. Change the
  // distance, speed or time together, or the clip comes to rest off its place.
  mMoveCommand =
      game.MoveTransform(mPointerClip->GetTransformPtr(), 0.0f, -400.0f, 0.25f, 0.0f, true);
  // Then it bobs, dying away with the damping.
  const auto waver = std::make_shared<TWaver>();
  waver->mWaveScaleY = -40.0f;
  waver->mWaveSpeedY = 10.0f;
  waver->SetYDampingScaleFact(0.01f);
  // Held weakly so that the callback does not keep the clip alive.
  const std::weak_ptr<ClipBase> clip = mPointerClip;
  mMoveCommand->AddFinishCallback([waver] { waver->Reset(); });
  mMoveCommand->AddFinishCallback([waver, clip] {
    if (const std::shared_ptr<ClipBase> target = clip.lock()) target->SetTransModifier(waver);
  });
  // The command may outlive the pointer, and a later drop-in replaces it.
  const std::weak_ptr<bool> alive = mAlive;
  // A raw pointer, used only for comparison: a shared one captured in the command's own callback
  // would make the command keep itself alive.
  TCommand* const move = mMoveCommand.get();
  mMoveCommand->AddFinishCallback([this, alive, move] {
    // The alive test must stay first, since reading mMoveCommand goes through this, which may be
    // gone.
    if (!alive.expired() && mMoveCommand.get() == move) mMoveCommand.reset();
  });
}

}  // namespace Kit
