#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "menu/IMenuHost.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"

namespace ScreenTest {

// The application's side of the menus for screens tested on their own: a
// real menu manager over the menu table, and a record of the screens it
// adds and removes, named after their menu files.
class Host : public IMenuHost, public std::enable_shared_from_this<Host> {
 public:
  int GetPendingMenu() const override { return pending; }
  void SetPendingMenu(int id) override { pending = id; }
  void OnCloseMenuRequest() override {}
  std::string GetCutscenePath() override { return {}; }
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
  std::shared_ptr<TProfileManager> GetProfileManager() const override { return nullptr; }

  static std::string Name(const std::shared_ptr<Kit::Widget>& screen) {
    const auto menu = std::dynamic_pointer_cast<TMenuBase>(screen);
    return menu ? std::filesystem::path(menu->GetXmlPath()).stem().string() : "?";
  }

  std::shared_ptr<TMenuManager> manager;
  int pending = -1;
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
