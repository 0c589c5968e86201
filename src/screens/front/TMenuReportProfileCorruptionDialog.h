#pragma once

#include "menu/TMenuBase.h"

// Tells the player which stored profiles were found damaged (and moved
// aside) at start-up, one name per slot of the layout.
class TMenuReportProfileCorruptionDialog : public TMenuBase {
 public:
  void Load() override;
  void OnButtonClick(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;
};
