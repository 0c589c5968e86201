#pragma once

#include <memory>

class IGame;

// What a game core and the screens around it need of the application
// besides the menus (which they reach through IMenuHost): to register as
// the running game, the level and stage chosen on the map (the session's),
// the retry flag, and the sound pause the in-game menu holds.
class IGameHost {
 public:
  virtual void SetCurrentGame(const std::shared_ptr<IGame>& game) = 0;
  virtual std::shared_ptr<IGame> GetCurrentGame() const = 0;
  virtual int GetCurrentLevel() const = 0;
  // 0..9 for the ordinary stages, 10 for the endless stage.
  virtual int GetCurrentStage() const = 0;
  virtual bool IsEndlessStage() const = 0;
  // Set by a retry; the next shift's set-up clears it.
  virtual bool IsRetrying() const = 0;
  virtual void SetRetrying(bool retrying) = 0;
  // Counted: each pause is given back by one resume. An automatic pause
  // (focus loss, the in-game menu) is counted apart from the player's own.
  virtual void PauseSound(bool automatic) = 0;
  virtual void ResumeSound(bool automatic) = 0;

 protected:
  ~IGameHost() = default;
};
