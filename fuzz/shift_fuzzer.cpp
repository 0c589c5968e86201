// A whole shift set up from a level file and played for simulated minutes:
// guests arrive by the file's schedule while the mouse presses, clicks and
// drags about the screen. The input is a few control bytes, then the level
// file from its first "<":
//   byte 0  the hotel (its pictures and session level), modulo 5
//   byte 1  the stage, modulo 11 (10 is the endless one)
//   byte 2  bit 0: expert mode; the other bits: extra minutes of play
//   then    mouse events of three bytes each: what, x, y (`Mouse`)
// Missing control bytes are 0; a level file alone plays stage 0 of the
// first hotel with nobody at the mouse.
#include "FuzzInput.h"

#include "hotel/core/THotel.h"
#include "hotel/core/config/ConfigText.h"
#include "menu/TGameBase.h"
#include "menu/IMenuHost.h"
#include "clip/Scene.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "support/HeadlessShift.h"
#include "support/ImageMemoryBackend.h"
#include "support/MouseZoom.h"
#include "support/TestRegistry.h"
#include "widgets/WidgetManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kHotels = 5;
constexpr int kStages = 11;
constexpr float kFrame = 0.2f;
// A minute of play at the least, and up to two more.
constexpr float kMinutes = 60.0f;
constexpr int kMaxExtraMinutes = 2;
// Frames between two mouse events, at the least.
constexpr int kEventFrames = 3;

struct Controls {
  int hotel = 0;
  int stage = 0;
  bool expert = false;
  float seconds = kMinutes;
  std::string events;
  std::string level;
};

Controls ReadControls(const std::uint8_t* data, const std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t start = std::min(input.find('<'), input.size());
  const std::string head = input.substr(0, start);
  Controls controls;
  const auto byte = [&head](const std::size_t i) {
    return i < head.size() ? static_cast<std::uint8_t>(head[i]) : std::uint8_t{0};
  };
  controls.hotel = byte(0) % kHotels;
  controls.stage = byte(1) % kStages;
  controls.expert = (byte(2) & 1) != 0;
  controls.seconds = kMinutes * static_cast<float>(1 + (byte(2) >> 1) % (kMaxExtraMinutes + 1));
  if (head.size() > 3) controls.events = head.substr(3);
  controls.level = input.substr(start);
  return controls;
}

// The hotel screen as the game's own hands the mouse to its shift: a press
// of the left button, every move and drag, and every release.
class HotelScreen : public TGameBase {
 public:
  void MouseMove(const int x, const int y) override {
    if (hotel) hotel->OnDrag(x, y);
  }
  void MouseDrag(const int x, const int y) override {
    if (hotel) hotel->OnDrag(x, y);
  }
  void MouseDown(const int x, const int y, const int button, const int clicks) override {
    if (hotel && button == 0) hotel->OnPress(x, y);
    TGameBase::MouseDown(x, y, button, clicks);
  }
  void MouseUp(const int x, const int y, const int button, int) override {
    if (hotel) hotel->OnRelease(x, y, button);
  }

  using TGameBase::MouseDown;
  using TGameBase::MouseUp;

  THotel* hotel = nullptr;
};

// One mouse event through the screens' widgets, the pointer placed first:
// the low two bits of `what` choose a click, a press held until a release,
// a move (a drag while held) or a release; bit 2 makes the press a
// double click, and the other bits add frames of waiting after it.
void Mouse(Kit::WidgetManager& widgets, KitTest::MouseZoom& zoom, const std::uint8_t what,
           const std::uint8_t x, const std::uint8_t y) {
  // The bytes span the 1024 by 768 screen.
  const int px = x * 4;
  const int py = y * 3;
  zoom.SetMouseWorldPos(static_cast<float>(px), static_cast<float>(py));
  const int clickCode = (what & 4) != 0 ? 2 : 1;
  switch (what & 3) {
    case 0:
      widgets.MouseDown(px, py, clickCode);
      widgets.MouseUp(px, py, clickCode);
      break;
    case 1:
      widgets.MouseDown(px, py, clickCode);
      break;
    case 2:
      widgets.MouseMove(px, py);
      break;
    default:
      widgets.MouseUp(px, py, clickCode);
      break;
  }
}

void Play(KitTest::HeadlessShift& night, KitTest::MouseZoom& zoom, const Controls& controls) {
  std::size_t next = 0;
  int wait = 0;
  int frame = 0;
  for (float played = 0.0f; played < controls.seconds && !night.ResultsReached();
       played += kFrame, ++frame) {
    if (wait > 0) {
      --wait;
    } else if (next + 3 <= controls.events.size()) {
      const auto what = static_cast<std::uint8_t>(controls.events[next]);
      Mouse(night.Widgets(), zoom, what, static_cast<std::uint8_t>(controls.events[next + 1]),
            static_cast<std::uint8_t>(controls.events[next + 2]));
      next += 3;
      wait = kEventFrames + (what >> 3);
    }
    night.Step(kFrame);
    // Every fourth frame is drawn: a picture's end of play, such as a lift
    // door's, is seen when it is drawn.
    if (frame % 4 == 0) night.Draw();
  }
}

bool SetExpertMode(const KitTest::HeadlessShift& night, const bool expert) {
  const std::shared_ptr<IMenuHost> app = night.Screen()->GetApplication();
  const std::shared_ptr<TProfileManager> profiles = app ? app->GetProfileManager() : nullptr;
  const std::shared_ptr<TGameProfile> profile =
      profiles ? GetGameProfile(profiles->GetCurrentProfile()) : nullptr;
  if (!profile) return false;
  profile->SetExpertMode(expert);
  return true;
}

}  // namespace

// What the level file and the loader report is dropped.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Kit::Scene::SetLoadErrorRecorder(nullptr);
  SetConfigMessageSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Controls controls = ReadControls(data, size);
  const std::string path =
      KitFuzz::WriteInput(reinterpret_cast<const std::uint8_t*>(controls.level.data()),
                          controls.level.size(), "level.xml");
  // The guests' draws are the same for the same input.
  std::srand(static_cast<unsigned>(size));
  // Presses read the mouse where the harness puts it, with no zoom.
  KitTest::TestRegistry registry;
  registry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
  const auto zoom = std::make_shared<KitTest::MouseZoom>();
  registry.SetZoomManager(zoom);
  {
    const auto screen = std::make_shared<HotelScreen>();
    KitTest::HeadlessShift night(screen);
    const auto fromInput = [&](Kit::Scene& scene, std::string&) {
      if (!SetExpertMode(night, controls.expert)) return false;
      scene.Clear();
      scene.mGraphs.clear();
      return scene.LoadSceneFile(path);
    };
    std::string why;
    if (night.Open(KIT_GAMEDATA_DIR, controls.hotel, controls.stage, fromInput, why)) {
      screen->hotel = &night.Hotel();
      Play(night, *zoom, controls);
      screen->hotel = nullptr;
    }
  }
  return 0;
}
