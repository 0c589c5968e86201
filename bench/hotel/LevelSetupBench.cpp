// The cost of one more scheduled guest to the shift's set-up from its
// level: stage 1 of the game's first hotel, its guest list replaced by
// 100, 1,000 and 10,000 guests, and THotel::Create (the configuration tree
// read from the level's variables, the schedule built from the list, the
// building and its characters made) timed and its allocated bytes counted.
// The pictures and the level file are loaded once, before anything is
// timed, as the hotel screen has them when it starts a shift.
//
// Each count is compared with a list of one guest, on the same screen and
// in the same run: the figure is the time (and the bytes) the longer list
// adds, divided by the guests it adds, so the set-up's fixed cost does not
// hide how the rest grows. Printed: the microseconds per guest at each
// count, their largest over their smallest (near 1 when the cost grows
// linearly) and the bytes per guest at the largest count. Each set-up is
// checked: its schedule holds every guest of the list.

#include "BenchFigures.h"
#include "BenchShift.h"

#include "clip/Scene.h"
#include "clip/sVar.h"
#include "hotel/core/THotel.h"
#include "hotel/core/THotelImpl.h"
#include "support/ImageMemoryBackend.h"
#include "support/TestRegistry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Every byte this program asks for while counting is on.
std::atomic<bool> gCounting{false};
std::atomic<std::size_t> gBytes{0};

}  // namespace

void* operator new(const std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gBytes.fetch_add(size, std::memory_order_relaxed);
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

constexpr int kStage = 1;
constexpr int kBase = 1;
const int kCounts[] = {100, 1000, 10000};

// The stage's guest list replaced by `guests` entries, a Ghoul and a Mummy
// at desk 1 in turn, a second apart.
bool ListGuests(Kit::Scene& scene, const int guests, std::string& why) {
  const auto config = scene.mVars.find("Level01Cfg");
  if (config == scene.mVars.end() || !config->second->mSubVars) {
    why = "no Level01Cfg";
    return false;
  }
  std::string list;
  for (int i = 0; i < guests; ++i) {
    char entry[48];
    std::snprintf(entry, sizeof entry, "%s%d, %s", i ? ", " : "", i + 1,
                  i % 2 ? "Client02(1)" : "Client01");
    list += entry;
  }
  for (Kit::sNamedSubVar& value : *config->second->mSubVars)
    if (value.mName == "Customers") {
      value.mValue = list;
      return true;
    }
  why = "no Customers in Level01Cfg";
  return false;
}

struct SetUp {
  double seconds = 1e30;
  std::size_t bytes = 0;
  bool checked = false;
};

// The best of `repeats` set-ups of a shift whose list holds `guests`.
SetUp TimeSetUp(HotelBench::BenchShift& bench, const int guests, const int repeats,
                std::string& why) {
  SetUp best;
  if (!ListGuests(*bench.Screen()->GetScene(), guests, why)) return best;
  for (int i = 0; i < repeats; ++i) {
    std::shared_ptr<THotel> hotel;
    gBytes = 0;
    gCounting = true;
    const double seconds = KitBench::SecondsOf([&] { hotel = THotel::Create(bench.Screen()); });
    gCounting = false;
    const auto* shift = dynamic_cast<THotelImpl*>(hotel.get());
    if (!shift || static_cast<int>(shift->GetCustomerSchedule().size()) != guests) {
      why = "the schedule of " + std::to_string(guests) + " guests was not built";
      return SetUp{};
    }
    best.seconds = std::min(best.seconds, seconds);
    best.bytes = gBytes;
    best.checked = true;
  }
  return best;
}

void LevelSetUpPerGuest(benchmark::State& state) {
  KitTest::TestRegistry registry;
  registry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
  HotelBench::BenchShift bench;
  std::string why;
  if (!bench.Open(KIT_GAMEDATA_DIR, kStage, {}, why)) {
    KitBench::PrintUnchecked("level_setup_us_per_guest", why.c_str());
    return;
  }
  double perGuest[std::size(kCounts)] = {};
  std::size_t bytesPerGuest = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < std::size(kCounts); ++k) {
      const int guests = kCounts[k];
      // Fewer repeats of the longer lists: their set-up is long enough to
      // be measured well at once.
      const int repeats = guests >= 10000 ? 5 : 15;
      const SetUp base = TimeSetUp(bench, kBase, repeats, why);
      const SetUp full = TimeSetUp(bench, guests, repeats, why);
      if (!base.checked || !full.checked) {
        KitBench::PrintUnchecked("level_setup_us_per_guest", why.c_str());
        return;
      }
      perGuest[k] = (full.seconds - base.seconds) * 1e6 / (guests - kBase);
      bytesPerGuest = (full.bytes - std::min(full.bytes, base.bytes)) / (guests - kBase);
    }
  }
  for (std::size_t k = 0; k < std::size(kCounts); ++k)
    KitBench::PrintFigure(("level_setup_us_per_guest_" + std::to_string(kCounts[k])).c_str(),
                          perGuest[k], "us");
  const auto [low, high] = std::minmax_element(std::begin(perGuest), std::end(perGuest));
  KitBench::PrintFigure("level_setup_us_per_guest", *high / std::max(*low, 1e-9), "ratio");
  KitBench::PrintFigure("level_setup_bytes_per_guest", static_cast<double>(bytesPerGuest), "bytes");
}

BENCHMARK(LevelSetUpPerGuest)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
