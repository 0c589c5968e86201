#pragma once

#include "hotel/core/IGame.h"
#include "hotel/core/IShiftServices.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TConfig.h"
#include "menu/TGameBase.h"
#include "clip/Scene.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfileSave.h"
#include "profile/ProfileManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"

#include "support/MenuTestHost.h"
#include "support/TempAppData.h"
#include "support/TestRegistry.h"
#include "support/TextFiles.h"

#include <memory>
#include <string>
#include <vector>

namespace ConfigTest {

// The application as a game core sees it: the menus, session and profile
// manager of the screen tests' host, and the profiles' owner.
class Host : public ScreenTest::Host, public IProfileOwner {
 public:
  int GetCurrentLevel() const override { return session.GetLevel(); }
  bool IsEndlessStage() const override { return session.IsEndless(); }
  std::shared_ptr<TTrophyManager> GetTrophyManager() const override { return nullptr; }
};

// A game core with an owner screen whose scene is a level file of the test;
// it offers the shift's services as a shift with nothing in it does.
class Game : public IGame, public IShiftServices {
 public:
  std::shared_ptr<TGameBase> GetOwner() override { return owner; }
  std::shared_ptr<TConfig> GetConfig() override { return config; }
  std::shared_ptr<Kit::TCommandManager> GetCommandManager() override { return nullptr; }
  std::shared_ptr<TElevator> GetElevator(std::uint32_t index) override {
    return index < elevators.size() ? elevators[index] : nullptr;
  }
  void RequestPause() override {}
  void OnRetry() override {}

  std::shared_ptr<TGameBase> owner;
  std::shared_ptr<TConfig> config;
  std::vector<std::shared_ptr<TElevator>> elevators;
};

// The text of a level file: clips below the root, then variables.
inline std::string LevelText(const std::string& variables, const std::string& clips = "") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene>\n  <root name=\"Level\">" + clips +
         "</root>\n  <variables>\n" + variables + "  </variables>\n</scene>\n";
}

// Collects what the configuration reports, for as long as it lives.
class Messages {
 public:
  Messages() {
    mPrevious = SetConfigMessageSink([this](const std::string& text) { lines.push_back(text); });
    Kit::Scene::SetLoadErrorRecorder([this](const Kit::SceneLoadError& error) {
      lines.push_back(error.mFile + ":" + std::to_string(error.mLine) + ": " + error.mMessage);
    });
  }
  ~Messages() {
    SetConfigMessageSink(mPrevious);
    Kit::Scene::SetLoadErrorRecorder(nullptr);
  }
  std::vector<std::string> lines;

 private:
  ConfigMessageSink mPrevious;
};

// A temporary user folder with the file-level and the game's profile
// managers, and a test host; games are made on level files written there.
class World {
 public:
  explicit World(TProfileManager::ProfileFactory factory = &TGameProfile::Create)
      : mFactory(std::move(factory)) {
    Start();
  }
  ~World() {
    host->profiles.reset();
    Kit::SetLivePlayerSettingsSource({});
    Kit::ResetGlobalProfileState();
  }

  void CreateProfile(const std::wstring& name) { host->profiles->CreateProfile(name); }
  // A new start of the game: settings and profiles are read from the files
  // again, and the last used profile is current.
  void Restart() {
    host->profiles.reset();
    Kit::ResetGlobalProfileState();
    Start();
  }
  // A game whose screen's scene is the level file of that text, with its
  // group mask; the tree is not made yet.
  std::shared_ptr<Game> MakeGame(const std::string& text, const int groupMask = -1) {
    const std::string path = appData.File("level" + std::to_string(++files) + ".xml");
    KitTest::WriteFileBytes(path, text);
    return MakeGameFromFile(path, groupMask);
  }
  std::shared_ptr<Game> MakeGameFromFile(const std::string& path, const int groupMask = -1) {
    auto game = std::make_shared<Game>();
    game->owner = std::make_shared<TGameBase>();
    game->owner->Init(game->owner, host, "", {});
    game->owner->GetScene()->mGroupMask = groupMask;
    loaded = game->owner->GetScene()->LoadSceneFile(path);
    return game;
  }

  void Start() {
    const auto store = std::make_shared<Kit::ProfileManager>(1);
    registry.SetProfileManager(store);
    store->CreateGlobalConfiguration();
    host->profiles = TProfileManager::Create(host, mFactory);
    host->profiles->LoadProfiles();
  }

  TProfileManager::ProfileFactory mFactory;
  KitTest::TempAppData appData;
  KitTest::TestRegistry registry;
  std::shared_ptr<Host> host = std::make_shared<Host>();
  bool loaded = false;
  int files = 0;
};

}  // namespace ConfigTest
