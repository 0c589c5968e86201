// Level files as the game cores read them: the scene, then the hotel's and
// the boarding house's configuration trees with their upgrade lists,
// schedules and request lists, and the shops' questions to every
// upgradeable configuration.
#include "FuzzInput.h"

#include "hotel/core/IGame.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TBoardingHouseConfig.h"
#include "hotel/core/config/THotelConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"
#include "menu/TGameBase.h"
#include "animation/elements/AnimationSceneElements.h"
#include "clip/Scene.h"

namespace {

class FuzzGame : public IGame {
 public:
  std::shared_ptr<TGameBase> GetOwner() override { return owner; }
  std::shared_ptr<TConfig> GetConfig() override { return config; }
  std::shared_ptr<Kit::TCommandManager> GetCommandManager() override { return nullptr; }
  void RequestPause() override {}
  void OnRetry() override {}

  std::shared_ptr<TGameBase> owner;
  std::shared_ptr<TConfig> config;
};

void Ask(const std::shared_ptr<FuzzGame>& game, const std::shared_ptr<TConfig>& tree) {
  game->config = tree;
  tree->RequireCurrentLevelConfig();
  for (const auto& [name, config] : tree->mUpgradeConfigs) {
    config->IsAvailable(game);
    for (int level = -1; level <= static_cast<int>(config->mUpgrades.size()); ++level) {
      config->SetLevel(level);
      config->ApplyUpgrades(game);
      config->GetValue();
      config->GetNextCost();
    }
  }
}

}  // namespace

// Level files hold the animation layer's elements as the screens read
// them; what the trees and the loader report is dropped.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Kit::RegisterAnimationSceneElements();
  Kit::Scene::SetLoadErrorRecorder(nullptr);
  SetConfigMessageSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = KitFuzz::WriteInput(data, size, "level.xml");
  auto game = std::make_shared<FuzzGame>();
  game->owner = std::make_shared<TGameBase>();
  game->owner->Init(game->owner, nullptr, "", {});
  game->owner->GetScene()->LoadSceneFile(path);
  Ask(game, THotelConfig::Create(game));
  Ask(game, TBoardingHouseConfig::Create(game));
  game->config.reset();
  return 0;
}
