#pragma once

#include <cstdint>
#include <string>

class TGameProfile;
class TLevelConfig;
class TShiftScreen;
namespace Kit {
class Scene;
}  // namespace Kit

// What the briefing and results panels show, written into the panel's own
// scene, and what a won stage leaves in the player's profile.
namespace ShiftPanels {

// The shift's numbers the results panel shows.
struct TResults {
  bool win = false;
  bool expert = false;
  bool endless = false;
  std::int32_t served = 0;
  std::int32_t lost = 0;
  std::int32_t stars = 0;
  std::int32_t bestCombo = 0;
  std::int32_t lostPoints = 0;
  std::int32_t score = 0;
  std::int32_t goal = 0;
  std::int32_t expertGoal = 0;
};

// "COMMON_LEVEL" and the stage's number over all levels (the level's own
// number in the endless stage).
void WriteStageLabel(Kit::Scene& scene, const TShiftScreen& screen);
// The stage label, the stage's briefing text and picture and, outside the
// endless stage, its goals.
void WriteBriefing(Kit::Scene& scene, const TShiftScreen& screen, const TLevelConfig* level,
                   std::int32_t goal, std::int32_t expertGoal);
// The stage label, the win or fail pictures and buttons, the motivation
// text and the shift's numbers.
void WriteResults(Kit::Scene& scene, const TShiftScreen& screen, const TLevelConfig* level,
                  const TResults& results);
// The stage is complete, the next stage (or after the last one the next
// level) unlocked, and the expert mark set when earned.
void RecordWin(TGameProfile& profile, int level, int stage, bool expert);

}  // namespace ShiftPanels
