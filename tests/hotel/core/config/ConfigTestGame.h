#pragma once

#include "hotel/core/IGame.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TConfig.h"
#include "menu/IGameHost.h"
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

// The application as a game core sees it: the menus of the screen tests,
// the stage being played and the game's profile manager.
class Host : public ScreenTest::Host, public IGameHost, public IProfileOwner {
 public:
  void SetCurrentGame(const std::shared_ptr<IGame>& game) override { current = game; }
  std::shared_ptr<IGame> GetCurrentGame() const override { return current.lock(); }
  int GetCurrentLevel() const override { return level; }
  int GetCurrentStage() const override { return stage; }
  bool IsEndlessStage() const override { return endless; }
  bool IsRetrying() const override { return false; }
  void SetRetrying(bool) override {}
  void PauseSound(bool) override {}
  void ResumeSound(bool) override {}
  std::shared_ptr<TTrophyManager> GetTrophyManager() const override { return nullptr; }

  std::weak_ptr<IGame> current;
  int level = 0;
  int stage = 0;
  bool endless = false;
};

// A game core with an owner screen whose scene is a level file of the test.
class Game : public IGame {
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
  World() {
    registry.mProfileManager = std::make_shared<Kit::ProfileManager>(1);
    registry.mProfileManager->CreateGlobalConfiguration();
    host->profiles = TProfileManager::Create(host, &TGameProfile::Create);
    host->profiles->LoadProfiles();
  }
  ~World() {
    host->profiles.reset();
    Kit::SetLivePlayerSettingsSource({});
    Kit::ResetGlobalProfileState();
  }

  void CreateProfile(const std::wstring& name) { host->profiles->CreateProfile(name); }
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

  KitTest::TempAppData appData;
  KitTest::TestRegistry registry;
  std::shared_ptr<Host> host = std::make_shared<Host>();
  bool loaded = false;
  int files = 0;
};

}  // namespace ConfigTest
