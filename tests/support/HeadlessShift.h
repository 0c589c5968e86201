#pragma once
// A shift of one of the game's own hotels, set up in process as the hotel
// screen sets it up and run without a display: the level file from the
// archive the build packs, with the game's manifests, pictures and English
// texts, the stage's briefing closed and play begun. Game time is stepped
// directly, so a whole night runs as fast as the machine computes it.
// Standard library and framework only (no test framework), so a benchmark
// or a balance table can make as many as it needs.
//
//   KitTest::HeadlessShift night;
//   if (!night.Open(KIT_GAMEDATA_DIR, 0, 3, {}, why)) ...
//   night.PlayUntilResults(0.1f, 600.0f);
//   night.ResultsReached(); night.Points(); night.TimeLeft();

#include "hotel/core/EHotelState.h"
#include "support/ShiftAppHost.h"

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
namespace WidgetTest {
class FakeHost;
}  // namespace WidgetTest

namespace KitTest {

class TextTableApp;
class TestRegistry;

class HeadlessShift {
 public:
  // Changes the loaded level before the shift is made from it.
  using LevelEdit = std::function<bool(Kit::Scene&, std::string& why)>;

  // The hotel screen is a plain game screen unless one is given, such as
  // one that hands its mouse to the shift as the game's hotel screen does.
  explicit HeadlessShift(std::shared_ptr<TGameBase> screen = std::make_shared<TGameBase>());
  ~HeadlessShift();
  HeadlessShift(const HeadlessShift&) = delete;
  HeadlessShift& operator=(const HeadlessShift&) = delete;

  // Stage `stage` of hotel `level` from the archives in `buildDir`, changed
  // by `edit` when one is given, played up to its first frame of play. The
  // registry's renderer makes the pictures; without a registry the shift
  // makes its own, whose pictures keep their pixels in memory. False with
  // the reason in why.
  bool Open(const std::string& buildDir, int level, int stage, const LevelEdit& edit,
            std::string& why);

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
  // Frames of dt, each stepped and drawn as the game runs it, until the
  // results are reached or `seconds` of game time have gone by; the game
  // time played.
  float PlayUntilResults(float dt, float seconds);

  bool ResultsReached() const { return State() == EHotelState::Results; }
  EHotelState::TYPE State() const;
  // Seconds left on the shift's clock; below 0 once time is up.
  float TimeLeft() const;
  // The player's points of the shift, not banked yet.
  int Points() const;

  THotelImpl& Shift() const;
  THotel& Hotel() const { return *mHotel; }
  const std::shared_ptr<TGameBase>& Screen() const { return mScreen; }
  // The screens' widgets, which take the mouse as the game's window hands
  // it on.
  Kit::WidgetManager& Widgets() const { return *mWidgets; }

 private:
  struct Profiles;
  std::unique_ptr<TestRegistry> mOwnRegistry;
  std::unique_ptr<Profiles> mProfiles;
  std::shared_ptr<ShiftAppHost> mHost = std::make_shared<ShiftAppHost>();
  std::shared_ptr<TGameBase> mScreen;
  std::shared_ptr<Kit::ResourceManager> mResources;
  std::shared_ptr<TextTableApp> mTexts;
  std::unique_ptr<WidgetTest::FakeHost> mWidgetHost;
  std::unique_ptr<Kit::WidgetManager> mWidgets;
  std::shared_ptr<THotel> mHotel;
};

}  // namespace KitTest
