#pragma once

#include "app/input/InputListenerInterface.h"

namespace Kit {

class KitAppBase;

// The application's own keys: Alt+Return switches between window and full
// screen, Ctrl+Shift+S saves a screenshot. Auto-repeats count as presses.
class KitAppInputListener : public InputListenerInterface {
 public:
  explicit KitAppInputListener(KitAppBase* app) : mApp(app) {}

  void KeyDown(int key) override;
  virtual bool IsDebugMode() { return mDebugMode; }

  KitAppBase* mApp;
  bool mDebugMode = false;
};

}  // namespace Kit
