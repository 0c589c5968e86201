#pragma once

// What the X test programs print of the screens they run: "running" and
// "menu <id name>" the first time a screen is updated at the top, and
// "button <name> <x> <y>" with the window point of a button's middle, so
// that the test scripts know where to click.
#include <cstdio>

#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TMenuBase.h"

template <class Screen>
class Reporting : public Screen {
 public:
  void UpdateF(float seconds) override {
    Screen::UpdateF(seconds);
    if (mReported) return;
    mReported = true;
    std::printf("running\nmenu %s\n", Name());
    std::fflush(stdout);
    Reported();
  }

 protected:
  virtual const char* Name() const = 0;
  virtual void Reported() {}

 private:
  bool mReported = false;
};

inline void SayButton(TMenuBase& screen, const char* name) {
  const auto button = screen.FindButton(name);
  if (!button || !button->mWidget) return;
  const TButtonEx& widget = *button->mWidget;
  std::printf("button %s %d %d\n", name, static_cast<int>(widget.mX) + widget.mWidth / 2,
              static_cast<int>(widget.mY) + widget.mHeight / 2);
  std::fflush(stdout);
}
