// The busiest night of the game's first hotel as a player sees it: stage 9
// of Level_00, set up in process from the archive the build packs, played
// for 30 s of its clock with nobody serving, so that the desks and the
// luggage store are full, the guests' requests and cats are out, Igor is at
// his post and the head-up display counts down. The same frame (the hotel
// screen through the widget manager, as the game draws it: the scene, the
// buttons with their labels, then the particles) is then drawn, again and
// again, by
// the Direct3D 9 renderer on the software device and by OpenGL (llvmpipe
// without a GPU), each presented to a window, as frames per second.
//
// Every timed frame is finished before the clock reads it: the Direct3D
// renderer's EndFrame rasterises and presents; under OpenGL a one-pixel
// read-back before the swap waits for the drawing and glFinish after it
// for the present. A marker square drawn last is checked in every OpenGL
// frame and in the software device's last picture; the two devices'
// pictures of the night are then compared with each other (nearly every
// pixel alike; the lobby's wall and the watch's face where the hotel puts
// them). The shift runs from the same seed on both, so both draw the same
// night. A device whose frames cannot be checked gets no figure.

#include "BenchFigures.h"
#include "GlReadBack.h"
#include "support/HeadlessShift.h"

#include "Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/OpenGl/GlWinRenderer.h"
#include "app/core/OsData.h"
#include "hotel/core/THotelImpl.h"
#include "platform/window/NativeWindow.h"
#include "resources/ImageLib.h"
#include "support/TestRegistry.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kit;

constexpr int kW = 1024, kH = 768;
constexpr int kStage = 9;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPlayedFrames = 30 * 60;
constexpr std::uint32_t kMarker = 0xFF20C040u;  // an opaque square at 0, 0

struct Result {
  double fps = 0.0;
  bool checked = false;
  std::string why;
  int guests = 0;
  std::vector<std::uint32_t> picture;  // 0x00RRGGBB, rows top first
};

std::vector<std::uint32_t> D3D9Picture(D3D9Renderer& d3d) {
  std::shared_ptr<Direct3DSurface9> back, copy;
  d3d.GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  d3d.GetDevice()->CreateOffscreenPlainSurface(kW, kH, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                               nullptr);
  if (d3d.GetDevice()->GetRenderTargetData(back, copy) != D3D_OK) return {};
  const std::uint32_t* px = copy->Pixels();
  std::vector<std::uint32_t> picture(px, px + static_cast<std::size_t>(kW) * kH);
  for (std::uint32_t& p : picture) p &= 0xFFFFFFu;
  return picture;
}

// The night on one device: set up, played, then its frame timed in rounds
// of half a second, the best round kept.
Result MeasureNight(const std::function<std::shared_ptr<Renderer>()>& make, const bool openGl) {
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
    if (!shift.Open(KIT_GAMEDATA_DIR, 0, kStage, {}, result.why)) {
      renderer->Shutdown();
      return result;
    }
    for (int frame = 0; frame < kPlayedFrames; ++frame) shift.Step(kFrame);
    result.guests = static_cast<int>(shift.Shift().GetCustomers().size());
    KitBench::GlReadBack gl(kW, kH);
    bool allShown = !openGl || gl.Usable();
    const auto frame = [&] {
      renderer->BeginFrame();
      shift.Draw();
      renderer->FillRect(0.0f, 0.0f, 8.0f, 8.0f, kMarker);
      if (openGl && allShown) allShown = gl.MarkerShows();
      if (openGl && allShown) result.picture = gl.Picture();
      renderer->EndFrame();
      if (openGl && gl.Usable()) gl.Finish();
    };
    frame();
    if (openGl) result.picture.clear();
    for (int round = 0; round < 4; ++round) {
      int frames = 0;
      const auto start = std::chrono::steady_clock::now();
      double seconds = 0.0;
      while (seconds < 0.5 || frames < 5) {
        if (openGl) result.picture.clear();
        frame();
        ++frames;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      }
      result.fps = std::max(result.fps, frames / seconds);
    }
    // The read-back of the last OpenGL frame is not timed: it is taken
    // again after the rounds.
    if (openGl && allShown) {
      renderer->BeginFrame();
      shift.Draw();
      renderer->FillRect(0.0f, 0.0f, 8.0f, 8.0f, kMarker);
      allShown = gl.MarkerShows();
      result.picture = gl.Picture();
      renderer->EndFrame();
    }
    if (!openGl) {
      if (auto d3d = std::dynamic_pointer_cast<D3D9Renderer>(renderer))
        result.picture = D3D9Picture(*d3d);
      allShown = !result.picture.empty() && (result.picture[2 * kW + 2] | 0xFF000000u) == kMarker;
    }
    result.checked = allShown && result.guests > 0;
    if (!result.checked) result.why = "a frame did not show the marker, or no guest came";
  }
  registry.SetRenderer(nullptr);
  renderer->Shutdown();
  return result;
}

int Channel(const std::uint32_t p, const int shift) { return static_cast<int>(p >> shift & 0xFF); }

bool Near(const std::uint32_t a, const std::uint32_t b, const int tolerance) {
  for (const int shift : {0, 8, 16})
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  return true;
}

// The two pictures of the night agree (the filters of the two devices may
// round differently), and they show the hotel.
std::string ComparePictures(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size() || a.empty()) return "a picture is missing";
  std::size_t alike = 0;
  for (std::size_t i = 0; i < a.size(); ++i) alike += Near(a[i], b[i], 24) ? 1 : 0;
  if (alike < a.size() * 97 / 100)
    return "only " + std::to_string(alike * 100 / a.size()) + "% of the pixels alike";
  const struct {
    int x, y;
    std::uint32_t colour;
    const char* what;
  } spots[] = {{100, 150, 0x3C254C, "the lobby's wall"}, {84, 44, 0xF6ECD6, "the watch's face"}};
  for (const auto& spot : spots)
    for (const auto* picture : {&a, &b})
      if (!Near((*picture)[static_cast<std::size_t>(spot.y) * kW + spot.x], spot.colour, 12))
        return std::string("no ") + spot.what;
  return {};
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
        Result r = onGl ? MeasureNight(makeGl, true) : MeasureNight(CreateD3D9Renderer, false);
        Result& best = onGl ? gl : d3d9;
        if (round == 0 || (r.checked && best.checked && r.fps > best.fps) || !r.checked)
          best = std::move(r);
      }
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (d3d9.checked) KitBench::PrintFigure("busy_shift_frame_d3d9_fps", d3d9.fps, "1/s");
  if (gl.checked) KitBench::PrintFigure("busy_shift_frame_llvmpipe_fps", gl.fps, "1/s");
  if (d3d9.checked) KitBench::PrintFigure("busy_shift_guests", d3d9.guests, "guests");
  const std::string differ =
      d3d9.checked && gl.checked ? ComparePictures(d3d9.picture, gl.picture) : std::string();
  if (!d3d9.checked || !gl.checked)
    KitBench::PrintUnchecked("busy_shift_frame_d3d9_vs_llvmpipe",
                             (d3d9.checked ? gl.why : d3d9.why).c_str());
  else if (!differ.empty())
    KitBench::PrintUnchecked("busy_shift_frame_d3d9_vs_llvmpipe",
                             ("the two devices' pictures differ: " + differ).c_str());
  else
    KitBench::PrintFigure("busy_shift_frame_d3d9_vs_llvmpipe", d3d9.fps / gl.fps, "ratio");
}
BENCHMARK(BusyShiftFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
