#pragma once

#include "menu/TMenuBase.h"

// Lets a new player choose normal or expert difficulty; it is left only by
// choosing (every key, Escape too, is swallowed).
class TMenuChooseDifficultyDialog : public TMenuBase {
 public:
  void OnButtonClick(const ButtonPtr& button) override;
  void OnKeyDown(int) override {}
};
