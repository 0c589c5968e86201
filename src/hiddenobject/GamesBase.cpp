/*
 * Runs a game's message panel, timed commands, named timers and hidden-object list registry, and
 * switches clips, faders and particles of a scene by name. A message goes through ShowTooltip,
 * which ends the previous one with HideTooltip, fills the panel and starts a command that calls
 * HideTooltip again when the time is up. Commands started here are held by mCommandManager and
 * also in mRunningCommands; a finish callback and StopCommand keep the two in step. The scene
 * controls find their clip with FindClip and then act on the type of its content, so a name that
 * is not found changes nothing.
 */
#include "hiddenobject/GamesBase.h"

#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/ScreenList.h"
#include "animation/MotionControlers.h"
#include "animation/NamedUpdate.h"
#include "animation/TFader.h"
#include "animation/TImageExRenderable.h"
#include "animation/TParticleControler.h"
#include "animation/TRectRenderable.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "particles/hgeParticleManager.h"
#include "particles/hgeParticleSystem.h"
#include "resources/ResourceManager.h"
#include "widgets/ButtonEx.h"
#include "widgets/cTooltip.h"
#include "app/core/IApplication.h"
#include "app/core/System.h"

#include <algorithm>
#include <cstdlib>

namespace Kit {

namespace {

// Borrowed, not owned: the destructor of the game it points to resets it.
GamesBase* gCurrentGame = nullptr;

// The panel's vertical offset and fixed text width, shared by all games.
float gTooltipOffset = 0.0f;
float gTooltipTextWidth = 0.0f;

// The time a message of this text stays: 0.12 s a character, 3 to 600.
// The single-precision 0.12 multiplies in double, so that 100 characters
// give 11 seconds (a float product would round up to 12).
int ComputedDisplayTime(const std::string& textId) {
  // Without an application the text counts as empty and gets the minimum of 3 seconds.
  const std::shared_ptr<IApplication> app = System::GetApplication();
  const std::wstring text = app ? app->GetString(textId) : std::wstring();
  // The cast cuts the fraction off: 33 characters give 3.96 and so 3 seconds, 34 give 4.08 and so
  // 4.
  const int time = static_cast<int>(static_cast<double>(text.size()) * static_cast<double>(0.12f));
  return std::clamp(time, 3, 600);
}

std::shared_ptr<HGE::hgeParticleSystem> FindParticleSystem(Scene* scene, const std::string& name) {
  const ClipBase::Ptr clip = GamesBase::FindClip(scene, name);
  if (!clip) return nullptr;
  // Null also when the clip exists but its content is no particle controler.
  const auto controler = std::dynamic_pointer_cast<TParticleControler>(clip->GetContent());
  return controler ? controler->GetParticleSystem() : nullptr;
}

std::shared_ptr<TFaderInf> FindFader(Scene* scene, const std::string& name) {
  const ClipBase::Ptr clip = GamesBase::FindClip(scene, name);
  return clip ? std::dynamic_pointer_cast<TFaderInf>(clip->GetContent()) : nullptr;
}

bool PauseParticle(Scene* scene, const std::string& name, const bool pause) {
  const std::shared_ptr<HGE::hgeParticleSystem> system = FindParticleSystem(scene, name);
  if (!system) return false;
  system->SetPaused(pause);
  return true;
}

}  // namespace

GamesBase* GetCurrentGame() { return gCurrentGame; }
void SetCurrentGame(GamesBase* game) { gCurrentGame = game; }

GamesBase::GamesBase() = default;

GamesBase::~GamesBase() {
  // A game that has meanwhile become current in place of this one stays current.
  if (gCurrentGame == this) gCurrentGame = nullptr;
}

float GamesBase::ShowTooltip(const sTooltipRequest& request) {
  // Works in a fixed order: settle the duration, end the old message, show the new one, start its
  // timer, then store its callback. The repeat case calls back in here with an empty text, which
  // cannot match this test again, so the recursion is one level deep.
  if (mTooltip && mTooltip->IsVisible() && mTooltip->IsNotExpired() && !request.msText.empty() &&
      mTooltip->GetTextId() == request.msText) {
    // The text already showing: the repeat hides the panel instead.
    return ShowTooltipTextB(std::string(), request.miTime, request.mfFade);
  }
  int time = request.miTime;
  if (time == 0) time = ComputedDisplayTime(request.msText);
  // 86400 seconds are the 24 hours that a time of -1 asks for.
  if (time == -1) time = 86400;
  // Must come before anything of the new message is set: it stops the old timer, which would
  // otherwise hide the new message too early, and runs the old message's callback.
  HideTooltip();
  if (request.msText.empty()) {
    if (mTooltip) mTooltip->HideNow();
    return 0.0f;
  }
  // Asked only after the old message has ended, so a blocked request still takes the previous
  // message down.
  const bool suppressed = mTooltipBlocker && mTooltipBlocker();
  if (suppressed) {
    // The panel stays untouched, but the command below still runs, so the requester's mOnHidden is
    // called after about a second and a sequence waiting for it goes on.
    time = 1;
  } else if (mTooltip) {
    mTooltip->SetBackground(request.msImage);
    mTooltip->SetFixedWidth(gTooltipTextWidth);
    mTooltip->SetText(request.msText);
    mTooltip->Show(static_cast<double>(time));
    // Set after Show: this showing ends by the previous message's fade.
    mTooltip->SetFadeTime(request.mfFade);
  }
  // A duration of 0 with the display time as delay makes this a one-shot timer. HideTooltip stops
  // it when the message ends earlier.
  mTooltipCommand = RunCommand([this] { HideTooltip(); }, 0.0f, static_cast<float>(time));
  // Measures the panel, so the text and width have to be set by now; the button below takes its
  // rectangle from the result.
  LayoutTooltipPanel();
  if (mTooltipButton && !suppressed) {
    mTooltipButton->ResizeButton(static_cast<int>(mTooltipRect.x), static_cast<int>(mTooltipRect.y),
                                 static_cast<int>(mTooltipRect.w),
                                 static_cast<int>(mTooltipRect.h));
    // Lets the invisible button take the click that closes the message; HideTooltip turns this off
    // again.
    mTooltipButton->SetHitTestWhenHidden(true);
    mTooltipButton->SetLeftReleaseFunction([this] { HideTooltip(); });
  }
  UpdateMajorHint(false);
  // Stored last: set before the HideTooltip call above, it would have run at once as if it
  // belonged to the old message.
  mTooltipHiddenCallback = request.mOnHidden;
  return static_cast<float>(time);
}

float GamesBase::ShowTooltipText(const std::string& textId, const float fade) {
  sTooltipRequest request;
  request.msText = textId;
  request.mfFade = fade;
  return ShowTooltip(request);
}

float GamesBase::ShowTooltipTextB(const std::string& textId, const int time, const float fade) {
  sTooltipRequest request;
  request.msText = textId;
  request.miTime = time;
  request.mfFade = fade;
  return ShowTooltip(request);
}

// Also runs when no message is showing, since ShowTooltip calls it before each new one; every step
// therefore checks its target first, and OnDismiss is called in that case too.
void GamesBase::HideTooltip() {
  if (mFullScreenButton) mFullScreenButton->SetHitTestWhenHidden(false);
  if (mFullScreenButton2) {
    mFullScreenButton2->SetHitTestWhenHidden(false);
    mFullScreenButton2->SetLeftReleaseFunction({});
  }
  if (mTooltip && mTooltip->IsVisible() && mTooltip->IsNotExpired()) mTooltip->Hide(true);
  if (mTooltipButton) {
    mTooltipButton->SetHitTestWhenHidden(false);
    mTooltipButton->SetLeftReleaseFunction({});
  }
  if (mTooltipCommand) {
    // Does nothing if the command has already left the running list, as after its time ran out;
    // the pointer is dropped either way.
    StopCommand(mTooltipCommand);
    mTooltipCommand.reset();
  }
  if (mTooltipHiddenCallback) {
    // Taken out of the member before the call, so that it runs once even if it calls HideTooltip
    // itself, and so that a callback showing the next message can store a new one without losing
    // it. A moved-from std::function has no guaranteed state, hence the explicit null.
    const std::function<void()> hidden = std::move(mTooltipHiddenCallback);
    mTooltipHiddenCallback = nullptr;
    hidden();
  }
  OnDismiss();
}

void GamesBase::LayoutTooltipPanel() {
  const std::shared_ptr<IApplication> app = System::GetApplication();
  // The proportions are based on a 1024 by 768 screen, which is also the fallback without an
  // application.
  const float sw = app ? static_cast<float>(app->GetWidth()) : 1024.0f;
  const float sh = app ? static_cast<float>(app->GetHeight()) : 768.0f;
  if (!mTooltip) {
    // Without a panel a 200 by 60 box is centred, its top one screen height plus the offset down.
    // The sign of the offset counts here: at 768 an offset of -40 gives 728, whereas the branch
    // with a panel takes 40.
    mTooltipRect = {sw * 0.5f - sw * 100.0f / 1024.0f, gTooltipOffset + sh, sw * 200.0f / 1024.0f,
                    sh * 60.0f / 768.0f};
    return;
  }
  // On a 1024 wide screen the box is at least 800 wide, which puts its left edge at 512 - 400 =
  // 112. A text 900 wide needs 920 and starts at 52.
  const int width = std::max(static_cast<int>(sw * 800.0f / 1024.0f),
                             static_cast<int>(mTooltip->GetTextWidth()) + 20);
  // One line height more than the text box itself.
  const int height = static_cast<int>(mTooltip->GetBoxHeight() + mTooltip->GetLineHeight());
  mTooltipRect = {sw * 0.5f - static_cast<float>(width / 2), std::abs(gTooltipOffset),
                  static_cast<float>(width), static_cast<float>(height)};
}

std::shared_ptr<TCommand> GamesBase::RunCommand(TCommand::Callback callback, const float duration,
                                                const float delay) {
  std::shared_ptr<TCommand> command =
      mCommandManager.AddCommand(std::move(callback), duration, delay);
  mRunningCommands.push_back(command);
  // The callback is stored in the command, so a shared pointer here would make the command own
  // itself and never be freed.
  const std::weak_ptr<TCommand> weak = command;
  command->AddFinishCallback([this, weak] { DropCommand(weak); });
  return command;
}

bool GamesBase::DropCommand(const std::weak_ptr<TCommand>& command) {
  // The lock also keeps the command alive while its list entry is erased.
  const std::shared_ptr<TCommand> running = command.lock();
  if (!running) return false;
  const auto found = std::find(mRunningCommands.begin(), mRunningCommands.end(), running);
  if (found == mRunningCommands.end()) return false;
  mRunningCommands.erase(found);
  return true;
}

bool GamesBase::StopCommand(const std::shared_ptr<TCommand>& command) {
  // Dropping it from the list first decides whether the command is one of this game's running
  // ones; only then is the manager told.
  if (!DropCommand(command)) return false;
  mCommandManager.RemoveCommand(command);
  return true;
}

// The entries are weak, so registering a list does not keep it alive. The walk stops at a known
// list, which leaves expired entries behind it for a later call.
void GamesBase::AddHiddenObjectsList(const std::shared_ptr<HiddenObjectsList>& list) {
  for (auto entry = mHoLists.begin(); entry != mHoLists.end();) {
    const std::shared_ptr<HiddenObjectsList> known = entry->lock();
    if (!known) {
      entry = mHoLists.erase(entry);
      continue;
    }
    if (known == list) return;
    ++entry;
  }
  mHoLists.push_back(list);
}

void GamesBase::RemoveHiddenObjectsList(const std::shared_ptr<HiddenObjectsList>& list) {
  if (!list) return;
  for (auto entry = mHoLists.begin(); entry != mHoLists.end();) {
    const std::shared_ptr<HiddenObjectsList> known = entry->lock();
    if (!known) {
      entry = mHoLists.erase(entry);
      continue;
    }
    if (known == list) {
      // The erase invalidates the iterator, but the loop ends here; a list is entered at most
      // once, so there is nothing further to find.
      mHoLists.erase(entry);
      return;
    }
    ++entry;
  }
}

// A name has at most one timer: starting it again sets the existing one back to zero.
void GamesBase::StartTimer(const std::string& name) {
  for (sSimpleTimer& timer : mTimers) {
    if (timer.mName != name) continue;
    timer.mTime = 0.0f;
    return;
  }
  mTimers.push_back({0.0f, name});
}

float GamesBase::TakeTimer(const std::string& name) {
  const auto found = std::find_if(mTimers.begin(), mTimers.end(),
                                  [&](const sSimpleTimer& timer) { return timer.mName == name; });
  if (found == mTimers.end()) return 0.0f;
  const float time = found->mTime;
  mTimers.erase(found);
  return time;
}

std::shared_ptr<cScreen> GamesBase::ShowNamedScreen(const std::string& name,
                                                    const std::shared_ptr<cScreen>& screen) {
  return mScreenList ? mScreenList->Add(name, screen) : nullptr;
}

std::shared_ptr<HGE::hgeParticleSystem> GamesBase::GetParticleSystemAt(const std::string& id,
                                                                       const float x,
                                                                       const float y) {
  const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
  if (!resources) return nullptr;
  // Each call asks the resource manager to create a system; the result is null if that is not an
  // hgeParticleSystem.
  auto system =
      std::dynamic_pointer_cast<HGE::hgeParticleSystem>(resources->CreateParticleSystem(id));
  if (system) system->MoveTo(x, y, 0.0f);
  return system;
}

std::shared_ptr<HGE::hgeParticleSystem> GamesBase::SpawnParticleByName(const std::string& id,
                                                                       const float x, const float y,
                                                                       const bool keep) {
  std::shared_ptr<HGE::hgeParticleSystem> system = GetParticleSystemAt(id, x, y);
  if (!system) return nullptr;
  system->Fire();
  // With keep set, or without a particle manager, the returned pointer is all the caller gets, so
  // the caller has to hold the system and draw it.
  if (!keep && mParticleManager) mParticleManager->AddPS(system, x, y);
  return system;
}

std::shared_ptr<TCommand> GamesBase::MoveTransform(std::shared_ptr<TTransform> transform,
                                                   const float dx, const float dy,
                                                   const float duration, const float delay,
                                                   const bool saveable) {
  const auto controler = std::make_shared<cMoveControler>();
  controler->mSpeedX = dx;
  controler->mSpeedY = dy;
  // A null transform is replaced by a fresh one, so the command still runs its time and finishes,
  // with nothing visible moving.
  controler->mTarget = transform ? std::move(transform) : std::make_shared<TTransform>();
  std::shared_ptr<TCommand> command = mCommandManager.AddUpdateCommand(
      BindNamedUpdate(controler, &cMoveControler::mUpdate), duration, delay);
  command->mSaveable = saveable;
  // Kept with the running commands, so that the mover can cancel it.
  mRunningCommands.push_back(command);
  // Weak for the same reason as in RunCommand.
  const std::weak_ptr<TCommand> weak = command;
  command->AddFinishCallback([this, weak] { DropCommand(weak); });
  return command;
}

ClipBase::Ptr GamesBase::FindClip(Scene* scene, const std::string& name) {
  if (scene == nullptr || name.empty()) return nullptr;
  // The name is tried as given first, so "door.handle" is looked up literally and then as
  // "_root.door.handle".
  if (ClipBase::Ptr clip = scene->GetClip(name)) return clip;
  return scene->GetClip("_root." + name);
}

bool GamesBase::EnableImage(Scene* scene, const std::string& name, const bool enable) {
  const ClipBase::Ptr clip = FindClip(scene, name);
  if (!clip) return false;
  const std::shared_ptr<TClipContent> content = clip->GetContent();
  // The first matching type decides and the clip's own visibility is then left alone. A particle
  // controler without a system falls through to the later tests, and empty content ends at the
  // clip itself.
  if (const auto image = std::dynamic_pointer_cast<TImageExRenderable>(content)) {
    image->mSetVisible(enable);
  } else if (const auto fader = std::dynamic_pointer_cast<TFaderInf>(content)) {
    fader->SetRunning(enable);
  } else if (const auto particle = std::dynamic_pointer_cast<TParticleControler>(content);
             particle && particle->GetParticleSystem()) {
    // Pausing is the opposite of enabling, hence the negation.
    particle->GetParticleSystem()->SetPaused(!enable);
  } else if (const auto frame = std::dynamic_pointer_cast<TFrameRenderable>(content)) {
    frame->SetVisible(enable);
  } else {
    clip->SetVisible(enable);
  }
  return true;
}

std::shared_ptr<TFaderInf> GamesBase::StartFader(Scene* scene, const std::string& name,
                                                 const float time, const bool fadeInLoop) {
  const std::shared_ptr<TFaderInf> fader = FindFader(scene, name);
  if (!fader) return nullptr;
  // Without fadeInLoop the fader keeps whatever direction and looping it had; the flag never
  // switches them off.
  if (fadeInLoop) {
    fader->SetFadingIn(true);
    fader->SetLooping(true);
  }
  fader->SetBeginTime(time);
  return fader;
}

bool GamesBase::mEnableImageA(std::string name, const bool enable) {
  return EnableImage(mScene, name, enable);
}

bool GamesBase::mEnableImageB(std::string name, std::weak_ptr<Scene> scene, const bool enable) {
  // The temporary from lock() lives until the call returns, so the scene cannot go away in the
  // middle. An expired scene becomes null, which FindClip answers with no clip.
  return EnableImage(scene.lock().get(), name, enable);
}

bool GamesBase::mPauseParticleA(std::string name, const bool pause) {
  return PauseParticle(mScene, name, pause);
}

bool GamesBase::mPauseParticleB(std::string name, std::weak_ptr<Scene> scene, const bool pause) {
  return PauseParticle(scene.lock().get(), name, pause);
}

bool GamesBase::mFireParticle(std::string name) {
  const std::shared_ptr<HGE::hgeParticleSystem> system = FindParticleSystem(mScene, name);
  if (!system) return false;
  system->Fire();
  return true;
}

std::shared_ptr<TFaderInf> GamesBase::mStartFaderA(std::string name, const float time,
                                                   const bool fadeInLoop) {
  return StartFader(mScene, name, time, fadeInLoop);
}

std::shared_ptr<TFaderInf> GamesBase::mStartFaderB(std::string name, std::weak_ptr<Scene> scene,
                                                   const float time, const bool fadeInLoop) {
  return StartFader(scene.lock().get(), name, time, fadeInLoop);
}

void GamesBase::mStartFaderNRA(std::string name, const float time, const bool fadeInLoop) {
  mStartFaderA(std::move(name), time, fadeInLoop);
}

void GamesBase::mStartFaderNRB(std::string name, std::weak_ptr<Scene> scene, const float time,
                               const bool fadeInLoop) {
  mStartFaderB(std::move(name), std::move(scene), time, fadeInLoop);
}

void GamesBase::mFinishFader(std::string name, const bool fadeIn, const bool atOnce) {
  // Works on mScene only; without a matching fader the call has no effect.
  const std::shared_ptr<TFaderInf> fader = FindFader(mScene, name);
  if (!fader) return;
  if (atOnce) {
    fader->TurnTowards(fadeIn);
  } else {
    fader->FinishCycle(fadeIn);
  }
}

}  // namespace Kit
