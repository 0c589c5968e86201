#pragma once

#include "menu/TMenuBase.h"

#include <functional>

// A yes/no question whose opener says what happens on yes. Both answers
// close the dialog first; Escape answers no.
class TMenuConfirmDialog : public TMenuBase {
 public:
  ~TMenuConfirmDialog() override;

  void SetOnYes(std::function<void()> onYes) { mOnYes = std::move(onYes); }
  void OnButtonClick(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;

 private:
  std::function<void()> mOnYes;
};
