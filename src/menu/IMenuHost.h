#pragma once

#include <memory>
#include <string>

namespace Kit {
class TCommandManager;
class Widget;
}  // namespace Kit
class TGameSession;
class TMenuManager;
class TProfileManager;

// What the menu manager, the screens and the game cores need of the
// application, which sits above them and implements it; a test stands a
// small host of its own in its place.
class IMenuHost {
 public:
  // The menu that ID_NEXT leads to.
  virtual int GetPendingMenu() const = 0;
  virtual void SetPendingMenu(int id) = 0;
  // ID_CLOSE: the application's close request.
  virtual void OnCloseMenuRequest() = 0;
  // The cutscene to play before the selected stage; empty when none.
  virtual std::string GetCutscenePath() = 0;
  // The cutscene after the selected stage, played once its shift is won
  // and left; empty when none, after a retry and in the endless stage.
  virtual std::string GetPostCutscenePath() = 0;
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

  // The player's choice of level, stage and mode.
  virtual TGameSession& GetSession() = 0;
  // The scheduler through which screens defer what must not happen inside
  // a click; empty before the application's managers exist.
  virtual std::shared_ptr<Kit::TCommandManager> GetCommandManager() const = 0;
  // The display text of a text id; the id itself when the tables have none.
  virtual std::wstring GetString(const std::string& id) = 0;
  // 0 or 1, the product "game.ini" named.
  virtual int GetProductIndex() const = 0;
  // On the current game profile; nothing without one.
  virtual void SetExpertMode(bool expert) = 0;
  virtual std::string GetMoreGamesUrl() = 0;
  // The share of the background load done, 0 to 1.
  virtual float GetLoadingProgress() = 0;
  virtual void Quit() = 0;

  // What the options dialog changes: the volumes (0 to 1) and the window
  // mode.
  virtual float GetMusicVolume() = 0;
  virtual float GetSfxVolume() = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void SetSfxVolume(float volume) = 0;
  virtual bool WantsFullscreen() = 0;
  virtual bool IsWindowedAllowed() const = 0;
  virtual void SetFullscreenToggle(bool fullscreen) = 0;

 protected:
  ~IMenuHost() = default;
};
