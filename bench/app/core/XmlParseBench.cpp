#include "BenchFixtures.h"

#include "app/core/XMLParser.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>

namespace {

void BM_XmlParseKit(benchmark::State& state) {
  const std::string& path = KitBench::SceneXmlPath();
  std::size_t elements = 0;
  for (auto _ : state) {
    Kit::XMLParser parser;
    parser.OpenFile(path, Kit::UTFReader::Ansi, true);
    Kit::XMLElement element;
    while (parser.NextElement(element)) ++elements;
    benchmark::DoNotOptimize(elements);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_XmlParseKit)->Unit(benchmark::kMillisecond);

void BM_XmlParsePugixml(benchmark::State& state) {
  const std::string& path = KitBench::SceneXmlPath();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(path.c_str()));
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_XmlParsePugixml)->Unit(benchmark::kMillisecond);

}  // namespace
