// The busiest moment of the game's first hotel as a player sees it: the
// endless stage of Level_00 (the stage whose schedule brings the most
// guests, of every kind, with the old lady and the huckster about), set up
// in process from the archive the build packs and stepped at 60 frames a
// second until at least eight guests are in the hotel at once, an intruder
// is about, Igor is in the hotel, particles play and the head-up display
// counts. The stage as it stands never holds eight at once: its store
// keeps four guests' luggage and its guests come every 15 s, so that
// nobody serving, at most five wait. Its own schedule is therefore run six
// times sooner, each desk's queue holds eight and the guests leave their
// luggage at home; the rest is the game's.
//
// That moment (the hotel screen through the widget manager, as the game
// draws it: the scene, the buttons with their labels, then the particles)
// is drawn again and again, with every band of the software device drawn
// (no band history to skip the unchanged picture), by the Direct3D 9
// renderer on the software device and by OpenGL (llvmpipe without a GPU),
// each presented to a window, as frames per second. A timed frame is
// drawing and presenting only, finished on both: the software device's
// present rasterises and shows the frame before it returns, and under
// OpenGL glFinish follows the swap. Nothing is read back while the clock
// runs: after the rounds one more frame is drawn with a marker square
// last, checked on both devices, and the two devices' pictures of the
// moment are compared (nearly every pixel alike; the lobby's wall and the
// first of the endless stage's hearts where the hotel puts them). The
// shift runs from the same seed on both, so both draw the same moment. A
// device whose frames cannot be checked gets no figure, and the benchmark
// fails.
//
// The night's processor time per frame: the same moment on the game's
// default renderer (Direct3D 9 on the software device, band history on as
// the game runs it) presented to an SDL x11 window on an Xvfb server of the
// benchmark's own, the shift stepped a frame before each frame is drawn, as
// the game's frame loop does; the process's processor time (every thread)
// over 240 frames (the X server's own time not counted), checked to stay
// at eight guests or more. This is the shift host's frame rather than the
// built game's: the game cannot be brought to that moment from outside.

#include "BenchFigures.h"
#include "D3D9ReadBack.h"
#include "CrowdedLevel.h"
#include "GlReadBack.h"
#include "PictureMatch.h"
#include "XServer.h"
#include "support/HeadlessShift.h"

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/OpenGl/GlWinRenderer.h"
#include "animation/TParticleControler.h"
#include "app/core/OsData.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/sVar.h"
#include "hotel/core/THotelImpl.h"
#include "menu/TGameBase.h"
#include "particles/hgeParticleManager.h"
#include "particles/hgeParticleSystem.h"
#include "platform/system/EveryBandDrawn.h"
#include "platform/window/NativeWindow.h"
#include "resources/ImageLib.h"
#include "support/TestRegistry.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Kit;

constexpr int kW = 1024, kH = 768;
constexpr int kStage = 10;
constexpr float kSooner = 6.0f;
constexpr int kDeskPlaces = 8;
constexpr int kBusyGuests = 8;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLongestWait = 120.0f;
constexpr int kNightFrames = 240;
constexpr std::uint32_t kMarker = 0xFF20C040u;  // an opaque square at 0, 0

// What makes the moment busy.
struct Crowd {
  int guests = 0;
  int intruders = 0;
  bool servant = false;
  int particles = 0;
  bool Busiest() const {
    return guests >= kBusyGuests && intruders > 0 && servant && particles > 0;
  }
};

struct Result {
  double fps = 0.0;
  double cpuMsPerFrame = 0.0;
  bool checked = false;
  std::string why;
  Crowd crowd;
  std::vector<std::uint32_t> picture;  // 0x00RRGGBB, rows top first
};

// The endless stage's own schedule, each arrival kSooner times sooner; the
// desks' queues and the luggage as the header says.
bool CrowdTheStage(Scene& scene, std::string& why) {
  const auto config = scene.mVars.find("Level10Cfg");
  sNamedSubVar* schedule = nullptr;
  if (config != scene.mVars.end() && config->second->mSubVars)
    for (sNamedSubVar& value : *config->second->mSubVars)
      if (value.mName == "Customers") schedule = &value;
  if (!schedule) {
    why = "no schedule for the endless stage";
    return false;
  }
  // "time,guest,time,guest...": every other entry is an arrival time.
  std::stringstream entries(schedule->mValue);
  std::string sooner, entry;
  for (int k = 0; std::getline(entries, entry, ','); ++k) {
    if (k % 2 == 0) {
      char time[32];
      std::snprintf(time, sizeof time, "%.3f", std::strtod(entry.c_str(), nullptr) / kSooner);
      entry = time;
    }
    sooner += (k ? "," : "") + entry;
  }
  schedule->mValue = sooner;
  if (!KitBench::GrowDeskQueues(scene, kDeskPlaces, why)) return false;
  KitBench::LeaveLuggageAtHome(
      scene, {"Ghoul", "Mummy", "Yeti", "Phantom", "Sleepwalker", "Frankenstein"});
  return true;
}

// Live particles: the scene's own effects and the screen's.
int LiveParticles(const ClipBase& clip) {
  int alive = 0;
  if (const auto controller = std::dynamic_pointer_cast<TParticleControler>(clip.GetContent()))
    if (const auto system = controller->GetParticleSystem()) alive += system->GetAliveCount();
  for (int i = 0; i < clip.GetChildCount(); ++i)
    if (const ClipBase::Ptr child = clip.GetChild(i)) alive += LiveParticles(*child);
  return alive;
}

Crowd CountCrowd(const KitTest::HeadlessShift& shift) {
  Crowd crowd;
  const THotelImpl& hotel = shift.Shift();
  crowd.guests = static_cast<int>(hotel.GetCustomers().size());
  crowd.intruders = static_cast<int>(hotel.GetIntruders().size());
  crowd.servant = hotel.GetServant() != nullptr;
  if (const auto scene = shift.Screen()->GetScene(); scene && scene->mRoot)
    crowd.particles = LiveParticles(*scene->mRoot);
  if (const auto& screen = shift.Screen()->GetParticleManager())
    for (int i = 0; i < screen->GetCount(); ++i)
      crowd.particles += screen->GetSystem(i)->GetAliveCount();
  return crowd;
}

// The stage stepped frame by frame until the moment is its busiest.
bool ReachBusiestMoment(KitTest::HeadlessShift& shift, Crowd& crowd, std::string& why) {
  for (float played = 0.0f; played < kLongestWait; played += kFrame) {
    shift.Step(kFrame);
    crowd = CountCrowd(shift);
    if (crowd.Busiest()) return true;
  }
  why = "the stage never came to its busiest moment (" + std::to_string(crowd.guests) +
        " guests, " + std::to_string(crowd.intruders) + " intruders, " +
        std::to_string(crowd.particles) + " particles)";
  return false;
}

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// How a device's frames are measured.
enum class Measure {
  Fps,       // the same moment again and again, every band drawn
  NightCpu,  // the shift stepped before every frame, processor time
};

// The busiest moment on one device: set up, stepped to, then measured.
Result MeasureNight(const std::function<std::shared_ptr<Renderer>()>& make, const bool openGl,
                    const Measure measure) {
  Result result;
  KitTest::TestRegistry registry;
  auto window =
      NativeWindow::Create(L"bench", NativeWindow::Placement{0, 0, kW, kH}, openGl,
                           [](HWND, std::uint32_t, WPARAM, LPARAM) -> LRESULT { return 0; });
  auto renderer = window ? make() : nullptr;
  OsWinData data(window.get());
  if (!renderer || !renderer->Init(&data, kW, kH)) {
    result.why = "no device";
    return result;
  }
  registry.SetRenderer(renderer);
  renderer->SetVSync(false);
  // As the frame loop does: the whole logical screen is drawn.
  renderer->SetClipRect(0.0f, 0.0f, static_cast<float>(kW), static_cast<float>(kH));
  ImageLib::InstallImageDecoders();
  {
    std::srand(53);
    KitTest::HeadlessShift shift;
    if (!shift.Open(KIT_GAMEDATA_DIR, 0, kStage, &CrowdTheStage, result.why) ||
        !ReachBusiestMoment(shift, result.crowd, result.why)) {
      renderer->Shutdown();
      return result;
    }
    KitBench::GlReadBack gl(kW, kH);
    // As the frame loop starts each frame: the frame's counts of texture
    // use start again.
    const auto frame = [&] {
      renderer->ResetFrameStats();
      renderer->BeginFrame();
      shift.Draw();
      renderer->EndFrame();
      if (openGl) gl.Finish();
    };
    if (openGl && !gl.Usable()) {
      result.why = "no glReadPixels or glFinish";
    } else if (measure == Measure::Fps) {
      SetEveryBandDrawn(true);
      frame();
      for (int round = 0; round < 4; ++round) {
        int frames = 0;
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0.0;
        while (seconds < 0.5 || frames < 5) {
          frame();
          ++frames;
          seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        result.fps = std::max(result.fps, frames / seconds);
      }
      SetEveryBandDrawn(false);
    } else {
      frame();
      const double start = ProcessSeconds();
      for (int k = 0; k < kNightFrames; ++k) {
        shift.Step(kFrame);
        frame();
      }
      result.cpuMsPerFrame = (ProcessSeconds() - start) * 1e3 / kNightFrames;
      // The night stays at its busiest while it is measured.
      if (const int left = CountCrowd(shift).guests; left < kBusyGuests)
        result.why = "only " + std::to_string(left) + " guests stayed while the night was measured";
    }
    // Untimed: one more frame of the moment with the marker drawn last,
    // read back.
    bool shown = openGl ? gl.Usable() : true;
    renderer->ResetFrameStats();
    renderer->BeginFrame();
    shift.Draw();
    renderer->FillRect(0.0f, 0.0f, 8.0f, 8.0f, kMarker);
    if (openGl && shown) {
      shown = gl.MarkerShows();
      result.picture = gl.Picture();
    }
    renderer->EndFrame();
    if (!openGl) {
      if (auto d3d = std::dynamic_pointer_cast<D3D9Renderer>(renderer))
        result.picture = KitBench::D3D9Picture(*d3d, kW, kH);
      shown = !result.picture.empty() && (result.picture[2 * kW + 2] | 0xFF000000u) == kMarker;
    }
    result.checked = result.why.empty() && shown;
    if (!result.checked && result.why.empty()) result.why = "the frame did not show the marker";
  }
  registry.SetRenderer(nullptr);
  renderer->Shutdown();
  return result;
}

// The two pictures of the night agree (the filters of the two devices may
// round differently), and they show the hotel.
std::string ComparePictures(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b) {
  if (std::string differ = KitBench::PicturesDiffer(a, b); !differ.empty()) return differ;
  const struct {
    int x, y;
    std::uint32_t colour;
    const char* what;
  } spots[] = {{100, 150, 0x3C254C, "the lobby's wall"}, {450, 43, 0xB8283C, "the first heart"}};
  for (const auto& spot : spots)
    for (const auto* picture : {&a, &b})
      if (!KitBench::NearColour((*picture)[static_cast<std::size_t>(spot.y) * kW + spot.x],
                                spot.colour, 12))
        return std::string("no ") + spot.what;
  return {};
}

void PrintCrowd(const Crowd& crowd) {
  KitBench::PrintFigure("busy_shift_guests", crowd.guests, "guests");
  KitBench::PrintFigure("busy_shift_intruders", crowd.intruders, "intruders");
  KitBench::PrintFigure("busy_shift_servant", crowd.servant ? 1 : 0, "servants");
  KitBench::PrintFigure("busy_shift_particles", crowd.particles, "particles");
}

void BusyShiftFrame(benchmark::State& state) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  Result d3d9, gl;
  const auto makeGl = [] { return std::make_shared<GlWinRenderer>(); };
  for (auto _ : state) {
    // Twice each, in turn, so that the load of a shared machine weighs on
    // both alike; the faster night of each device is kept.
    for (int round = 0; round < 2; ++round) {
      const bool d3dFirst = round == 0;
      for (int k = 0; k < 2; ++k) {
        const bool onGl = (k == 0) != d3dFirst;
        Result r = onGl ? MeasureNight(makeGl, true, Measure::Fps)
                        : MeasureNight(CreateD3D9Renderer, false, Measure::Fps);
        Result& best = onGl ? gl : d3d9;
        if (round == 0 || (r.checked && best.checked && r.fps > best.fps) || !r.checked)
          best = std::move(r);
      }
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (d3d9.checked) KitBench::PrintFigure("busy_shift_frame_d3d9_fps", d3d9.fps, "1/s");
  if (gl.checked) KitBench::PrintFigure("busy_shift_frame_llvmpipe_fps", gl.fps, "1/s");
  if (d3d9.checked) PrintCrowd(d3d9.crowd);
  const std::string differ =
      d3d9.checked && gl.checked ? ComparePictures(d3d9.picture, gl.picture) : std::string();
  if (!d3d9.checked || !gl.checked) {
    const std::string why = d3d9.checked ? gl.why : d3d9.why;
    KitBench::PrintUnchecked("busy_shift_frame_d3d9_vs_llvmpipe", why.c_str());
    state.SkipWithError(why.c_str());
  } else if (!differ.empty()) {
    KitBench::PrintUnchecked("busy_shift_frame_d3d9_vs_llvmpipe",
                             ("the two devices' pictures differ: " + differ).c_str());
    state.SkipWithError("the two devices' pictures differ");
  } else {
    KitBench::PrintFigure("busy_shift_frame_d3d9_vs_llvmpipe", d3d9.fps / gl.fps, "ratio");
  }
}
BENCHMARK(BusyShiftFrame)->Iterations(1)->Unit(benchmark::kSecond);

// The night's processor time per frame on an X server of the bench's own.
void BusyNightUnderX(benchmark::State& state) {
  constexpr const char* kName = "night_frame_cpu_ms_x11";
  for (auto _ : state) {
    const std::string xvfb = KitBench::FindInPath("Xvfb");
    pid_t server = -1;
    const std::string display = xvfb.empty() ? std::string() : KitBench::StartXvfb(xvfb, server);
    if (display.empty()) {
      KitBench::Stop(server);
      KitBench::PrintUnchecked(kName, "skipped: no Xvfb to start");
      return;
    }
    // SDL's video on that server, whatever driver the other benchmarks
    // run with; put back afterwards.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string before = driver ? driver : "";
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    Result best;
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    const char* current = video ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!current || std::string(current) != "x11") {
      best.why = std::string("no SDL x11 video: ") + SDL_GetError();
    } else {
      // The best of three nights: the least disturbed by a shared machine.
      for (int round = 0; round < 3; ++round) {
        Result r = MeasureNight(CreateD3D9Renderer, false, Measure::NightCpu);
        if (round == 0 || !r.checked || (best.checked && r.cpuMsPerFrame < best.cpuMsPerFrame))
          best = std::move(r);
      }
    }
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver)
      setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
    KitBench::Stop(server);
    if (best.checked) {
      KitBench::PrintFigure(kName, best.cpuMsPerFrame, "ms");
    } else {
      KitBench::PrintUnchecked(kName, best.why.c_str());
      state.SkipWithError(best.why.c_str());
    }
  }
}
BENCHMARK(BusyNightUnderX)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
