#pragma once

namespace Kit {

// The cursor service: the built-in cursors and the per-frame cursor update.
class ICursorManager {
 public:
  virtual ~ICursorManager() = default;
  virtual void CreateBuiltInCursors() = 0;
  virtual void DestroyBuiltInCursors() = 0;
  virtual void Tick(float seconds) = 0;
  // The "CustomCursors" setting: while on, ids that carry an image show it.
  virtual void SetCustomCursors(bool on) { mCustomCursors = on; }
  virtual bool GetCustomCursors() { return mCustomCursors; }

 protected:
  bool mCustomCursors = true;
};

}  // namespace Kit
