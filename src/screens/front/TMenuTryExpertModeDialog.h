#pragma once

#include "menu/TMenuBase.h"

// Offers expert mode to a player who did well. Either answer marks the
// difficulty as chosen and the offer as made; only yes turns expert mode
// on. Keys do nothing.
class TMenuTryExpertModeDialog : public TMenuBase {
 public:
  void OnButtonClick(const ButtonPtr& button) override;
  void OnKeyDown(int) override {}
};
