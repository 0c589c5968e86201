/*
 * Runs a stage's tutorial from a list of steps read out of the scene and one index, mCurrentStep:
 * -1 before the start, then the step that is up, and the step count or more once finished. Init
 * binds the buttons and reads the steps, NextStep moves the index, and ShowStep puts the step's
 * clip up and keeps its callback. A step ends through HideAll, which runs that callback; GoToStep
 * ends one step and shows the next. Button presses and timed commands hold the tutorial weakly, so
 * they do nothing once it is gone.
 */
#include "hotel/core/TTutorial.h"

#include "hotel/core/GameAccess.h"
#include "hotel/core/GameplayLog.h"
#include "hotel/core/IGame.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TCommandManager.h"
#include "menu/EMenuId.h"
#include "menu/IMenuHost.h"
#include "menu/ISkipTutorialDialog.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TGameBase.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"

#include <charconv>

namespace {

// One shared bit is enough: a clip with group mask 6 passes for a stage mask of 4, while a clip
// whose mask is 0 passes for none.
bool InGroups(const Kit::ClipBase& clip, const std::int32_t mask) {
  return (clip.GetGroupMask() & mask) != 0;
}

// The name of a clip's first child; empty without one.
std::string FirstChildName(const std::shared_ptr<Kit::ClipBase>& clip) {
  const std::shared_ptr<Kit::ClipBase> first =
      clip && clip->GetChildCount() > 0 ? clip->GetChild(0) : nullptr;
  return first ? first->GetName() : std::string();
}

// The seconds a step's "AutoNext" child names; -1 without one, and for a
// name that is no number, so that such a step never advances by itself.
float ReadAutoNext(const std::shared_ptr<Kit::ClipBase>& autoNext) {
  const std::string name = FirstChildName(autoNext);
  float seconds = -1.0f;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), seconds);
  // The number must use up the whole name: "2.5" gives 2.5, while "2.5s" stops before the s and
  // gives -1.
  if (name.empty() || error != std::errc() || end != name.data() + name.size()) return -1.0f;
  return seconds;
}

void BringWidgetToFront(const std::shared_ptr<TButton>& button) {
  if (!button || !button->mWidget || !button->mWidget->GetParent()) return;
  button->mWidget->GetParent()->BringToFront(button->mWidget.get());
}

}  // namespace

std::shared_ptr<TTutorial> TTutorial::Create(const std::string& key,
                                             const std::shared_ptr<IGame>& game,
                                             const std::shared_ptr<TMenuBase>& owner,
                                             const std::shared_ptr<Kit::ClipBase>& clip) {
  auto tutorial = std::make_shared<TTutorial>();
  if (!tutorial->Init(tutorial, game, key, owner, clip)) return nullptr;
  return tutorial;
}

bool TTutorial::Init(const std::shared_ptr<TTutorial>& self, const std::shared_ptr<IGame>& game,
                     const std::string& key, const std::shared_ptr<TMenuBase>& owner,
                     const std::shared_ptr<Kit::ClipBase>& clip) {
  // Held weakly, since a shared pointer to itself would keep the tutorial alive for good. It is
  // set first because the handlers bound below copy it.
  mSelf = self;
  mGame = game;
  mKey = key;
  std::shared_ptr<TMenuBase> screen = owner;
  if (!screen && game) screen = game->GetOwner();
  mOwner = screen;
  if (!screen) return false;
  const std::shared_ptr<Kit::Scene> scene = screen->GetScene();
  if (!scene) return false;

  // The buttons are hidden first: a night without a tutorial never shows
  // them, so they would otherwise stand on its screen all night.
  mNextButton = screen->FindButton("TutorialNextButton");
  mSkipButton = screen->FindButton("TutorialSkipButton");
  if (mNextButton) mNextButton->SetVisible(false);
  if (mSkipButton) mSkipButton->SetVisible(false);

  mClip = clip;
  if (!mClip && scene->mRoot) mClip = scene->mRoot->FindChild("Tutorial");
  // A failure from here on leaves both buttons hidden, as they were hidden above.
  if (!mClip || !InGroups(*mClip, scene->mGroupMask)) return false;
  if (!mNextButton || !mSkipButton) return false;
  // The buttons outlive neither the screen nor the tutorial's use of them;
  // a raw pointer would dangle once the shift lets the tutorial go.
  const std::weak_ptr<TTutorial> weak = mSelf;
  if (mNextButton->mWidget) {
    mNextButton->mWidget->SetLeftPressFunction([weak] {
      if (const auto tutorial = weak.lock()) tutorial->OnNextPressed();
    });
  }
  if (mSkipButton->mWidget) {
    mSkipButton->mWidget->SetLeftPressFunction([weak] {
      if (const auto tutorial = weak.lock()) tutorial->OnSkip();
    });
  }
  // When no step is found the press handlers stay bound, but Create then drops the tutorial and
  // their weak pointers find nothing.
  if (!ReadSteps(scene->mGroupMask)) return false;
  mCurrentStep = -1;
  return true;
}

bool TTutorial::ReadSteps(const std::int32_t groupMask) {
  mSteps.clear();
  for (int i = 0; i < mClip->GetChildCount(); ++i) {
    const std::shared_ptr<Kit::ClipBase> child = mClip->GetChild(i);
    if (!child || !InGroups(*child, groupMask)) continue;
    auto step = std::make_shared<TStep>();
    step->mName = child->GetName();
    step->mClip = child;
    step->mNextClip = child->FindChild("Next");
    step->mAutoNext = ReadAutoNext(child->FindChild("AutoNext"));
    step->mAction = FirstChildName(child->FindChild("Action"));
    const bool used = !step->mAction.empty() || step->mAutoNext >= 0.0f || step->mNextClip;
    // A child that could not end is left out of the list and keeps the visibility the scene gave
    // it.
    if (!used) continue;
    child->SetVisible(false);
    mSteps.push_back(step);
  }
  return !mSteps.empty();
}

// The profile is asked only while the index is still -1; after that each call just counts up, also
// past the last step. With three steps, index 2 becomes 3, ShowStep finds no step and hides the
// buttons. NextStep does not hide the step before it; GoToStep does that.
void TTutorial::NextStep(Callback callback) {
  if (mCurrentStep >= 0) {
    ++mCurrentStep;
  } else {
    if (!MayStart(callback)) return;
    mCurrentStep = 0;
  }
  ShowStep(std::move(callback));
}

// Without a profile the tutorial starts unasked. False means either that the dialog is up, and its
// Yes calls NextStep again with the same callback, or that the tutorial was skipped and the
// callback is dropped without running.
bool TTutorial::MayStart(const Callback& callback) {
  const std::shared_ptr<IMenuHost> host = GetMenuHost(mGame.lock());
  const std::shared_ptr<TProfileManager> profiles = host ? host->GetProfileManager() : nullptr;
  const std::shared_ptr<TGameProfile> profile =
      profiles ? GetGameProfile(profiles->GetCurrentProfile()) : nullptr;
  if (!profile) return true;

  const bool asked =
      mKey.empty() ? profile->GetAllTutorialsAsked() : profile->GetTutorialSkip(mKey);
  if (!asked && !profile->GetAllTutorialsSkip()) {
    const std::shared_ptr<TMenuManager> menus = host->GetMenuManager();
    if (!menus) return true;
    menus->ShowMenu(EMenuId::ID_SKIP_TUTORIAL_DIALOG, {});
    auto* dialog = dynamic_cast<ISkipTutorialDialog*>(menus->GetTopMenu().get());
    // A player who cannot be asked is taught: waiting for an answer that
    // never comes would keep the tutorial from ever starting.
    if (!dialog) return true;
    const std::shared_ptr<TTutorial> self = mSelf.lock();
    if (mKey.empty())
      dialog->SetTutorial(self);
    else
      dialog->SetTutorialWithKey(mKey, self);
    const std::weak_ptr<TTutorial> weak = mSelf;
    dialog->SetOnYes([weak, callback] {
      if (const auto tutorial = weak.lock()) tutorial->NextStep(callback);
    });
    return false;
  }
  if (profile->GetAllTutorialsSkip() || (!mKey.empty() && profile->GetTutorialSkip(mKey))) {
    // No step is up yet, so this only moves the index to the end, and IsFinished turns true
    // without anything having been shown.
    Skip();
    return false;
  }
  return true;
}

void TTutorial::ShowStep(Callback callback) {
  // A callback still waiting here belongs to a step that NextStep replaced without HideAll; it is
  // dropped, not run.
  mOnStepDone = nullptr;
  const bool inside = mCurrentStep >= 0 && mCurrentStep < static_cast<std::int32_t>(mSteps.size());
  const TStep* step = inside ? mSteps[static_cast<std::size_t>(mCurrentStep)].get() : nullptr;
  if (step) {
    step->mClip->SetVisible(true);
    PlaceNextButton(step);
    const std::shared_ptr<IGame> game = mGame.lock();
    const std::shared_ptr<Kit::TCommandManager> commands =
        game ? game->GetCommandManager() : nullptr;
    // Without a command manager no timer starts, and the step waits for its Next button or its
    // action.
    if (step->mAutoNext > 0.0f && commands) {
      // Never cancelled: a step ended early is followed by one more advance.
      const std::weak_ptr<TTutorial> weak = mSelf;
      commands->AddCommand(
          [weak, callback] {
            if (const auto tutorial = weak.lock()) tutorial->GoToStep(callback);
          },
          0.0f, step->mAutoNext);
    }
  } else {
    mNextButton->SetVisible(false);
  }
  // Raised after the Next button, so that Skip lies on top if the two overlap under one parent.
  BringWidgetToFront(mSkipButton);
  mSkipButton->SetVisible(step != nullptr);
  mOnStepDone = std::move(callback);
}

void TTutorial::PlaceNextButton(const TStep* step) {
  // Disarmed before anything else, so a press meant for the last step cannot end this one.
  mNextArmed = false;
  const std::shared_ptr<Kit::ClipBase> clip = mNextButton->GetClip();
  if (!step->mNextClip || !clip) {
    mNextButton->SetVisible(false);
    return;
  }
  mNextButton->SetVisible(true);
  ArmNextButton();
  const Kit::KitVector2 at = step->mNextClip->GetWorldPosition();
  clip->SetAbsolutePosition(at.x, at.y);
  BringWidgetToFront(mNextButton);
}

// The old step's callback runs inside HideAll, before the index moves, so during it IsStepPending
// is true and GetCurrentStepName is empty.
void TTutorial::GoToStep(Callback callback) {
  HideAll();
  NextStep(std::move(callback));
}

void TTutorial::HideAll() {
  for (const std::shared_ptr<TStep>& step : mSteps) step->mClip->SetVisible(false);
  mNextButton->SetVisible(false);
  mSkipButton->SetVisible(false);
  // Taken out of the member before it runs: a callback that calls HideAll again does not run
  // twice, and one that shows a step keeps the new callback it stored. The member is then cleared
  // by hand, because a moved-from std::function may still hold something.
  const Callback done = std::move(mOnStepDone);
  mOnStepDone = nullptr;
  if (done) done();
}

// A step that is pending has already given up its callback, so only one that shows goes through
// HideAll. The index moves last, so the callback still sees the step it belongs to.
void TTutorial::Skip() {
  if (IsStepShown()) HideAll();
  mCurrentStep = static_cast<std::int32_t>(mSteps.size());
}

void TTutorial::OnSkip() {
  // A finished tutorial returns here, so a second press writes no second log line.
  if (IsFinished()) return;
  Skip();
  FormatLogMessage("\tTUTORIAL SKIPPED!");
}

// A step that is pending or past the end is left alone. The next step gets no callback.
void TTutorial::OnNext() {
  if (IsStepShown()) GoToStep(nullptr);
}

void TTutorial::OnNextPressed() {
  if (mNextArmed) OnNext();
}

void TTutorial::ArmNextButton() {
  // The next step's Next button stands where the last one was, so the second
  // press of a double click would end a step nobody has read.
  const std::shared_ptr<IGame> game = mGame.lock();
  const std::shared_ptr<Kit::TCommandManager> commands = game ? game->GetCommandManager() : nullptr;
  if (!commands) {
    // With nothing to run the delayed arming, the button would stay dead, so it is armed at once.
    mNextArmed = true;
    return;
  }
  const std::weak_ptr<TTutorial> weak = mSelf;
  // The command arms only the step it was made for. If step 2 ends after 0.1 seconds, its command
  // comes at 0.4, finds index 3 and does nothing; step 3's button is armed by its own command at
  // 0.5.
  const std::int32_t step = mCurrentStep;
  commands->AddCommand(
      [weak, step] {
        const auto tutorial = weak.lock();
        if (tutorial && tutorial->mCurrentStep == step) tutorial->mNextArmed = true;
      },
      0.0f, kNextPressGuard);
}

bool TTutorial::HasCurrentStep() const {
  return mCurrentStep >= 0 && mCurrentStep < static_cast<std::int32_t>(mSteps.size());
}

bool TTutorial::IsFinished() const {
  // The cast keeps the comparison signed; against the unsigned size, -1 would turn into a huge
  // number and a tutorial not yet started would count as finished.
  return mCurrentStep >= static_cast<std::int32_t>(mSteps.size());
}

bool TTutorial::IsStepPending() const {
  // There is no flag for this: the clip's visibility is the state, so hiding a step's clip by any
  // other way makes the step pending too.
  return HasCurrentStep() && !mSteps[static_cast<std::size_t>(mCurrentStep)]->mClip->IsVisible();
}

bool TTutorial::IsStepShown() const { return HasCurrentStep() && !IsStepPending(); }

bool IsStepShown(const std::shared_ptr<TTutorial>& tutorial) {
  return tutorial && tutorial->IsStepShown();
}

bool IsStepShown(const std::shared_ptr<TTutorial>& tutorial, const std::string& name) {
  return IsStepShown(tutorial) && tutorial->GetCurrentStepName() == name;
}

std::string TTutorial::GetCurrentStepName() const {
  if (!IsStepShown()) return std::string();
  // This is the action, not the clip's name, so it is empty as well for a step that ends only by
  // Next or by its timer.
  return mSteps[static_cast<std::size_t>(mCurrentStep)]->mAction;
}

bool TTutorial::IsStepAction(const std::string& name) const {
  const std::string action = GetCurrentStepName();
  // An empty action must be ruled out first, as it would be a prefix of every name. With
  // "LuggageAt" the first nine characters are compared, so "LuggageAt3" passes.
  return !action.empty() && name.compare(0, action.size(), action) == 0;
}
