#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"

namespace ScreenTest {

// The application's side of the menus for screens tested on their own: a
// real menu manager over the menu table, a session, the settings the
// options dialog changes, and a record of the screens it adds and removes
// (named after their menu files), the sounds it plays and the texts it is
// asked for. Tests of other hosts derive from it and override what they
// record.
class Host : public IMenuHost, public std::enable_shared_from_this<Host> {
 public:
  virtual ~Host() = default;
  int GetPendingMenu() const override { return pending; }
  void SetPendingMenu(int id) override { pending = id; }
  void OnCloseMenuRequest() override {}
  std::string GetCutscenePath() override { return {}; }
  std::string GetPostCutscenePath() override { return postCutscene; }
  bool IsCutsceneShown() const override { return true; }
  void AddMenuScreen(const std::shared_ptr<Kit::Widget>& screen) override {
    screens.push_back("add " + Name(screen));
  }
  void RemoveMenuScreen(const std::shared_ptr<Kit::Widget>& screen) override {
    screens.push_back("remove " + Name(screen));
  }
  void SetScreenVisible(const std::shared_ptr<Kit::Widget>&, bool) override {}
  std::shared_ptr<TMenuManager> GetMenuManager() const override { return manager; }
  void PlayMenuSound(const std::string& id) override { sounds.push_back(id); }
  std::shared_ptr<TProfileManager> GetProfileManager() const override { return profiles; }
  TGameSession& GetSession() override { return session; }
  std::shared_ptr<Kit::TCommandManager> GetCommandManager() const override { return commands; }
  // Texts are their ids in brackets, so a test sees which one was shown.
  std::wstring GetString(const std::string& id) override {
    return L"[" + std::wstring(id.begin(), id.end()) + L"]";
  }
  int GetProductIndex() const override { return 1; }
  void SetExpertMode(bool expert) override { expertMode = expert; }
  std::string GetMoreGamesUrl() override { return "https://example.org/more"; }
  float GetLoadingProgress() override { return loadingProgress; }
  void Quit() override { ++quits; }
  float GetMusicVolume() override { return musicVolume; }
  float GetSfxVolume() override { return sfxVolume; }
  void SetMusicVolume(float volume) override { musicVolume = volume; }
  void SetSfxVolume(float volume) override { sfxVolume = volume; }
  bool WantsFullscreen() override { return fullscreen; }
  bool IsWindowedAllowed() const override { return windowedAllowed; }
  void SetFullscreenToggle(bool on) override { fullscreen = on; }

  static std::string Name(const std::shared_ptr<Kit::Widget>& screen) {
    const auto menu = std::dynamic_pointer_cast<TMenuBase>(screen);
    return menu ? std::filesystem::path(menu->GetXmlPath()).stem().string() : "?";
  }

  std::shared_ptr<TMenuManager> manager;
  std::shared_ptr<TProfileManager> profiles;
  std::shared_ptr<Kit::TCommandManager> commands;
  TGameSession session;
  std::string postCutscene;
  int pending = -1;
  int quits = 0;
  bool expertMode = false;
  float loadingProgress = 0.0f;
  float musicVolume = 1.0f;
  float sfxVolume = 1.0f;
  bool fullscreen = false;
  bool windowedAllowed = true;
  std::vector<std::string> screens;
  std::vector<std::string> sounds;
};

// Rows that open plain screens named after their files, for as long as the
// object lives.
class PlainRows {
 public:
  explicit PlainRows(std::vector<EMenuId::TYPE> ids) : mIds(std::move(ids)) {
    for (const EMenuId::TYPE id : mIds) {
      SetMenuCreator(id, [](const std::shared_ptr<IMenuHost>& app, const std::string& path) {
        auto screen = std::make_shared<TMenuBase>();
        screen->Init(screen, app, path, {});
        return screen;
      });
    }
  }
  ~PlainRows() {
    for (const EMenuId::TYPE id : mIds) SetMenuCreator(id, {});
  }

 private:
  std::vector<EMenuId::TYPE> mIds;
};

// The folder of the screens' fixture files.
inline std::string FixtureFolder() {
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/screens";
}

}  // namespace ScreenTest
