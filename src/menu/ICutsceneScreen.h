#pragma once

#include <string>

// The cutscene screen as the menu manager's cutscene rule hands it the
// scene to play.
class ICutsceneScreen {
 public:
  virtual void SetCutscene(const std::string& scenePath, int playMode) = 0;

 protected:
  ~ICutsceneScreen() = default;
};
