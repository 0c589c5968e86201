#pragma once

#include <memory>

class TConfig;
class TGameBase;

// A running game core (the hotel shift or the boarding house), as the
// application, its screens and the core's own objects reach it.
class IGame {
 public:
  virtual ~IGame() = default;
  // The game screen that owns the core; empty once it is gone.
  virtual std::shared_ptr<TGameBase> GetOwner() = 0;
  // The configuration tree read from the level file.
  virtual std::shared_ptr<TConfig> GetConfig() = 0;
  // The application window has lost the focus.
  virtual void OnAppDeactivated() = 0;
};
