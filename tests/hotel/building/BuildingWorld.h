#pragma once

#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TRuleConfigs.h"

#include "../core/config/ConfigTestGame.h"

#include <memory>
#include <string>

namespace BuildingTest {

// A game whose screen's scene is a small level of the test's own, with a
// configuration tree the test fills by hand.
class BuildingWorld {
 public:
  std::shared_ptr<ConfigTest::Game> MakeGame(const std::string& clips,
                                             const std::string& variables = "") {
    game = world.MakeGame(ConfigTest::LevelText(variables, clips));
    game->config = std::make_shared<TConfig>();
    return game;
  }
  std::shared_ptr<TElevatorConfig> AddElevatorConfig(int number, float lift, float door) {
    auto config = std::make_shared<TElevatorConfig>();
    config->mfLiftSpeed = lift;
    config->mfDoorSpeed = door;
    game->config->mElevatorConfigs[number] = config;
    return config;
  }
  Kit::ClipBase::Ptr Clip(const std::string& path) const {
    return game->owner->GetScene()->GetClip(path);
  }

  ConfigTest::World world;
  std::shared_ptr<ConfigTest::Game> game;
};

}  // namespace BuildingTest
