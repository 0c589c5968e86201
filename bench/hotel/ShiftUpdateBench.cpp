// The hotel core's update cost per guest: stage 1 of the game's first
// hotel, set up in process with 10, 50 and 200 guests, all in the hotel at
// once, and the shift's frame (THotel::Update, the characters, rooms,
// lifts, intruders, requests and the HUD) timed over 4 s of play at 60
// frames a second (the median frame's processor time of this thread,
// best of seven set-ups). The level is the game's own
// but for what lets that many guests in at once: its two desks get queue
// places for all of them (nodes appended to each desk's queue, as the
// level file lists its three), the guests come one after another in the
// first second (one more is due at the night's end, so that it goes on),
// and they bring no luggage (the store's four slots would
// otherwise stop arrivals at four guests). Half are mummies, who bring a
// cat each, as the stage's own schedule alternates them.
//
// Each run is checked: every guest arrived and is still in the hotel when
// the clock stops. Printed: each count's microseconds per guest and frame,
// the slope of the frame's time over the guest count (the cost of one more
// guest, fitted through the three counts) and how far the 200-guest frame
// lies above the line through the 10- and 50-guest frames: near 1 when the
// cost grows linearly.

#include "BenchFigures.h"
#include "CrowdedLevel.h"
#include "support/HeadlessShift.h"

#include "clip/Scene.h"
#include "clip/sVar.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/THotelImpl.h"
#include "support/ImageMemoryBackend.h"
#include "support/TestRegistry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

namespace {

constexpr int kStage = 1;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTimedFrames = 240;
constexpr int kRounds = 7;
const int kCounts[] = {10, 50, 200};

// The stage's schedule replaced by `guests` arrivals in its first second,
// desk 0 and desk 1 in turn; each desk's queue grown to hold its half.
bool LetGuestsIn(Kit::Scene& scene, const int guests, std::string& why) {
  const auto config = scene.mVars.find("Level01Cfg");
  if (config == scene.mVars.end() || !config->second->mSubVars) {
    why = "no Level01Cfg";
    return false;
  }
  std::string schedule;
  for (int i = 0; i < guests; ++i) {
    char entry[48];
    std::snprintf(entry, sizeof entry, "%s%.3f,%s", i ? "," : "", 0.2 + 0.004 * i,
                  i % 2 ? "Client02(1)" : "Client01");
    schedule += entry;
  }
  // One more guest due at the end of the night: the night ends early once
  // the whole schedule has arrived.
  schedule += ",59,Client01";
  bool replaced = false;
  for (Kit::sNamedSubVar& value : *config->second->mSubVars)
    if (value.mName == "Customers") {
      value.mValue = schedule;
      replaced = true;
    }
  if (!replaced) {
    why = "no schedule";
    return false;
  }
  if (!KitBench::GrowDeskQueues(scene, (guests + 1) / 2, why)) return false;
  KitBench::LeaveLuggageAtHome(scene, {"Ghoul", "Mummy"});
  return true;
}

// This thread's processor time, in seconds: the time other programs of a
// shared machine take from it is not counted.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

struct Run {
  bool checked = false;
  std::string why;
  double frameUs = 0.0;
};

Run TimeShift(const int guests) {
  Run run;
  KitTest::TestRegistry registry;
  registry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
  std::srand(53);
  KitTest::HeadlessShift shift;
  if (!shift.Open(
          KIT_GAMEDATA_DIR, 0, kStage,
          [guests](Kit::Scene& scene, std::string& why) { return LetGuestsIn(scene, guests, why); },
          run.why))
    return run;
  for (int frame = 0; frame < 120; ++frame) shift.Step(kFrame);
  if (static_cast<int>(shift.Shift().GetCustomers().size()) != guests) {
    run.why = std::to_string(shift.Shift().GetCustomers().size()) + " of " +
              std::to_string(guests) + " guests arrived";
    return run;
  }
  std::vector<double> frames;
  for (int frame = 0; frame < kTimedFrames; ++frame) {
    shift.StepScreen(kFrame);
    const double start = ThreadSeconds();
    shift.StepHotel(kFrame);
    frames.push_back(ThreadSeconds() - start);
  }
  const auto& left = shift.Shift().GetCustomers();
  const bool allStayed =
      static_cast<int>(left.size()) == guests &&
      std::none_of(left.begin(), left.end(), [](const auto& guest) { return guest->IsDone(); });
  if (!allStayed || shift.State() != EHotelState::Play) {
    run.why = "the guests did not all stay in play while the clock ran (" +
              std::to_string(left.size()) + " left, state " + std::to_string(shift.State()) + ")";
    return run;
  }
  run.checked = true;
  // The median frame: a frame the machine's other work interrupted does
  // not count.
  std::nth_element(frames.begin(), frames.begin() + kTimedFrames / 2, frames.end());
  run.frameUs = frames[kTimedFrames / 2] * 1e6;
  return run;
}

void ShiftUpdatePerGuest(benchmark::State& state) {
  std::vector<Run> best(std::size(kCounts));
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (std::size_t k = 0; k < std::size(kCounts); ++k) {
        const Run r = TimeShift(kCounts[k]);
        Run& b = best[k];
        if (!r.checked) {
          b = r;
          continue;
        }
        if (round == 0 || (b.checked && r.frameUs < b.frameUs)) b = r;
      }
    }
  }
  bool all = true;
  for (std::size_t k = 0; k < std::size(kCounts); ++k) {
    const std::string name = "shift_update_us_per_guest_" + std::to_string(kCounts[k]);
    if (best[k].checked) {
      KitBench::PrintFigure(name.c_str(), best[k].frameUs / kCounts[k], "us");
      KitBench::PrintFigure(("shift_update_frame_us_" + std::to_string(kCounts[k])).c_str(),
                            best[k].frameUs, "us");
    } else {
      KitBench::PrintUnchecked(name.c_str(), best[k].why.c_str());
      all = false;
    }
  }
  if (!all) {
    KitBench::PrintUnchecked("shift_update_us_per_guest", "a guest count was not measured");
    return;
  }
  // Least squares of the frame's time over the guest count.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(std::size(kCounts));
  for (std::size_t k = 0; k < std::size(kCounts); ++k) {
    const double x = kCounts[k], y = best[k].frameUs;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  KitBench::PrintFigure("shift_update_us_per_guest", slope, "us");
  const double lineSlope = (best[1].frameUs - best[0].frameUs) / (kCounts[1] - kCounts[0]);
  const double predicted = best[1].frameUs + lineSlope * (kCounts[2] - kCounts[1]);
  KitBench::PrintFigure("shift_update_200_vs_linear", best[2].frameUs / predicted, "ratio");
}
BENCHMARK(ShiftUpdatePerGuest)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
