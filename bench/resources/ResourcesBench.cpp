/*
 * Times the PNG decoder against libpng on the same files, and the loading of a resource group of
 * 200 small images. Each PNG case passes a picture and a file kind to one shared comparison, which
 * writes the file, decodes it both ways and prints the ratio of the best times only if the pixels
 * agree. The group case times load and unload together, then counts the system calls of one
 * further load in a forked child under ptrace. That count reads the x86-64 register set, so it is
 * tied to that processor and to Linux.
 */
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// The steady clock cannot be set back, so a change of the system time does not spoil a figure.
double SecondsOf(const std::function<void()>& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The yardstick: libpng on a stdio file with the same transformations,
// one row at a time (every pass of an interlaced file).
bool DecodeWithLibpng(const std::string& path, std::vector<std::uint32_t>& pixels) {
  std::FILE* const file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handlers given, libpng reports an error by jumping back here, where both
  // structures and the file are released. The pixels belong to the caller, so the jump loses
  // nothing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  // These calls bring every kind of file to one layout: palettes and low-bit greys widen to 8
  // bits, 16-bit channels are cut to 8, and 0xFF fills in where there is no alpha. The B, G, R, A
  // byte order reads as 0xAARRGGBB on a little-endian machine, as the comparison needs.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  // Must come before png_read_update_info. It answers 7 for an interlaced file and 1 for any
  // other.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels.resize(static_cast<size_t>(width) * height);
  // Later passes fill in the gaps of the same rows, so the buffer must keep what earlier passes
  // wrote.
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(&pixels[y * width]), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

// A 512 x 512 picture that compresses as painted art does: a sky of smooth
// gradients, soft-edged discs, flat areas with a little grain, and a clear
// border.
KitTest::TestPicture MakePaintedPicture() {
  KitTest::TestPicture picture;
  picture.mWidth = picture.mHeight = 512;
  picture.mPixels.resize(512 * 512);
  std::uint32_t grain = 12345;
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      double r = 40 + y * 0.3, g = 80 + y * 0.2, b = 160 + x * 0.1, a = 255;
      const struct {
        double cx, cy, radius, r, g, b;
      } discs[] = {{150, 180, 90, 230, 180, 60},
                   {340, 300, 120, 90, 40, 120},
                   {260, 420, 60, 250, 240, 230}};
      for (const auto& d : discs) {
        const double dist = std::hypot(x - d.cx, y - d.cy);
        // Cover falls from 1 to 0 over the last 1.5 pixels inside the edge: with radius 90, a
        // distance of 88.5 gives 1, 89.25 gives 0.5 and 90 gives 0.
        const double cover = std::clamp(d.radius - dist, 0.0, 1.5) / 1.5;
        r += (d.r - r) * cover;
        g += (d.g - g) * cover;
        b += (d.b - b) * cover;
      }
      // A fixed seed gives the same grain on each run. Two bits give 0 to 3, so the noise runs
      // from -1.5 to 1.5 and is shared by the pixel's three channels.
      grain = grain * 1103515245u + 12345u;
      const double noise = static_cast<double>((grain >> 16) & 3) - 1.5;
      // The border is clear but keeps its colours, so a decoder that dropped the colour of clear
      // pixels would fail the comparison.
      if (x < 16 || y < 16 || x >= 496 || y >= 496) a = 0;
      const auto channel = [&](double v) {
        return static_cast<std::uint32_t>(std::clamp(v + noise, 0.0, 255.0));
      };
      picture.mPixels[y * 512 + x] =
          static_cast<std::uint32_t>(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
  }
  return picture;
}

// Our decoder against libpng on one file, the two timed in turns and in
// alternating order, the best of the rounds each; the two pictures must be
// the same to the pixel.
void ComparePng(benchmark::State& state, const KitTest::TestPicture& picture, KitTest::PngKind kind,
                bool interlaced, const char* figure) {
  KitTest::TempFolder folder;
  const std::string path = folder.File("bench.png");
  KitTest::WriteBytes(path, KitTest::MakePng(picture, kind, interlaced));
  double ours = 1e30, direct = 1e30;
  bool same = true;
  for (auto _ : state) {
    for (int round = 0; round < 30 && same; ++round) {
      // Both results start empty in each round, so each decoder's time includes allocating its
      // pixels, while freeing them falls outside the timing.
      std::unique_ptr<Kit::ImageLib::Image> image;
      std::vector<std::uint32_t> pixels;
      const auto timeOurs = [&] {
        ours = std::min(ours, SecondsOf([&] { image = Kit::ImageLib::LoadPngImage(path); }));
      };
      const auto timeDirect = [&] {
        direct = std::min(direct, SecondsOf([&] { DecodeWithLibpng(path, pixels); }));
      };
      if (round % 2 == 0) {
        timeOurs();
        timeDirect();
      } else {
        timeDirect();
        timeOurs();
      }
      // A null image counts as a difference and ends the rounds.
      same = image && image->mPixels == pixels;
    }
  }
  if (!same) {
    KitBench::PrintUnchecked(figure, "the two decoders gave different pictures");
    state.SkipWithError("different pictures");
    return;
  }
  state.counters["ours_ms"] = ours * 1e3;
  state.counters["libpng_ms"] = direct * 1e3;
  KitBench::PrintFigure(figure, ours / direct, "ratio");
}

const KitTest::TestPicture& Painted() {
  static const KitTest::TestPicture picture = MakePaintedPicture();
  return picture;
}

// Below 1: our decoder is faster than libpng read row by row.
void PngDecodePainted(benchmark::State& state) {
  ComparePng(state, Painted(), KitTest::PngKind::Rgba, false, "png_decoder_vs_libpng_painted");
}
BENCHMARK(PngDecodePainted)->Iterations(1);

// The painted picture in five levels a channel and clear or opaque: at most
// 250 colours, so that it fits a palette.
void PngDecodePalette(benchmark::State& state) {
  static const KitTest::TestPicture picture = [] {
    KitTest::TestPicture p = Painted();
    for (std::uint32_t& px : p.mPixels) {
      std::uint32_t out = (px >> 24) >= 128 ? 0xFF000000u : 0;
      // Dividing by 52 gives a level from 0 to 4, and 63 spreads the levels over 0 to 252: a
      // channel of 160 becomes level 3, then 189.
      for (int shift = 0; shift < 24; shift += 8) out |= ((px >> shift & 0xFF) / 52 * 63) << shift;
      px = out;
    }
    return p;
  }();
  ComparePng(state, picture, KitTest::PngKind::Palette, false, "png_decoder_vs_libpng_palette");
}
BENCHMARK(PngDecodePalette)->Iterations(1);

void PngDecodeGrey(benchmark::State& state) {
  ComparePng(state, Painted(), KitTest::PngKind::Grey, false, "png_decoder_vs_libpng_grey");
}
BENCHMARK(PngDecodeGrey)->Iterations(1);

void PngDecode16Bit(benchmark::State& state) {
  ComparePng(state, Painted(), KitTest::PngKind::Rgba16, false, "png_decoder_vs_libpng_16bit");
}
BENCHMARK(PngDecode16Bit)->Iterations(1);

void PngDecodeInterlaced(benchmark::State& state) {
  ComparePng(state, Painted(), KitTest::PngKind::Rgba, true, "png_decoder_vs_libpng_interlaced");
}
BENCHMARK(PngDecodeInterlaced)->Iterations(1);

void PngDecodeGradient(benchmark::State& state) {
  static const KitTest::TestPicture picture = KitTest::MakeGradient(512, 512);
  ComparePng(state, picture, KitTest::PngKind::Rgba, false, "png_decoder_vs_libpng_gradient");
}
BENCHMARK(PngDecodeGradient)->Iterations(1);

// The system calls of one group load, counted in a child process that this
// one traces: the child marks the start and the end of the load with a call
// of its own, and says by its exit status whether the group loaded.
void CountGroupLoadSystemCalls(Kit::ResourceManager& manager, const char* group, int files) {
  // Once a run, though the benchmark around it runs more than once.
  static bool counted = false;
  if (counted) return;
  counted = true;
  // A cheap call without side effects. The load must not make it itself, or it would be taken for
  // a marker.
  constexpr long kMarker = SYS_getppid;
  const pid_t child = ::fork();
  if (child < 0) return;
  // The child loads into its own copy of the manager, so the parent's is untouched. It stops
  // itself first, which lets the parent set the trace options before the first marker, and leaves
  // by _exit so that no destructor or exit handler copied from the parent runs.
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
  // A traced call stops the child twice, on entry and on return. Only entries are counted.
  bool entering = true;
  // The signal passed on at the next resume. It starts at 0, so the child's own SIGSTOP is dropped
  // and it runs on.
  int signal = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
    signal = 0;
    if (::waitpid(child, &status, 0) < 0 || WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (!WIFSTOPPED(status)) continue;
    // TRACESYSGOOD sets bit 0x80 on system call stops. Any other stop is a real signal, which is
    // handed back to the child and must not flip the entry flag.
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      signal = WSTOPSIG(status);
      continue;
    }
    if (entering) {
      user_regs_struct regs{};
      ::ptrace(PTRACE_GETREGS, child, nullptr, &regs);
      // Only calls between the markers count: marker, open, read, close, marker gives 2 markers
      // and 3 calls.
      if (static_cast<long>(regs.orig_rax) == kMarker)
        ++markers;
      else if (markers == 1)
        ++calls;
    }
    entering = !entering;
  }
  // Without both markers and exit status 0, the count would not cover a whole successful load.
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
  registry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
  std::filesystem::create_directories("images");
  std::string manifest =
      "<ResourceManifest><Resources id=\"Bench\"><SetDefaults path=\"images\" "
      "idprefix=\"IMAGE_\"/>";
  for (int i = 0; i < 200; ++i) {
    const std::string name = "i" + std::to_string(i);
    // Widths run from 16 to 23.
    KitTest::WriteBytes("images/" + name + ".png",
                        KitTest::MakePng(KitTest::MakeGradient(16 + i % 8, 16)));
    manifest += "<Image path=\"" + name + "\"/>";
  }
  KitTest::WriteBytes("manifest.xml", manifest + "</Resources></ResourceManifest>");
  Kit::ResourceManager manager;
  if (!manager.LoadResourceManifest("manifest.xml"))
    state.SkipWithError(manager.GetErrorText().c_str());
  for (auto _ : state) {
    // Unloading each time makes the next load start afresh, and leaves the group unloaded for the
    // traced load below.
    benchmark::DoNotOptimize(manager.LoadGroup("Bench"));
    manager.UnloadGroup("Bench");
  }
  state.counters["images_per_second"] = benchmark::Counter(
      200.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  CountGroupLoadSystemCalls(manager, "Bench", 200);
}
BENCHMARK(GroupOf200Images)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
