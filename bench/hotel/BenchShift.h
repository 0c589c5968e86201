#pragma once
// A shift of the game's own first hotel set up in process for the hotel's
// benchmarks, as the hotel screen sets it up: the level file from the
// archive the build packs, with the game's manifests and pictures loaded
// through whichever renderer the registry holds, the stage's briefing
// closed and play begun. Standard library and framework only (no test
// framework), so a benchmark can make as many as it needs.

#include "hotel/core/EHotelState.h"
#include "menu/IGameHost.h"
#include "menu/TGameBase.h"
#include "profile/IProfileOwner.h"
#include "support/MenuTestHost.h"

#include <functional>
#include <memory>
#include <string>

class THotel;
class THotelImpl;
namespace Kit {
class ResourceManager;
class Scene;
class WidgetManager;
}  // namespace Kit
namespace KitTest {
class TextTableApp;
}  // namespace KitTest
namespace WidgetTest {
class FakeHost;
}  // namespace WidgetTest

namespace HotelBench {

// The application as a shift sees it: the menus, the session, the
// profiles and the running game.
class Host : public ScreenTest::Host, public IGameHost, public IProfileOwner {
 public:
  void SetCurrentGame(const std::shared_ptr<IGame>& game) override { mCurrent = game; }
  std::shared_ptr<IGame> GetCurrentGame() const override { return mCurrent.lock(); }
  void PauseSound(bool) override {}
  void ResumeSound(bool) override {}
  int GetCurrentLevel() const override { return session.GetLevel(); }
  bool IsEndlessStage() const override { return session.IsEndless(); }
  std::shared_ptr<TTrophyManager> GetTrophyManager() const override { return nullptr; }

 private:
  std::weak_ptr<IGame> mCurrent;
};

class BenchShift {
 public:
  // Changes the loaded level before the shift is made from it.
  using LevelEdit = std::function<bool(Kit::Scene&, std::string& why)>;

  BenchShift();
  ~BenchShift();
  BenchShift(const BenchShift&) = delete;
  BenchShift& operator=(const BenchShift&) = delete;

  // Stage `stage` of level 0 from the archive in `buildDir`, changed by
  // `edit` when one is given, played up to its first frame of play. The
  // registry's renderer makes the pictures. False with the reason in why.
  bool Open(const std::string& buildDir, int stage, const LevelEdit& edit, std::string& why);

  // A frame of the hotel screen is its own (the scene's clips and the
  // particles), then the shift's, as the hotel screen runs them.
  void StepScreen(float dt);
  void StepHotel(float dt);
  void Step(float dt) {
    StepScreen(dt);
    StepHotel(dt);
  }
  // The hotel screen as the game draws it, through the widget manager:
  // the scene, the buttons, then the particles.
  void Draw();

  THotelImpl& Shift() const;
  EHotelState::TYPE State() const;
  const std::shared_ptr<TGameBase>& Screen() const { return mScreen; }

 private:
  struct Profiles;
  std::unique_ptr<Profiles> mProfiles;
  std::shared_ptr<Host> mHost = std::make_shared<Host>();
  std::shared_ptr<TGameBase> mScreen = std::make_shared<TGameBase>();
  std::shared_ptr<Kit::ResourceManager> mResources;
  std::shared_ptr<KitTest::TextTableApp> mTexts;
  std::unique_ptr<WidgetTest::FakeHost> mWidgetHost;
  std::unique_ptr<Kit::WidgetManager> mWidgets;
  std::shared_ptr<THotel> mHotel;
};

}  // namespace HotelBench
