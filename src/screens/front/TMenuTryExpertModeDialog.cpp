/*
 * Closes the dialog on either answer, switches expert mode on after a yes, and records the answer
 * only when there is a current profile.
 */
#include "screens/front/TMenuTryExpertModeDialog.h"

#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "menu/TButton.h"
#include "profile/TGameProfile.h"
#include "screens/ScreenAccess.h"

void TMenuTryExpertModeDialog::OnButtonClick(const ButtonPtr& button) {
  const bool yes = button->mName == "YesButton";
  // Any other button leaves the dialog open and nothing recorded.
  if (!yes && button->mName != "NoButton") return;
  ScreenAccess::CloseDialog(*this);
  if (yes) {
    if (const std::shared_ptr<IMenuHost> app = GetApplication()) app->SetExpertMode(true);
  }
  if (const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this)) {
    TProfile::SetChar("DifficultySelected", 1);
    profile->SetExpertInRowAsked();
  }
}
