// The XML parser against pugixml on the game's own sizes (a 1 KB and a
// 64 KB scene, and the 64 KB scene read from a pak archive) and on a 5 MB
// file. Both sides read the file and find every element; each run's element
// count and the parser's failure flag are checked, and the two sides are
// timed in turns, in alternating order, the best of many rounds each.
//
// pugixml keeps one document and a warm allocator: the pages it frees stay
// with it for the next parse instead of going back to the C library, which
// would hand large blocks back to the system and take a page fault for each
// page again. Without that, its side would mostly time the system's work.
// The page faults each side still takes per parse are reported beside the
// times (the file's own bytes are fresh on both sides, as the game reads
// each file once).

#include "BenchFigures.h"
#include "BenchFixtures.h"
#include "app/core/PakInterface.h"
#include "app/core/XMLParser.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <sys/resource.h>

#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// pugixml's memory: blocks it frees are kept, by size, for its next
// request of that size. Each block carries its size in a header kept as
// large as the strictest alignment.
struct WarmPool {
  static constexpr std::size_t kHeader = alignof(std::max_align_t);
  std::unordered_map<std::size_t, std::vector<void*>> free;

  static void* Allocate(std::size_t size) {
    std::vector<void*>& kept = Get().free[size];
    if (!kept.empty()) {
      void* block = kept.back();
      kept.pop_back();
      return block;
    }
    auto* raw = static_cast<char*>(std::malloc(size + kHeader));
    if (raw == nullptr) return nullptr;
    *reinterpret_cast<std::size_t*>(raw) = size;
    return raw + kHeader;
  }
  static void Deallocate(void* block) {
    if (block == nullptr) return;
    const std::size_t size = *reinterpret_cast<std::size_t*>(static_cast<char*>(block) - kHeader);
    Get().free[size].push_back(block);
  }
  static WarmPool& Get() {
    static WarmPool pool;
    return pool;
  }
};

// The minor page faults the process has taken so far.
long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Our parser: every start tag of the file, or -1 when it failed.
long ParseKit(const std::string& path) {
  Kit::XMLParser parser;
  if (!parser.OpenFile(path, Kit::UTFReader::Ansi, true)) return -1;
  Kit::XMLElement element;
  long elements = 0;
  while (parser.NextElement(element))
    if (element.mType == Kit::XMLElement::TYPE_START) ++elements;
  return parser.HasFailed() ? -1 : elements;
}

long CountElements(const pugi::xml_node& node) {
  long n = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) n += 1 + CountElements(child);
  return n;
}

// pugixml on the same bytes, read through the same file layer.
long ParsePugixml(const std::string& path) {
  Kit::PakFileHandle* file = Kit::p_fopen(path.c_str(), "rb");
  if (!file) return -1;
  Kit::p_fseek(file, 0, SEEK_END);
  const long size = Kit::p_ftell(file);
  Kit::p_fseek(file, 0, SEEK_SET);
  std::vector<char> bytes(static_cast<std::size_t>(size > 0 ? size : 0));
  const std::size_t got = Kit::p_fread(bytes.data(), 1, bytes.size(), file);
  Kit::p_fclose(file);
  if (got != bytes.size()) return -1;
  static pugi::xml_document document;
  if (!document.load_buffer_inplace(bytes.data(), bytes.size())) return -1;
  const long elements = CountElements(document);
  // The nodes point into bytes, which go now.
  document.reset();
  return elements;
}

// Times both sides on path and prints the ratio of pugixml's time to ours
// (above 1: ours is faster).
void Compare(benchmark::State& state, const std::string& path, std::size_t elements,
             const char* figure, int rounds) {
  pugi::set_memory_management_functions(WarmPool::Allocate, WarmPool::Deallocate);
  const long want = static_cast<long>(elements);
  double kit = 1e30, pugi = 1e30;
  long kitFaults = 0, pugiFaults = 0;
  bool right = true;
  int done = 0;
  for (auto _ : state) {
    for (int round = 0; round < rounds && right; ++round, ++done) {
      long a = 0, b = 0;
      const auto timeKit = [&] {
        const long faults = PageFaults();
        kit = std::min(kit, KitBench::SecondsOf([&] { a = ParseKit(path); }));
        kitFaults += PageFaults() - faults;
      };
      const auto timePugi = [&] {
        const long faults = PageFaults();
        pugi = std::min(pugi, KitBench::SecondsOf([&] { b = ParsePugixml(path); }));
        pugiFaults += PageFaults() - faults;
      };
      if (round % 2 == 0) {
        timeKit();
        timePugi();
      } else {
        timePugi();
        timeKit();
      }
      right = a == want && b == want;
    }
  }
  if (!right) {
    KitBench::PrintUnchecked(figure, "an element count was wrong or the parser failed");
    state.SkipWithError("wrong element count");
    return;
  }
  state.counters["kit_us"] = kit * 1e6;
  state.counters["pugixml_us"] = pugi * 1e6;
  state.counters["kit_faults"] = static_cast<double>(kitFaults) / done;
  state.counters["pugixml_faults"] = static_cast<double>(pugiFaults) / done;
  KitBench::PrintFigure(figure, pugi / kit, "ratio");
}

void XmlParse1KB(benchmark::State& state) {
  std::size_t elements = 0;
  const std::string& path = KitBench::SceneXmlFile(1u << 10, elements);
  Compare(state, path, elements, "xml_parse_vs_pugixml_1kb", 4000);
}
BENCHMARK(XmlParse1KB)->Iterations(1);

void XmlParse64KB(benchmark::State& state) {
  std::size_t elements = 0;
  const std::string& path = KitBench::SceneXmlFile(64u << 10, elements);
  Compare(state, path, elements, "xml_parse_vs_pugixml_64kb", 600);
}
BENCHMARK(XmlParse64KB)->Iterations(1);

void XmlParseFromPak(benchmark::State& state) {
  std::size_t elements = 0;
  const std::string& archive = KitBench::SceneArchivePath(elements);
  if (!Kit::GetPakInterface().AddPakFile(archive, "")) {
    state.SkipWithError("archive not mounted");
    return;
  }
  Compare(state, KitBench::kPakSceneName, elements, "xml_parse_vs_pugixml_pak_64kb", 600);
}
BENCHMARK(XmlParseFromPak)->Iterations(1);

void XmlParse5MB(benchmark::State& state) {
  std::size_t elements = 0;
  const std::string& path = KitBench::SceneXmlFile(5u << 20, elements);
  Compare(state, path, elements, "xml_parse_vs_pugixml_5mb", 20);
}
BENCHMARK(XmlParse5MB)->Iterations(1);

}  // namespace
