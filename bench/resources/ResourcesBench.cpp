#include <benchmark/benchmark.h>

#include <png.h>

#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
}
BENCHMARK(GroupOf200Images)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
