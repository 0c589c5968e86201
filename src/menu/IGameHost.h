#pragma once

#include <memory>

class IGame;

// What a game core needs of the application besides the menus (which it
// reaches through IMenuHost): to register as the running game, the level
// and stage chosen on the map, and the retry flag.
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

 protected:
  ~IGameHost() = default;
};
