/*
 * Records the order in which the service registry shuts down and releases what it holds. Each
 * Recording class writes a line to gEvents from its destructor, and some also from their shut-down
 * calls. RecordingSystem fills the slots with them, and the tests compare the list after Shutdown,
 * after Abandon and after plain destruction. The last test checks which registry the static
 * getters answer for when two are alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Renderer/NullRenderer.h"
#include "app/input/InputManager.h"
#include "app/system/WinServices.h"
#include "app/core/ICursorManager.h"
#include "app/core/IMainLoop.h"
#include "app/core/System.h"
#include "app/application/TApplication.h"

namespace {

// The list is global because destructors write to it, some of them after the registry itself has
// left its scope. Each test that reads it clears it first.
std::vector<std::string> gEvents;

class RecordingApp : public TApplication {
 public:
  ~RecordingApp() override { gEvents.push_back("~application"); }
  // The call is noted before the base class does its work, so anything the base causes is listed
  // after it.
  void Shutdown() override {
    gEvents.push_back("application.Shutdown");
    TApplication::Shutdown();
  }
};

class RecordingServices : public Kit::WinServices {
 public:
  ~RecordingServices() override { gEvents.push_back("~services"); }
  void EndTimerPeriod() override { gEvents.push_back("services.EndTimerPeriod"); }
};

class RecordingInput : public Kit::InputManager {
 public:
  ~RecordingInput() override { gEvents.push_back("~input"); }
};

class RecordingCursors : public Kit::ICursorManager {
 public:
  ~RecordingCursors() override { gEvents.push_back("~cursors"); }
  void CreateBuiltInCursors() override {}
  void DestroyBuiltInCursors() override { gEvents.push_back("cursors.DestroyBuiltInCursors"); }
  void Tick(float) override {}
};

class RecordingLoop : public Kit::IMainLoop {
 public:
  ~RecordingLoop() override { gEvents.push_back("~mainloop"); }
  void Run(int, char**) override {}
  void Shutdown() override { gEvents.push_back("mainloop.Shutdown"); }
  bool IsFullscreen() override { return false; }
};

class RecordingRenderer : public Kit::NullRenderer {
 public:
  ~RecordingRenderer() override { gEvents.push_back("~renderer"); }
  bool Shutdown() override {
    gEvents.push_back("renderer.Shutdown");
    return true;
  }
};

// A slot for a service of another layer, recorded through the deleter.
template <typename T>
std::shared_ptr<T> Recorded(const std::string& name) {
  // A shared_ptr built from a null pointer and a deleter still owns a control block, so the
  // deleter runs on release although get() returns null. That makes the release visible without
  // building a real service.
  return std::shared_ptr<T>(nullptr, [name](T*) { gEvents.push_back("~" + name); });
}

// Init does nothing here, so the slots hold only what a test puts there. Fill sets them in an
// order that differs from the expected release order, so a registry that merely followed the order
// of setting would fail.
class RecordingSystem : public Kit::System {
 public:
  void Init() override {}
  void Fill() {
    SetApplication(std::make_shared<RecordingApp>());
    SetServices(std::make_shared<RecordingServices>());
    SetInputManager(std::make_shared<RecordingInput>());
    SetCursorManager(std::make_shared<RecordingCursors>());
    SetMainLoop(std::make_shared<RecordingLoop>());
    SetMusicInterface(Recorded<Kit::MusicInterface>("music"));
    SetSoundManager(Recorded<Kit::SoundManager>("sound"));
    SetZoomManager(Recorded<Kit::IZoomManager>("zoom"));
    SetRenderer(std::make_shared<RecordingRenderer>());
    SetResourceManager(Recorded<Kit::ResourceManager>("resources"));
    SetProfileManager(Recorded<Kit::ProfileManager>("profiles"));
    SetWindow(Recorded<Kit::AppWindow>("window"));
  }
};

TEST(SystemShutdownTest, SlotsAreEmptiedInTheFixedOrder) {
  gEvents.clear();
  RecordingSystem system;
  system.Fill();
  system.Shutdown();
  // The application, main loop, cursors and timer period are shut down while each slot is still
  // filled; only then do the releases begin. The renderer is the exception: it is shut down just
  // before its own release, and the window goes last.
  const std::vector<std::string> expected = {
      "application.Shutdown",
      "mainloop.Shutdown",
      "cursors.DestroyBuiltInCursors",
      "services.EndTimerPeriod",
      "~mainloop",
      "~application",
      "~resources",
      "~services",
      "~input",
      "~cursors",
      "~profiles",
      "~music",
      "~sound",
      "~zoom",
      "renderer.Shutdown",
      "~renderer",
      "~window",
  };
  EXPECT_EQ(gEvents, expected);
  // The registry object is still alive at this point, so a null answer shows that the slot itself
  // was emptied.
  EXPECT_EQ(Kit::System::GetRenderer(), nullptr);
  EXPECT_EQ(Kit::System::GetApplication(), nullptr);
}

// A run that must save nothing drops the services in the same order, and
// none of them is shut down.
TEST(SystemShutdownTest, AnAbandonedRunReleasesTheSlotsWithoutShuttingAnythingDown) {
  gEvents.clear();
  RecordingSystem system;
  system.Fill();
  system.Abandon();
  // The releases match those of a normal shut-down one for one; the five shut-down lines are what
  // is absent.
  const std::vector<std::string> expected = {
      "~mainloop", "~application", "~resources", "~services", "~input",    "~cursors",
      "~profiles", "~music",       "~sound",     "~zoom",     "~renderer", "~window",
  };
  EXPECT_EQ(gEvents, expected);
  EXPECT_EQ(Kit::System::GetMainLoop(), nullptr);
}

TEST(SystemShutdownTest, DestructorShutsDownOnlyWhileTheMainLoopIsThere) {
  gEvents.clear();
  {
    // Only the main loop is set, so the destructor's shut-down must also cope with all the other
    // slots being empty.
    RecordingSystem system;
    system.SetMainLoop(std::make_shared<RecordingLoop>());
  }
  EXPECT_EQ(gEvents, (std::vector<std::string>{"mainloop.Shutdown", "~mainloop"}));
  gEvents.clear();
  {
    RecordingSystem system;
    system.SetRenderer(std::make_shared<RecordingRenderer>());
  }
  // No shut-down: the renderer is only released.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"~renderer"}));
}

// The getters answer the registry that lives now: a registry made while
// another lives stands in for it and gives it back when it goes.
TEST(SystemGetterTest, TheLivingRegistryAnswersAndTheOuterOneComesBack) {
  // This holds only if no registry from an earlier test is still alive.
  EXPECT_EQ(Kit::gSystem, nullptr);
  EXPECT_EQ(Kit::System::GetServices(), nullptr);
  EXPECT_EQ(Kit::System::GetWindow(), nullptr);
  {
    RecordingSystem outer;
    EXPECT_EQ(Kit::gSystem, &outer);
    EXPECT_EQ(Kit::System::GetMainLoop(), nullptr);
    const auto services = std::make_shared<RecordingServices>();
    outer.SetServices(services);
    EXPECT_EQ(Kit::System::GetServices(), services);
    {
      RecordingSystem inner;
      EXPECT_EQ(Kit::gSystem, &inner);
      // The inner registry starts with empty slots of its own and doesn't look into the outer one,
      // although that has services set.
      EXPECT_EQ(Kit::System::GetServices(), nullptr);
    }
    EXPECT_EQ(Kit::gSystem, &outer);
    EXPECT_EQ(Kit::System::GetServices(), services);
    outer.SetServices(nullptr);
  }
  EXPECT_EQ(Kit::gSystem, nullptr);
  // The services object recorded its destruction when the block ended; the line is dropped so that
  // it doesn't linger in the shared list.
  gEvents.clear();
}

}  // namespace
