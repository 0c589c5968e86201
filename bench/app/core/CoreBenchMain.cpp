/*
 * Runs the registered benchmarks and builds, on first request, the archive they share; a static
 * keeps its path for later calls.
 */
#include "BenchFixtures.h"

#include "support/PakWriter.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace KitBench {

namespace {

KitTest::TempFolder& Folder() {
  static KitTest::TempFolder folder;
  return folder;
}

}  // namespace

const std::string& BigArchivePath() {
  static const std::string path = [] {
    const std::string file = Folder().File("big.pak");
    std::string bytes(50u << 20, '\0');
    // Index 1 gives 0x9E; PakReadBench recomputes this formula, so change both together.
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<char>(i * 2654435761u >> 24);
    // The big entry goes last: PakReadBench counts back from the file's end to find its bytes.
    KitTest::PakWriter().Add("small.txt", "before").Add(kBigEntryName, bytes).WriteTo(file);
    return file;
  }();
  return path;
}

}  // namespace KitBench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows; any left over end the run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The table without colour, so that the figure lines printed among it
  // start clean.
  benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::fflush(stdout);
  return 0;
}
