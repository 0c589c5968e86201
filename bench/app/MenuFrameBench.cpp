// The game's main menu as a player runs it on an X desktop: the built game
// started under Xvfb (1280x1024, so full screen is the desktop's size) on a
// fresh profile folder, given time to play its intro and load, then
// watched for a window of seconds: its processor time (user and system,
// every thread, from /proc/<pid>/stat) against the frames it presented in
// that window (counted by the game into the file KIT_PRESENT_COUNT_FILE
// names) and against the wall-clock time; and the X server's processor
// time in the same window, as a figure of its own. Once with the default
// renderer (Direct3D 9 on the software device, vsync on as the game sets
// it), once with it drawing every band of every frame (KIT_DRAW_EVERY_BAND:
// no band history, so that a drawing regression shows), once with -gl
// (OpenGL, llvmpipe without a GPU). A run is checked: the game must name
// the renderer asked for, present frames steadily and still be running at
// the end. Without Xvfb the figures say so and are not printed.

#include "BenchFigures.h"
#include "XServer.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using KitBench::FindInPath;
using KitBench::PrintFigure;
using KitBench::PrintUnchecked;
using KitBench::Running;
using KitBench::Spawn;
using KitBench::StartXvfb;
using KitBench::Stop;
namespace fs = std::filesystem;

// The intro's slides last 12.2 s; the start-up groups load meanwhile.
constexpr double kWarmUpSeconds = 20.0;
constexpr double kWatchSeconds = 6.0;

const char* const kFigures[] = {"menu_frame_cpu_ms_x11", "menu_idle_cpu_cores_x11",
                                "menu_idle_xserver_cores_x11", "menu_frame_cpu_ms_x11_full_redraw",
                                "menu_frame_cpu_d3d9_vs_gl_x11"};

// The process's user and system time so far, in seconds; negative when it
// cannot be read.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold blanks: fields count from
  // after its closing parenthesis (the state, field 3).
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::stringstream fields(text.substr(close + 1));
  std::string field;
  double user = 0, system = 0;
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) user = std::stod(field);
    if (n == 15) system = std::stod(field);
  }
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long long ReadCount(const std::string& path) {
  std::ifstream in(path);
  long long count = -1;
  in >> count;
  return count;
}

struct MenuRun {
  bool checked = false;
  std::string why;
  double cpuMsPerFrame = 0, cores = 0, fps = 0, serverCores = 0;
};

// One run of the game on the display whose server is the process server:
// word is its command-line word (none for the default renderer), tag names
// its files, env adds to its environment.
MenuRun WatchMenu(const std::string& display, pid_t server, const fs::path& root,
                  const std::string& word, const std::string& tag,
                  const std::vector<std::string>& env, const char* rendererName) {
  MenuRun run;
  const fs::path game = fs::absolute(KIT_GAME_PATH);
  const fs::path data = root / ("xdg-" + tag), count = root / ("presents-" + tag),
                 log = root / ("game-" + tag + ".log");
  fs::create_directories(data);
  std::vector<std::string> argv = {game.string()};
  if (!word.empty()) argv.push_back(word);
  std::vector<std::string> environment = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
                                          "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + data.string(),
                                          "KIT_PRESENT_COUNT_FILE=" + count.string()};
  environment.insert(environment.end(), env.begin(), env.end());
  const pid_t pid = Spawn(argv, environment, log.string(), game.parent_path().string());
  if (pid < 0) {
    run.why = "the game could not be started";
    return run;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(kWarmUpSeconds));
  const auto start = std::chrono::steady_clock::now();
  const long long frames0 = ReadCount(count.string());
  const double cpu0 = ProcessCpuSeconds(pid), serverCpu0 = ProcessCpuSeconds(server);
  std::this_thread::sleep_for(std::chrono::duration<double>(kWatchSeconds));
  const long long frames1 = ReadCount(count.string());
  const double cpu1 = ProcessCpuSeconds(pid), serverCpu1 = ProcessCpuSeconds(server);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const bool alive = Running(pid);
  Stop(pid);
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long long frames = frames1 - frames0;
  if (!alive) {
    run.why = "the game ended before the measurement did";
  } else if (text.find(std::string("Renderer: ") + rendererName + "\n") == std::string::npos) {
    run.why = std::string("the game did not name ") + rendererName + " as its renderer";
  } else if (frames0 < 0 || cpu0 < 0 || cpu1 < 0 || serverCpu0 < 0 || frames < 10) {
    run.why = "the game presented too few frames to measure";
  } else {
    run.checked = true;
    run.cpuMsPerFrame = (cpu1 - cpu0) * 1e3 / static_cast<double>(frames);
    run.cores = (cpu1 - cpu0) / wall;
    run.fps = static_cast<double>(frames) / wall;
    run.serverCores = (serverCpu1 - serverCpu0) / wall;
  }
  return run;
}

void MenuUnderXvfb(benchmark::State& state) {
  for (auto _ : state) {
    const std::string xvfb = FindInPath("Xvfb");
    if (xvfb.empty()) {
      for (const char* name : kFigures) PrintUnchecked(name, "skipped: Xvfb is not installed");
      return;
    }
    pid_t server = -1;
    const std::string display = StartXvfb(xvfb, server);
    if (display.empty()) {
      Stop(server);
      for (const char* name : kFigures) PrintUnchecked(name, "skipped: Xvfb did not start");
      return;
    }
    char pattern[] = "/tmp/kit-menu-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    const fs::path root = made ? made : "";
    MenuRun d3d, full, gl;
    if (made) {
      d3d = WatchMenu(display, server, root, "", "default", {}, "Direct3D 9");
      full = WatchMenu(display, server, root, "", "full", {"KIT_DRAW_EVERY_BAND=1"}, "Direct3D 9");
      gl = WatchMenu(display, server, root, "-gl", "gl", {}, "OpenGL");
      std::error_code ignored;
      fs::remove_all(root, ignored);
    }
    Stop(server);
    if (d3d.checked) {
      PrintFigure("menu_frame_cpu_ms_x11", d3d.cpuMsPerFrame, "ms");
      PrintFigure("menu_idle_cpu_cores_x11", d3d.cores, "cores");
      PrintFigure("menu_idle_xserver_cores_x11", d3d.serverCores, "cores");
      PrintFigure("menu_fps_x11", d3d.fps, "1/s");
    } else {
      PrintUnchecked("menu_frame_cpu_ms_x11", d3d.why.c_str());
      PrintUnchecked("menu_idle_cpu_cores_x11", d3d.why.c_str());
      PrintUnchecked("menu_idle_xserver_cores_x11", d3d.why.c_str());
    }
    if (full.checked) {
      PrintFigure("menu_frame_cpu_ms_x11_full_redraw", full.cpuMsPerFrame, "ms");
      PrintFigure("menu_idle_cpu_cores_x11_full_redraw", full.cores, "cores");
    } else {
      PrintUnchecked("menu_frame_cpu_ms_x11_full_redraw", full.why.c_str());
    }
    if (gl.checked) {
      PrintFigure("menu_frame_cpu_ms_gl_x11", gl.cpuMsPerFrame, "ms");
      PrintFigure("menu_fps_gl_x11", gl.fps, "1/s");
    }
    if (d3d.checked && gl.checked)
      PrintFigure("menu_frame_cpu_d3d9_vs_gl_x11", gl.cpuMsPerFrame / d3d.cpuMsPerFrame, "ratio");
    else
      PrintUnchecked("menu_frame_cpu_d3d9_vs_gl_x11", (d3d.checked ? gl.why : d3d.why).c_str());
  }
}
BENCHMARK(MenuUnderXvfb)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
