// The game as it starts today, kept running: the registry's whole start-up,
// the game's own application and the real main loop, with one plain screen
// on the stack where the first screen will stand, so that the screen manager
// doesn't end the run on an empty stack. It ends as the game does: on a
// session end (SIGTERM, SIGINT) or a quit, through the full shut-down.
// Prints "running" on standard output once the frame loop has stepped a
// frame.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application/KitAppBase.h"
#include "app/window/WinMainLoop.h"
#include "main/RunWithMainLoop.h"
#include "app/core/System.h"
#include "widgets/Widget.h"

namespace {

class RunningScreen : public Kit::Widget {
 public:
  void UpdateF(float seconds) override {
    if (!mReported) {
      std::printf("running\n");
      std::fflush(stdout);
      mReported = true;
    }
    Kit::Widget::UpdateF(seconds);
  }

 private:
  bool mReported = false;
};

class StayUpMainLoop : public Kit::WinMainLoop {
 public:
  void Init() override {
    Kit::WinMainLoop::Init();
    if (const auto app =
            std::dynamic_pointer_cast<Kit::KitAppBase>(Kit::System::GetApplication())) {
      app->AddScreen(std::make_shared<RunningScreen>(), false);
    }
  }
};

}  // namespace

int main(int argc, char** argv) { return KitTest::RunWithMainLoop<StayUpMainLoop>(argc, argv); }
