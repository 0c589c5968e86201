#pragma once

#include <memory>

class IGame;

// What a game core and the in-game menu need of the application besides
// what IMenuHost offers (the menus, the profiles and the session with the
// chosen level and stage): the running game, and the sound pause the
// in-game menu holds.
class IGameHost {
 public:
  virtual void SetCurrentGame(const std::shared_ptr<IGame>& game) = 0;
  virtual std::shared_ptr<IGame> GetCurrentGame() const = 0;
  // Counted: each pause is given back by one resume. An automatic pause
  // (focus loss, the in-game menu) is counted apart from the player's own.
  virtual void PauseSound(bool automatic) = 0;
  virtual void ResumeSound(bool automatic) = 0;

 protected:
  ~IGameHost() = default;
};
