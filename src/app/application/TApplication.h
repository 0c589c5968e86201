#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/application/KitAppBase.h"
#include "menu/IGameHost.h"
#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "profile/IProfileOwner.h"

class IGame;
class TMenuManager;
class TProfileManager;
class TTrophyManager;

namespace Kit {
class TCommandManager;
}

// The game's application: which of the maker's two products this is (read
// from "game.ini" beside the executable) and what follows from it, the
// game-level managers, the start-up data the framework asks for, and the
// session state the screens share.
class TApplication : public Kit::KitAppBase,
                     public IProfileOwner,
                     public IMenuHost,
                     public IGameHost {
 public:
  // Image contents filter only where they ask to.
  TApplication();
  ~TApplication() override;

  // Reads the product; false when "game.ini" is missing or names no
  // product, after telling the player.
  bool Setup(const std::shared_ptr<TApplication>& self);

  // The game-level managers, then the base's start.
  void Init() override;
  // Init's first part: the scheduler, the menu, trophy and profile managers,
  // and the selection of the last used profile.
  void InitManagers();
  void Shutdown() override;
  void Quit() override;
  std::string GetProductFolderName() override;
  std::string GetShortProductName() override { return "Sanvell"; }
  int GetIconResourceId() override;
  bool AllowsScreenSaver() override { return true; }
  bool ReservedQuery() override { return true; }
  void Update(float dt) override;
  void OnResourcesLoaded() override;
  std::shared_ptr<Kit::Widget> CreateLoadingScreen(bool startup) override;
  bool ManagesLoadingScreen() override { return false; }
  void GetInitialResourceGroups(std::vector<std::string>& groups,
                                std::vector<std::string>& atlases) override;
  void GetStartupResourceGroups(std::vector<std::string>& groups,
                                std::vector<std::string>& atlases) override;
  void OnActivated() override {}
  void OnDeactivated() override;
  void OnCloseRequest() override;
  void LoadTextTables() override;
  void LoadResourceManifests() override;
  void ShowFirstScreen() override;
  std::string GetProjectFolderName() override { return "Sanvell"; }
  std::string GetDataFolderName() override;
  void GetWindowTitle(std::wstring& title) override;
  std::string GetAtlasTexturesFolder() override { return "properties/atlases/textures"; }
  std::string GetAtlasFolder() override { return "properties/atlases"; }

  // The menu manager's ID_CLOSE.
  void OnCloseMenuRequest() override;
  std::string GetMoreGamesUrl() override;
  std::string GetExtrasUrl();
  std::string GetRateMyAppUrl();
  void OnShiftTornDown() {}
  float GetSecondsSinceStart();
  // Marks the rate-this-game prompt done, saves, and opens the page.
  void OpenRateMyApp();

  std::weak_ptr<TApplication> GetWeakSelf() const { return mSelf; }
  int GetProductIndex() const override { return mProductIndex; }
  std::uint32_t GetStartTime() const { return mStartTime; }

  std::shared_ptr<TMenuManager> GetMenuManager() const override { return mMenuManager; }
  void PlayMenuSound(const std::string& soundId) override { PlaySample(soundId); }
  std::shared_ptr<TProfileManager> GetProfileManager() const override { return mProfileManager; }
  std::shared_ptr<TTrophyManager> GetTrophyManager() const override { return mTrophyManager; }
  std::shared_ptr<Kit::TCommandManager> GetCommandManager() const override {
    return mCommandManager;
  }
  TGameSession& GetSession() override { return mSession; }
  const TGameSession& GetSession() const { return mSession; }
  // The application base's, for the screens.
  std::wstring GetString(const std::string& id) override { return KitAppBase::GetString(id); }
  float GetLoadingProgress() override { return KitAppBase::GetLoadingProgress(); }
  float GetMusicVolume() override { return KitAppBase::GetMusicVolume(); }
  float GetSfxVolume() override { return KitAppBase::GetSfxVolume(); }
  void SetMusicVolume(float volume) override { KitAppBase::SetMusicVolume(volume); }
  void SetSfxVolume(float volume) override { KitAppBase::SetSfxVolume(volume); }
  bool WantsFullscreen() override { return KitAppBase::WantsFullscreen(); }
  bool IsWindowedAllowed() const override { return KitAppBase::IsWindowedAllowed(); }
  void SetFullscreenToggle(bool fullscreen) override {
    KitAppBase::SetFullscreenToggle(fullscreen);
  }

  void SetCurrentGame(const std::shared_ptr<IGame>& game) override { mCurrentGame = game; }
  std::shared_ptr<IGame> GetCurrentGame() const override { return mCurrentGame.lock(); }
  void PauseSound(bool automatic) override { Mute(automatic); }
  void ResumeSound(bool automatic) override { Unmute(automatic); }

  // "Level_%02d".
  static std::string GetLevelName(int level);
  // On the current game profile; nothing (false) without one.
  void SetExpertMode(bool expert) override;
  bool IsExpertMode();
  // Empty when no cutscene is to be played.
  std::string GetCutscenePath() override;
  std::string GetPostCutscenePath() override;
  // Shows or hides the first screen of the screen list that is the given one.
  void SetScreenVisible(const std::shared_ptr<Kit::Widget>& screen, bool visible) override;

  // What the profiles read.
  int GetCurrentLevel() const override { return mSession.GetLevel(); }
  bool IsEndlessStage() const override { return mSession.IsEndless(); }

  // What the menu manager needs.
  int GetPendingMenu() const override { return mPendingMenu; }
  void SetPendingMenu(int id) override { mPendingMenu = id; }
  bool IsCutsceneShown() const override { return mSession.IsCutsceneSkipped(); }
  void AddMenuScreen(const std::shared_ptr<Kit::Widget>& screen) override;
  void RemoveMenuScreen(const std::shared_ptr<Kit::Widget>& screen) override;

  // "Gloamhall" is 1, "Sanvell Rushby" 0, anything else -1.
  static int ProductIndexFromName(const std::string& name);
  static std::string ProductNameFromIndex(int index);
  // The product index named by "./game.ini"; -1, after the launcher's
  // message and a quit request, when the file is missing or unknown.
  int ReadProductIndex();
  // The narrowed text of a link's text id.
  std::string GetUrlByTextId(const std::string& id);

  int mPendingMenu = -1;
  bool mbStartupLoad = false;
  bool mbLoading = false;

 private:
  void AskToClose();

  // What the screens and game cores choose and share.
  TGameSession mSession;

  std::weak_ptr<TApplication> mSelf;
  int mProductIndex = -1;
  std::uint32_t mStartTime = 0;
  std::shared_ptr<TMenuManager> mMenuManager;
  std::shared_ptr<TProfileManager> mProfileManager;
  std::shared_ptr<TTrophyManager> mTrophyManager;
  std::weak_ptr<IGame> mCurrentGame;
  std::shared_ptr<Kit::TCommandManager> mCommandManager;
};

// The first line of a file read through the file layer, cut at the first CR
// or LF, without trailing blanks, tabs and line ends; false when it can't
// be opened.
bool ReadFirstLine(const std::string& path, std::string& line);

// Creates the application and reads its product; empty when that fails.
std::shared_ptr<TApplication> CreateApplication();
