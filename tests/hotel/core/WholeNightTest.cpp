// A whole night of the game's first hotel, run without a display as a
// balance table runs many: nobody is served, so every guest leaves in the
// end, costing its penalty, and the night reaches its results by itself. Game time is stepped
// directly; how many times faster than real time the night ran is printed.
#include "support/HeadlessShift.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(WholeNightTest, AnUnservedNightOfTheFirstHotelRunsToItsResults) {
  constexpr int kStage = 1;
  constexpr float kFrame = 0.1f;
  std::srand(11);
  KitTest::HeadlessShift night;
  std::string why;
  ASSERT_TRUE(night.Open(KIT_GAMEDATA_DIR, 0, kStage, {}, why)) << why;
  const float shiftTime = night.TimeLeft();
  ASSERT_GT(shiftTime, 0.0f);

  const auto start = std::chrono::steady_clock::now();
  // Far more than any night lasts: the night ends well before.
  const float played = night.PlayUntilResults(kFrame, 4.0f * shiftTime + 600.0f);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  ASSERT_TRUE(night.ResultsReached()) << "state " << night.State() << " after " << played << " s";
  // No tutorial stands the clock on this stage: it ran with all the play.
  EXPECT_NEAR(night.TimeLeft(), shiftTime - played, 0.5f);
  EXPECT_LT(night.Points(), 0) << "every guest left unserved, each with its penalty";
  std::printf("whole night: %.1f s of play in %.2f s, %.0fx real time\n", played, wall,
              wall > 0.0 ? played / wall : 0.0);
}

}  // namespace
