#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "resources/ImageLib.h"
#include "resources/ResourceManager.h"
#include "support/ImageMaker.h"
#include "support/ImageMemoryBackend.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"

namespace {

double SecondsOf(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The yardstick: libpng on a stdio file with the same transformations,
// one row at a time.
bool DecodeWithLibpng(const std::string& path, std::vector<std::uint32_t>& pixels) {
  std::FILE* const file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels.resize(static_cast<size_t>(width) * height);
  for (png_uint_32 y = 0; y < height; ++y)
    png_read_row(png, reinterpret_cast<png_bytep>(&pixels[y * width]), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

void PngDecode(benchmark::State& state) {
  KitTest::TempFolder folder;
  const std::string path = folder.File("bench.png");
  KitTest::WriteBytes(path, KitTest::MakePng(KitTest::MakeGradient(512, 512)));
  double ours = 0;
  double direct = 0;
  std::vector<std::uint32_t> pixels;
  for (auto _ : state) {
    ours += SecondsOf([&] { benchmark::DoNotOptimize(Kit::ImageLib::LoadPngImage(path)); });
    direct += SecondsOf([&] { benchmark::DoNotOptimize(DecodeWithLibpng(path, pixels)); });
  }
  state.counters["figure_png_decoder_vs_libpng"] = ours / direct;
}
BENCHMARK(PngDecode)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The system calls of one group load, counted in a child process that this
// one traces: the child marks the start and the end of the load with a call
// of its own, and says by its exit status whether the group loaded.
void CountGroupLoadSystemCalls(Kit::ResourceManager& manager, const char* group, int files) {
  // Once a run, though the benchmark around it runs more than once.
  static bool counted = false;
  if (counted) return;
  counted = true;
  constexpr long kMarker = SYS_getppid;
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    ::syscall(kMarker);
    const bool loaded = manager.LoadGroup(group);
    ::syscall(kMarker);
    ::_exit(loaded ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  long calls = 0;
  int markers = 0;
  bool entering = true;
  int signal = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    signal = 0;
    if (::waitpid(child, &status, 0) < 0 || WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (!WIFSTOPPED(status)) continue;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      signal = WSTOPSIG(status);
      continue;
    }
    if (entering) {
      user_regs_struct regs{};
      ::ptrace(PTRACE_GETREGS, child, nullptr, &regs);
      if (static_cast<long>(regs.orig_rax) == kMarker)
        ++markers;
      else if (markers == 1)
        ++calls;
    }
    entering = !entering;
  }
  const bool loaded = WIFEXITED(status) && WEXITSTATUS(status) == 0 && markers == 2;
  if (!loaded) {
    KitBench::PrintUnchecked("group_load_syscalls_per_file", "the traced group load failed");
    return;
  }
  KitBench::PrintFigure("group_load_syscalls_per_file",
                        static_cast<double>(calls) / static_cast<double>(files), "calls");
}

void GroupOf200Images(benchmark::State& state) {
  KitTest::TempFolder folder(true);
  KitTest::TestRegistry registry;
  registry.mRenderer = std::make_shared<KitTest::ImageMemoryRenderer>();
  std::filesystem::create_directories("images");
  std::string manifest =
      "<ResourceManifest><Resources id=\"Bench\"><SetDefaults path=\"images\" "
      "idprefix=\"IMAGE_\"/>";
  for (int i = 0; i < 200; ++i) {
    const std::string name = "i" + std::to_string(i);
    KitTest::WriteBytes("images/" + name + ".png",
                        KitTest::MakePng(KitTest::MakeGradient(16 + i % 8, 16)));
    manifest += "<Image path=\"" + name + "\"/>";
  }
  KitTest::WriteBytes("manifest.xml", manifest + "</Resources></ResourceManifest>");
  Kit::ResourceManager manager;
  if (!manager.LoadResourceManifest("manifest.xml"))
    state.SkipWithError(manager.GetErrorText().c_str());
  for (auto _ : state) {
    benchmark::DoNotOptimize(manager.LoadGroup("Bench"));
    manager.UnloadGroup("Bench");
  }
  state.counters["images_per_second"] = benchmark::Counter(
      200.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  CountGroupLoadSystemCalls(manager, "Bench", 200);
}
BENCHMARK(GroupOf200Images)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
