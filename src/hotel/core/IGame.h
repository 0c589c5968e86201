#pragma once

// A running game core (the hotel shift or the boarding house), as the
// application reaches it.
class IGame {
 public:
  virtual ~IGame() = default;
  // The application window has lost the focus.
  virtual void OnAppDeactivated() = 0;
};
