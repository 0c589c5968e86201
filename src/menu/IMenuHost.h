#pragma once

#include <memory>
#include <string>

namespace Kit {
class Widget;
}
class TMenuManager;
class TProfileManager;

// What the menu manager needs of the application, which sits above the
// menu framework and implements it.
class IMenuHost {
 public:
  // The menu that ID_NEXT leads to.
  virtual int GetPendingMenu() const = 0;
  virtual void SetPendingMenu(int id) = 0;
  // ID_CLOSE: the application's close request.
  virtual void OnCloseMenuRequest() = 0;
  // The cutscene to play before the selected stage; empty when none.
  virtual std::string GetCutscenePath() = 0;
  // Set once the pending cutscene has been shown.
  virtual bool IsCutsceneShown() const = 0;
  // Screen-list changes; the application queues them between frames.
  virtual void AddMenuScreen(const std::shared_ptr<Kit::Widget>& screen) = 0;
  virtual void RemoveMenuScreen(const std::shared_ptr<Kit::Widget>& screen) = 0;
  virtual void SetScreenVisible(const std::shared_ptr<Kit::Widget>& screen, bool visible) = 0;
  // What the screens use: the menus to switch, and button sounds by id.
  virtual std::shared_ptr<TMenuManager> GetMenuManager() const = 0;
  virtual void PlayMenuSound(const std::string& soundId) = 0;
  // Game screens save the player's profile through it when they go.
  virtual std::shared_ptr<TProfileManager> GetProfileManager() const = 0;

 protected:
  ~IMenuHost() = default;
};
