#pragma once

// An object that follows one trophy's state in play; the trophy manager
// loads and saves the states when a game profile becomes or stops being
// current.
class ITrophyTracker {
 public:
  virtual ~ITrophyTracker() = default;
  virtual void LoadState() = 0;
  virtual void SaveState() = 0;
};
