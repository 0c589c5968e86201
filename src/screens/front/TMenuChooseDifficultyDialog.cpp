#include "screens/front/TMenuChooseDifficultyDialog.h"

#include "app/application/TApplication.h"
#include "menu/TButton.h"
#include "profile/TGameProfile.h"
#include "screens/ScreenAccess.h"

void TMenuChooseDifficultyDialog::OnButtonClick(const ButtonPtr& button) {
  const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this);
  const bool normal = button->mName == "NormalButton";
  if (!normal && button->mName != "ExpertButton") return;
  ScreenAccess::CloseDialog(*this);
  if (const std::shared_ptr<TApplication> app = ScreenAccess::App(*this))
    app->SetExpertMode(!normal);
  if (profile) profile->SetDifficultySelected(true);
}
