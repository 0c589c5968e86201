/*
 * Turns a yes or no click into tutorial flags in the profile, then starts or skips the tutorial.
 * The opener sets the tutorial, with or without a key, and the yes-action before a click arrives.
 * Both answers close the dialog, record the flags and only then act.
 */
#include "screens/game/TMenuSkipTutorialDialog.h"

#include "hotel/core/TTutorial.h"
#include "menu/TButton.h"
#include "profile/TGameProfile.h"
#include "screens/ScreenAccess.h"

#include <utility>

namespace {

constexpr int kEscape = 27;

}  // namespace

TMenuSkipTutorialDialog::~TMenuSkipTutorialDialog() { mOnYes = {}; }

void TMenuSkipTutorialDialog::SetTutorial(const std::shared_ptr<TTutorial>& tutorial) {
  // An empty key sends RecordAnswer to the flags of all tutorials, so a key from an earlier call
  // must not linger.
  msKey.clear();
  mTutorial = tutorial;
}

void TMenuSkipTutorialDialog::SetTutorialWithKey(const std::string& key,
                                                 const std::shared_ptr<TTutorial>& tutorial) {
  msKey = key;
  mTutorial = tutorial;
}

void TMenuSkipTutorialDialog::RecordAnswer(const bool skip) const {
  const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this);
  // Without a profile nothing is stored, but the click still goes on to its action.
  if (!profile) return;
  if (msKey.empty()) {
    profile->SetAllTutorialsFlags(skip, true);
  } else {
    profile->SetTutorialFlags(msKey, skip, true);
  }
}

// The keys are written before the tutorial goes on, so that it finds its
// question answered.
void TMenuSkipTutorialDialog::OnButtonClick(const ButtonPtr& button) {
  if (button->mName == "YesButton") {
    ScreenAccess::CloseDialog(*this);
    RecordAnswer(false);
    // Taken out first: starting the tutorial may open another dialog.
    const std::function<void()> onYes = std::move(mOnYes);
    // A moved-from std::function has an unspecified value, so the member is emptied explicitly.
    mOnYes = {};
    if (onYes) onYes();
    return;
  }
  if (button->mName != "NoButton") return;
  ScreenAccess::CloseDialog(*this);
  RecordAnswer(true);
  if (mTutorial && mTutorial->HasCurrentStep()) mTutorial->Skip();
}

void TMenuSkipTutorialDialog::OnKeyDown(const int key) {
  if (key == kEscape && ScreenAccess::KeysEnabled(*this)) ScreenAccess::CloseDialog(*this);
}
