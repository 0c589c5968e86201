// Loading a level-like scene file of 1 000, 10 000 and 100 000 clips: rooms
// side by side below the root, each a nest of placed, named clips with
// values and coloured parts, and a variables section. Each load is checked
// (it succeeds and holds every clip) and timed, the best of several; the
// figures are the microseconds per clip at each size and the ratio of the
// largest size's cost per clip to the smallest's, which stays near 1 when
// loading grows linearly with the file.

#include "BenchFigures.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Clips per room: the room, its floor and a nest of three inside it, each
// with a value clip and a marker.
constexpr int kClipsPerRoom = 10;

std::string LevelText(int clips) {
  std::string text = "<scene>\n<variables>\n";
  for (int i = 0; i < 20; ++i) {
    text += "<struct name=\"Guest" + std::to_string(i) +
            "\" Width=\"40\" Height=\"80\" Hint=\"L#HINT\" Context=\"room\" Glimmering=\"1\"/>\n";
  }
  text += "</variables>\n<root>\n";
  for (int room = 0; room < clips / kClipsPerRoom; ++room) {
    const std::string n = std::to_string(room);
    text += "<clip name=\"Room" + n + "\" transx=\"" + std::to_string(room % 1000) +
            "\" transy=\"" + std::to_string(room / 1000) +
            "\">\n"
            " <clip name=\"Floor\" color=\"0xFFC0C0C0\"/>\n"
            " <clip name=\"Door\" transx=\"12\"><int name=\"Number\" value=\"" +
            n +
            "\"/>\n"
            "  <clip name=\"Frame\" scaleX=\"2\"><clip name=\"Marker\"/>\n"
            "   <clip name=\"Lamp\" transy=\"-4\" color=\"0x80FFFF00\"><float name=\"Glow\" "
            "value=\"0.5\"/>"
            "<clip name=\"Spark\"/></clip>\n"
            "  </clip>\n <clip name=\"Sign\"/></clip>\n</clip>\n";
  }
  return text + "</root>\n</scene>\n";
}

int CountClips(const Kit::ClipBase::Ptr& clip) {
  int count = 0;
  for (const auto& child : clip->GetChildren()) count += 1 + CountClips(child);
  return count;
}

// The best microseconds per clip of repeats loads of a file of that many
// clips, or a negative value when a load went wrong. Only the load is
// timed: each scene is checked and released after its clock has stopped.
double MicrosecondsPerClip(const std::string& path, int clips, int repeats) {
  double best = 1e30;
  for (int i = 0; i < repeats; ++i) {
    const auto scene = Kit::Scene::Create();
    bool loaded = false;
    best = std::min(best, KitBench::SecondsOf([&] { loaded = scene->LoadSceneFile(path); }));
    if (!loaded || CountClips(scene->mRoot) != clips) return -1.0;
  }
  return best * 1e6 / clips;
}

void SceneLoad(benchmark::State& state) {
  KitTest::TempFolder folder;
  struct Size {
    int clips;
    int repeats;
    double perClip = 0;
  } sizes[] = {{1000, 40}, {10000, 8}, {100000, 3}};
  for (auto _ : state) {
    for (Size& size : sizes) {
      const std::string path = folder.File("level_" + std::to_string(size.clips) + ".xml");
      std::FILE* out = std::fopen(path.c_str(), "wb");
      const std::string text = LevelText(size.clips);
      if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
        state.SkipWithError("fixture not written");
        if (out) std::fclose(out);
        return;
      }
      std::fclose(out);
      size.perClip = MicrosecondsPerClip(path, size.clips, size.repeats);
    }
  }
  for (const Size& size : sizes) {
    const std::string name = "scene_load_us_per_clip_" + std::to_string(size.clips);
    if (size.perClip < 0) {
      KitBench::PrintUnchecked(name.c_str(), "a load failed or lost clips");
      state.SkipWithError("wrong load");
      return;
    }
    KitBench::PrintFigure(name.c_str(), size.perClip, "us");
  }
  KitBench::PrintFigure("scene_load_per_clip_100000_vs_1000", sizes[2].perClip / sizes[0].perClip,
                        "ratio");
}
BENCHMARK(SceneLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
