#pragma once

namespace Kit {

// The cursor service: the built-in cursors and the per-frame cursor update.
class ICursorManager {
 public:
  virtual ~ICursorManager() = default;
  virtual void CreateBuiltInCursors() = 0;
  virtual void DestroyBuiltInCursors() = 0;
  virtual void Tick(float seconds) = 0;
};

}  // namespace Kit
