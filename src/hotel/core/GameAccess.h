#pragma once

#include <memory>

class IGame;
class IMenuHost;

namespace Kit {
class Scene;
}

// What a game core's objects reach through the core: the scene of its
// owner screen and the application behind that screen. Each is empty when
// the core, its screen or the application is gone.
std::shared_ptr<Kit::Scene> GetGameScene(const std::shared_ptr<IGame>& game);
std::shared_ptr<IMenuHost> GetMenuHost(const std::shared_ptr<IGame>& game);

// Whether the current game profile plays in expert mode; false without one.
bool IsExpertMode(const std::shared_ptr<IMenuHost>& app);
