// A real mouse click, made by xdotool on an X display (Xvfb), travels from
// the window system through the message pump, the input manager, the zoom
// mapping and the widget-manager listener to a widget.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/input/WidgManInputListener.h"
#include "app/input/Win32InputManager.h"
#include "app/zoom/WinZoomManager.h"
#include "platform/window/MessagePump.h"
#include "platform/window/NativeWindow.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/TextFiles.h"
#include "support/RecordingWidget.h"
#include "widgets/WidgetManager.h"

extern char** environ;

namespace {

constexpr const char* kTitle = "KitInputClickTest";
constexpr const char* kResultVariable = "KIT_INPUT_CLICK_RESULT";

std::string RunAndRead(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}

// Starts this test program again, running only the child test below, on
// the x11 video driver whatever the caller's driver is.
pid_t StartChild(const std::string& resultFile) {
  std::vector<std::string> environment;
  std::string asanOptions = "ASAN_OPTIONS=";
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("ASAN_OPTIONS=", 0) == 0) {
      asanOptions = text + ":";
    } else if (text.rfind("SDL_VIDEODRIVER=", 0) != 0) {
      environment.push_back(text);
    }
  }
  environment.push_back("SDL_VIDEODRIVER=x11");
  // The system's D-Bus library, started by the X11 video driver, keeps an
  // allocation until exit that the leak checker would count against us.
  environment.push_back(asanOptions + "detect_leaks=0");
  environment.push_back(std::string(kResultVariable) + "=" + resultFile);
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);

  std::string exe = "/proc/self/exe";
  std::string filter =
      "--gtest_filter=InputClickTest.DISABLED_ChildShowsTheWindowAndReportsTheClick";
  std::string disabled = "--gtest_also_run_disabled_tests";
  char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return 0;
  return pid;
}

std::string FindWindow() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string id = RunAndRead(std::string("xdotool search --onlyvisible --name '^") + kTitle +
                                "$' 2>/dev/null");
    id.erase(std::remove(id.begin(), id.end(), '\n'), id.end());
    if (!id.empty()) return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

bool WaitForExit(pid_t pid) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return false;
}

// Notes that the cursor came over the game picture.
class InsideListener : public Kit::InputListenerInterface {
 public:
  void MouseEnter() override { mEntered = true; }
  bool mEntered = false;
};

TEST(InputClickTest, ARealClickReachesTheWidgetAtTheTruncatedGamePoint) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0')
    GTEST_SKIP() << "no X display (run under xvfb-run for the real click)";
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xdotool is not installed";

  KitTest::TempFolder folder;
  const std::string resultFile = folder.File("click.txt");
  const pid_t child = StartChild(resultFile);
  ASSERT_NE(child, 0);
  const std::string window = FindWindow();
  if (window.empty()) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    FAIL() << "the test window did not appear";
  }
  // The window is 768 by 576 pixels: the pixel (100, 50) is the game point
  // (133.33, 66.67).
  std::system(("xdotool mousemove --window " + window + " 100 50 click 1").c_str());
  EXPECT_TRUE(WaitForExit(child));
  // The per-frame poll saw the cursor come over the picture first.
  EXPECT_EQ(KitTest::ReadFileBytes(resultFile), "inside; w:down 133,66 b0 c1");
}

// Run only by the test above, in a process of its own.
TEST(InputClickTest, DISABLED_ChildShowsTheWindowAndReportsTheClick) {
  const char* resultFile = std::getenv(kResultVariable);
  ASSERT_NE(resultFile, nullptr);

  KitTest::TestRegistry registry;
  auto zoom = std::make_shared<Kit::WinZoomManager>();
  zoom->Init(1024, 768);
  zoom->SetCenter(512.0f, 384.0f);
  zoom->SetZoom(0.0);
  zoom->SetWindowSize(768, 576, false);
  zoom->ResetView();
  registry.SetZoomManager(zoom);

  WidgetTest::FakeHost host;
  WidgetTest::Trace trace;
  auto manager = std::make_shared<Kit::WidgetManager>(&host);
  manager->Resize({0, 0, 1024, 768}, {0, 0, 1024, 768});
  WidgetTest::RecordingWidget widget("w", trace, 0, 0, 1024, 768);
  manager->AddWidget(&widget);

  Kit::Win32InputManager input;
  input.AddListener(std::make_shared<Kit::WidgManInputListener>(manager));
  auto inside = std::make_shared<InsideListener>();
  input.AddListener(inside);
  auto window =
      Kit::NativeWindow::Create(L"KitInputClickTest", {0, 0, 768, 576}, false,
                                [&input](Kit::HWND hwnd, std::uint32_t message, Kit::WPARAM wParam,
                                         Kit::LPARAM lParam) -> Kit::LRESULT {
                                  input.HandleMessage(message, lParam, wParam, hwnd);
                                  return 0;
                                });
  ASSERT_TRUE(window);
  window->Show();

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  std::string down;
  while (down.empty() && std::chrono::steady_clock::now() < deadline) {
    Kit::PumpMessages();
    input.UpdateMouseInside();
    for (const std::string& line : trace) {
      if (line.rfind("w:down", 0) == 0) down = line;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  manager->RemoveWidget(&widget);
  ASSERT_FALSE(down.empty()) << "no click arrived";
  KitTest::WriteFileBytes(resultFile, (inside->mEntered ? "inside; " : "") + down);
}

}  // namespace
