/*
 * Turns a click on one of two named buttons into a choice: the dialog closes, the application's
 * expert mode is set and the current game profile is marked as having chosen.
 */
#include "screens/front/TMenuChooseDifficultyDialog.h"

#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "menu/TButton.h"
#include "profile/TGameProfile.h"
#include "screens/ScreenAccess.h"

void TMenuChooseDifficultyDialog::OnButtonClick(const ButtonPtr& button) {
  const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this);
  const bool normal = button->mName == "NormalButton";
  if (!normal && button->mName != "ExpertButton") return;
  ScreenAccess::CloseDialog(*this);
  if (const std::shared_ptr<IMenuHost> app = GetApplication()) app->SetExpertMode(!normal);
  if (profile) profile->SetDifficultySelected(true);
}
