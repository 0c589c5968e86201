#pragma once

#include "menu/TMenuBase.h"

// Asks whether to quit the game. Yes quits at the next update of the
// command manager, never inside the click; Escape closes the dialog.
class TMenuExitDialog : public TMenuBase {
 public:
  void OnButtonClick(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;
};
