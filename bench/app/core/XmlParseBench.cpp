// The XML parser against pugixml on the game's own sizes (a 1 KB and a
// 64 KB scene, and the 64 KB scene read from a pak archive) and on a 5 MB
// file. Both sides read the file and find every element; each run's element
// count and the parser's failure flag are checked, and the two sides are
// timed in turns, in alternating order, the best of many rounds each.

#include "BenchFigures.h"
#include "BenchFixtures.h"
#include "app/core/PakInterface.h"
#include "app/core/XMLParser.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

namespace {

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
  pugi::xml_document document;
  if (!document.load_buffer_inplace(bytes.data(), bytes.size())) return -1;
  return CountElements(document);
}

// Times both sides on path and prints the ratio of pugixml's time to ours
// (above 1: ours is faster).
void Compare(benchmark::State& state, const std::string& path, std::size_t elements,
             const char* figure, int rounds) {
  const long want = static_cast<long>(elements);
  double kit = 1e30, pugi = 1e30;
  bool right = true;
  for (auto _ : state) {
    for (int round = 0; round < rounds && right; ++round) {
      long a = 0, b = 0;
      const auto timeKit = [&] {
        kit = std::min(kit, KitBench::SecondsOf([&] { a = ParseKit(path); }));
      };
      const auto timePugi = [&] {
        pugi = std::min(pugi, KitBench::SecondsOf([&] { b = ParsePugixml(path); }));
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
