#pragma once

#include <memory>

class TTrophyManager;

// What the game's profiles and trophies need of the application that owns
// them: the level being played, whether it is the endless stage, and the
// trophy manager. The application sits above this library and implements it.
class IProfileOwner {
 public:
  virtual int GetCurrentLevel() const = 0;
  virtual bool IsEndlessStage() const = 0;
  virtual std::shared_ptr<TTrophyManager> GetTrophyManager() const = 0;

 protected:
  ~IProfileOwner() = default;
};
