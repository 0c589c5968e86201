#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TConfig;
class TElevator;
class TRequest;
class TGameBase;
class THotelPlayer;
class TTutorial;
namespace Kit {
class TCommandManager;
}  // namespace Kit

// A running game core (the hotel shift or the boarding house), as the
// application, its screens and the core's own objects reach it.
class IGame {
 public:
  virtual ~IGame() = default;
  // The game screen that owns the core; empty once it is gone.
  virtual std::shared_ptr<TGameBase> GetOwner() = 0;
  // The configuration tree read from the level file.
  virtual std::shared_ptr<TConfig> GetConfig() = 0;
  // The core's own scheduler: every delay of the game runs through it.
  virtual std::shared_ptr<Kit::TCommandManager> GetCommandManager() = 0;
  // The elevator of that number, in the order the game made them; empty
  // for a number the building does not have, which callers check.
  virtual std::shared_ptr<TElevator> GetElevator(std::uint32_t index) = 0;
  // Opens the in-game menu when the game is in a state that allows it; the
  // application asks for it when its window loses the focus.
  virtual void RequestPause() = 0;
  virtual void OnRetry() = 0;
  virtual bool CanRetry() { return true; }

  // The player's character: the hotel's own; none in the boarding house.
  virtual std::shared_ptr<THotelPlayer> GetPlayer() { return nullptr; }

  // The tutorial: the core's current tutorial, which its objects ask
  // whether a step is current and which action it waits for; empty for a
  // core without one.
  virtual std::shared_ptr<TTutorial> GetTutorial() { return nullptr; }

  // Guests' requests: the core keeps a request under the name of the
  // guest's clip and updates it every frame. A core without guests keeps
  // nothing.
  virtual void PushRequest(const std::string&, const std::shared_ptr<TRequest>&) {}

  // The shop has just sold an upgrade level and taken its price from the
  // profile: the core keeps both at once, so that neither a night left
  // unfinished nor a crash gives the points back or loses the level. A
  // core without a shop keeps nothing.
  virtual void KeepUpgradePurchase() {}
};
