/*
 * A Yes click queues a deferred task that holds the host only weakly, so if the host is gone when
 * the task runs, nothing is quit.
 */
#include "screens/front/TMenuExitDialog.h"

#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "menu/TButton.h"
#include "screens/ScreenAccess.h"

void TMenuExitDialog::OnButtonClick(const ButtonPtr& button) {
  if (button->mName != "YesButton") return;
  const std::weak_ptr<IMenuHost> app = GetApplication();
  ScreenAccess::Defer(*this, [app] {
    if (const std::shared_ptr<IMenuHost> running = app.lock()) running->Quit();
  });
}

void TMenuExitDialog::OnKeyDown(const int key) {
  if (key == 27 && ScreenAccess::KeysEnabled(*this)) ScreenAccess::CloseDialog(*this);
}
