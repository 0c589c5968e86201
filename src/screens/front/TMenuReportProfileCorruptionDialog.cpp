/*
 * On load the names of damaged profiles are written into numbered text slots of the layout, and OK
 * or Escape closes the dialog; no profile is changed here.
 */
#include "screens/front/TMenuReportProfileCorruptionDialog.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "menu/ClipUiHelpers.h"
#include "menu/TButton.h"
#include "profile/TProfileManager.h"
#include "screens/ScreenAccess.h"

#include <cstdio>

void TMenuReportProfileCorruptionDialog::Load() {
  TMenuBase::Load();
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  if (!profiles || !mScene || !mScene->mRoot) return;
  const std::vector<std::wstring>& damaged = profiles->GetDamagedProfiles();
  // Names beyond the layout's slots are not shown.
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    char path[48];
    // Slots count from zero with two digits, so the third name, i = 2, goes to
    // "Dialog.Slot02.Text"; even the widest int fits the 48 characters.
    std::snprintf(path, sizeof path, "Dialog.Slot%02d.Text", static_cast<int>(i));
    if (const std::shared_ptr<Kit::ClipBase> clip = mScene->mRoot->FindChild(path))
      Kit::SetTextWithShadows(damaged[i], clip);
  }
}

void TMenuReportProfileCorruptionDialog::OnButtonClick(const ButtonPtr& button) {
  if (button->mName == "OKButton") ScreenAccess::CloseDialog(*this);
}

void TMenuReportProfileCorruptionDialog::OnKeyDown(const int key) {
  if (key == 27 && ScreenAccess::KeysEnabled(*this)) ScreenAccess::CloseDialog(*this);
}
