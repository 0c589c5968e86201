#pragma once
// The application and the game screen as a hotel shift sees them, shared
// by the hotel's tests and benchmarks: the menus, session and profile store
// of the screen tests' host with the running game, the sound pause and the
// profiles' owner; and a game screen that records what it is asked to fire
// and play.

#include "menu/IGameHost.h"
#include "menu/TGameBase.h"
#include "profile/IProfileOwner.h"
#include "support/MenuTestHost.h"

#include <memory>
#include <string>
#include <vector>

namespace KitTest {

class ShiftAppHost : public ScreenTest::Host, public IGameHost, public IProfileOwner {
 public:
  void SetCurrentGame(const std::shared_ptr<IGame>& game) override { current = game; }
  std::shared_ptr<IGame> GetCurrentGame() const override { return current.lock(); }
  void PauseSound(bool) override { ++soundPauses; }
  void ResumeSound(bool) override { --soundPauses; }
  int GetCurrentLevel() const override { return session.GetLevel(); }
  bool IsEndlessStage() const override { return session.IsEndless(); }
  std::shared_ptr<TTrophyManager> GetTrophyManager() const override { return nullptr; }

  std::weak_ptr<IGame> current;
  // Pauses less resumes: 0 while the sound runs.
  int soundPauses = 0;
};

// Records the particles it is asked to fire and the sounds it plays, and
// passes both on as the game screen does.
class RecordingGameScreen : public TGameBase {
 public:
  void FireParticles(const std::string& path) override {
    fired.push_back(path);
    TGameBase::FireParticles(path);
  }
  void PlaySound(const std::string& soundId) override {
    played.push_back(soundId);
    TGameBase::PlaySound(soundId);
  }

  std::vector<std::string> fired;
  std::vector<std::string> played;
};

}  // namespace KitTest
