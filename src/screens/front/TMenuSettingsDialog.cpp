/*
 * Applies the options to the running game while the dialog is open, with a snapshot of the opening
 * values as the way back. Load copies the current settings into the mf and mb fields and shows
 * them on the controls. The slide and check handlers then write to the application, the cursor
 * manager or the profile and leave the snapshot alone. Apply or Cancel, reached by button or key,
 * settles the result and closes the dialog.
 */
#include "screens/front/TMenuSettingsDialog.h"

#include <cstdio>

#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "app/core/ICursorManager.h"
#include "app/core/IMainLoop.h"
#include "app/core/System.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "menu/ClipUiHelpers.h"
#include "menu/TButton.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "screens/ScreenAccess.h"

namespace {

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

bool Checked(const TMenuBase::ButtonPtr& button) { return button && button->mChecked; }

bool IsWindowFullscreen(IMenuHost& app) {
  // The main loop is asked for the window's present state; the application's wish serves only when
  // there is no loop.
  if (const auto loop = Kit::System::GetMainLoop()) return loop->IsFullscreen();
  return app.WantsFullscreen();
}

}  // namespace

TMenuSettingsDialog::~TMenuSettingsDialog() {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  // This also runs after Cancel, which has put the old values back by then. During a new game the
  // destructor saves nothing, so only Apply does.
  if (app && !app->GetSession().IsNewGame() && app->GetProfileManager())
    app->GetProfileManager()->SaveCurrentProfile();
}

void TMenuSettingsDialog::Load() {
  TMenuBase::Load();
  const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this);
  mMusicVolume = FindButton("MusicVolumeButton");
  mSoundVolume = FindButton("SoundVolumeButton");
  mUseGameCursors = FindButton("UseGameCursorsButton");
  mFullscreen = FindButton("FullscreenButton");
  mDifficulty = FindButton("DifficultyButton");
  mTutorial = FindButton("TutorialButton");
  mUseGameCursorsLabel = FindButton("UseGameCursorsLabelButton");
  mFullscreenLabel = FindButton("FullscreenLabelButton");
  mDifficultyLabel = FindButton("DifficultyLabelButton");
  mTutorialLabel = FindButton("TutorialLabelButton");

  const std::shared_ptr<IMenuHost> app = GetApplication();
  const auto cursors = Kit::System::GetCursorManager();
  mfMusicVolume = app ? app->GetMusicVolume() : 0.0f;
  mfSoundVolume = app ? app->GetSfxVolume() : 0.0f;
  mbGameCursors = cursors && cursors->GetCustomCursors();
  mbFullscreen = app && IsWindowFullscreen(*app);
  mbExpertMode = profile && profile->GetExpertMode();
  mbTutorialsSkipped = profile && profile->GetAllTutorialsSkip();

  if (mMusicVolume) {
    mMusicVolume->SetSliderValue(mfMusicVolume);
    UpdateSliderText(mMusicVolume, mfMusicVolume);
  }
  if (mSoundVolume) {
    mSoundVolume->SetSliderValue(mfSoundVolume);
    UpdateSliderText(mSoundVolume, mfSoundVolume);
  }
  if (mUseGameCursors && mbGameCursors) mUseGameCursors->Check();
  if (mFullscreen && mbFullscreen) mFullscreen->Check();
  if (mDifficulty && mbExpertMode) mDifficulty->Check();
  // In a new game the difficulty is shown but cannot be changed here.
  if (app && app->GetSession().IsNewGame()) {
    if (mDifficulty) mDifficulty->SetEnabled(false);
    if (mDifficultyLabel) mDifficultyLabel->SetEnabled(false);
  }
  // The box means that tutorials are on, so it is the inverse of the stored skip flag. The
  // comparisons in Apply and Cancel rely on this.
  if (mTutorial && !mbTutorialsSkipped) mTutorial->Check();
  if (app && !app->IsWindowedAllowed()) {
    if (mFullscreen) mFullscreen->SetEnabled(false);
    if (mFullscreenLabel) mFullscreenLabel->SetEnabled(false);
    if (const auto warning = mScene ? mScene->GetClip("_root.Fullscreen.Warning") : nullptr)
      warning->Show(true);
  }
}

void TMenuSettingsDialog::UpdateSliderText(const ButtonPtr& slider, const float value) {
  const std::shared_ptr<Kit::ClipBase> clip = slider ? slider->GetClip() : nullptr;
  // The label is a child of the slider clip's grandparent; if that chain is broken, no text is
  // written.
  const std::shared_ptr<Kit::ClipBase> parent = clip ? clip->GetParent() : nullptr;
  const std::shared_ptr<Kit::ClipBase> holder = parent ? parent->GetParent() : nullptr;
  if (!holder) return;
  char text[32];
  // The cast drops the fraction, so 0.756 shows as 75%.
  std::snprintf(text, sizeof text, "%d%%", static_cast<int>(value * 100.0f));
  Kit::SetTextWithShadowsA(text, holder->FindChild("Text"));
}

void TMenuSettingsDialog::SetGameCursors(const bool on) {
  const auto cursors = Kit::System::GetCursorManager();
  if (!cursors) return;
  cursors->SetCustomCursors(on);
  // The current cursor is applied again so that the switch does not wait for the next cursor
  // change.
  cursors->ApplySystemCursor(cursors->GetCursor());
}

void TMenuSettingsDialog::SetFullscreen(const bool on) {
  if (const std::shared_ptr<IMenuHost> app = GetApplication()) app->SetFullscreenToggle(on);
}

void TMenuSettingsDialog::SetExpertMode(const bool on) {
  if (const std::shared_ptr<IMenuHost> app = GetApplication()) app->SetExpertMode(on);
}

void TMenuSettingsDialog::OnButtonClick(const ButtonPtr& button) {
  if (!button) return;
  if (button->mName == "YesButton") {
    Apply();
  } else if (button->mName == "NoButton") {
    Cancel();
  } else if (button->mName == "CreditsButton") {
    // The credits button counts as a No: changes are put back before the dialog closes.
    Cancel();
  }
}

void TMenuSettingsDialog::OnButtonCheck(const ButtonPtr& button) {
  if (!button) return;
  if (button == mUseGameCursors) {
    SetGameCursors(button->mChecked);
  } else if (button == mFullscreen) {
    SetFullscreen(button->mChecked);
  } else if (button == mDifficulty) {
    SetExpertMode(button->mChecked);
  } else if (button == mTutorial) {
    // The skip flag follows the box, inverted, while the asked flag keeps its value until Apply
    // sets it.
    if (const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this))
      profile->SetAllTutorialsFlags(!button->mChecked, profile->GetAllTutorialsAsked());
  }
}

void TMenuSettingsDialog::OnSlide(const ButtonPtr& button) {
  if (!button) return;
  const float value = button->GetSliderValue();
  const std::shared_ptr<IMenuHost> app = GetApplication();
  // Music follows the drag, while the sound slider changes only its text until it is released.
  if (button == mMusicVolume && app) app->SetMusicVolume(value);
  UpdateSliderText(button, value);
}

void TMenuSettingsDialog::OnSlideEnd(const ButtonPtr& button) {
  if (!button) return;
  const float value = button->GetSliderValue();
  const std::shared_ptr<IMenuHost> app = GetApplication();
  if (!app) return;
  if (button == mMusicVolume) {
    app->SetMusicVolume(value);
  } else if (button == mSoundVolume) {
    // The volume is set before the click is played, so the player hears the new level.
    app->SetSfxVolume(value);
    app->PlayMenuSound("SND_COMMON_MENUCLICK");
  }
}

void TMenuSettingsDialog::OnKeyDown(const int key) {
  if (!ScreenAccess::KeysEnabled(*this)) return;
  if (key == kKeyEnter) {
    Apply();
  } else if (key == kKeyEscape) {
    Cancel();
  }
}

void TMenuSettingsDialog::Apply() {
  // Keeps the dialog alive until this method ends, even if closing it releases the last other
  // reference.
  const std::shared_ptr<TMenuBase> keep = mWeakSelf.lock();
  const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this);
  // Box and skip flag are inverses, so equal values mean the player changed the box. Opened with
  // skipping off, the box is checked; unchecking it gives false == false, and skipping is stored
  // as on.
  if (profile && mTutorial && Checked(mTutorial) == mbTutorialsSkipped)
    profile->SetAllTutorialsFlags(!Checked(mTutorial), true);
  const std::shared_ptr<IMenuHost> app = GetApplication();
  if (app && app->GetProfileManager()) app->GetProfileManager()->SaveCurrentProfile();
  ScreenAccess::CloseDialog(*this);
}

void TMenuSettingsDialog::Cancel() {
  const std::shared_ptr<TMenuBase> keep = mWeakSelf.lock();
  if (const std::shared_ptr<IMenuHost> app = GetApplication()) {
    app->SetMusicVolume(mfMusicVolume);
    app->SetSfxVolume(mfSoundVolume);
  }
  // Check box settings are written back only where the box differs from the opening value, so an
  // unchanged window mode is not set again. The volumes above are restored without such a test.
  if (mUseGameCursors && Checked(mUseGameCursors) != mbGameCursors) SetGameCursors(mbGameCursors);
  if (mFullscreen && Checked(mFullscreen) != mbFullscreen) SetFullscreen(mbFullscreen);
  if (mDifficulty && Checked(mDifficulty) != mbExpertMode) SetExpertMode(mbExpertMode);
  const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this);
  // The same inverse test as in Apply, but here the opening skip flag goes back and the asked flag
  // stays as it is.
  if (profile && mTutorial && Checked(mTutorial) == mbTutorialsSkipped)
    profile->SetAllTutorialsFlags(mbTutorialsSkipped, profile->GetAllTutorialsAsked());
  ScreenAccess::CloseDialog(*this);
}
