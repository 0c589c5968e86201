#include "screens/front/TMenuConfirmDialog.h"

#include "menu/TButton.h"
#include "screens/ScreenAccess.h"

// An unanswered question leaves everything as it was.
TMenuConfirmDialog::~TMenuConfirmDialog() { mOnYes = {}; }

void TMenuConfirmDialog::OnButtonClick(const ButtonPtr& button) {
  if (button->mName == "YesButton") {
    ScreenAccess::CloseDialog(*this);
    // Taken out first: the action may open this dialog's successor.
    const std::function<void()> onYes = std::move(mOnYes);
    mOnYes = {};
    if (onYes) onYes();
  }
  if (button->mName == "NoButton") ScreenAccess::CloseDialog(*this);
}

void TMenuConfirmDialog::OnKeyDown(const int key) {
  if (key == 27 && ScreenAccess::KeysEnabled(*this)) ScreenAccess::CloseDialog(*this);
}
