#pragma once

namespace Kit {

// The main-loop service: brings the window up, runs frames until the
// application quits, and tears the window down.
class IMainLoop {
 public:
  virtual ~IMainLoop() = default;
  virtual void Init() {}
  virtual void Run(int argc, char** argv) = 0;
  virtual void Shutdown() = 0;
  virtual bool IsFullscreen() = 0;
  virtual void SetPaused(bool paused) { mPaused = paused; }
  virtual void RefreshSnapshot() {}
  // The maker's newsletter page; this desktop build offers none.
  virtual void OpenNewsletter() {}

  // While set, frames are neither stepped nor drawn.
  bool mPaused = false;
};

}  // namespace Kit
