/*
 * Plays a button's named states on its holder's animation and chains three of them to change
 * state. Each played step leaves a handler on its end frame that starts the next, so a switch can
 * outlast the call. Without a holder or animation nothing happens, and the callback is not run.
 */
#include "menu/TButtonStates.h"

#include "menu/ClipAnimationHelpers.h"
#include "menu/TButton.h"
#include "clip/ClipBase.h"
#include "clip/TTimeAnimation.h"

#include <utility>

void PlayButtonState(const std::shared_ptr<TButton>& button, const std::string& state,
                     std::function<void()> callback) {
  const std::shared_ptr<Kit::ClipBase> clip = button ? button->GetClip() : nullptr;
  const std::shared_ptr<Kit::ClipBase> holder = clip ? clip->GetParent() : nullptr;
  if (!holder) return;
  const std::shared_ptr<Kit::TTimeAnimation> animation = Kit::GetPivotAnimation(holder);
  if (!animation) return;
  const bool transition = state.rfind("Init", 0) == 0 || state.rfind("Kill", 0) == 0;
  // Both prefixes are four letters long, so "InitOver" and "KillOver" each record "Over".
  button->mState = transition ? state.substr(4) : state;
  const std::string endFrame = "End" + state;
  if (!animation->HasNamedFrame(state) || !animation->HasNamedFrame(endFrame)) {
    if (callback) callback();
    return;
  }
  // The animation owns the handler, so a strong pointer here would keep the animation alive
  // through itself.
  const std::weak_ptr<Kit::TTimeAnimation> weakAnimation = animation;
  // The handler holds the button until the state has played.
  animation->SetNamedFrameCallback(endFrame, [weakAnimation, button, endFrame, callback] {
    // Clearing the registration destroys this handler: keep copies first.
    const std::function<void()> done = callback;
    const std::shared_ptr<TButton> keep = button;
    if (const auto running = weakAnimation.lock()) running->SetNamedFrameCallback(endFrame, {});
    // Runs after the clearing, so a handler it registers for the same frame is not wiped.
    if (done) done();
  });
  animation->GotoNextNamedFrame(state);
}

void SwitchButtonState(const std::shared_ptr<TButton>& button, const std::string& state,
                       std::function<void()> callback) {
  if (!button) return;
  const std::string leaving = "Kill" + button->mState;
  PlayButtonState(button, leaving, [button, state, callback = std::move(callback)] {
    PlayButtonState(button, "Init" + state,
                    [button, state, callback] { PlayButtonState(button, state, callback); });
  });
}
