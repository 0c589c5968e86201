#include "BenchFixtures.h"

#include "app/core/PakInterface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

void BM_PakReadEntry(benchmark::State& state) {
  Kit::PakInterface pak;
  if (!pak.AddPakFile(KitBench::BigArchivePath(), "")) {
    state.SkipWithError("archive not mounted");
    return;
  }
  std::vector<char> buffer(50u << 20);
  for (auto _ : state) {
    Kit::PakFileHandle* handle = pak.Open(KitBench::kBigEntryName, "rb");
    benchmark::DoNotOptimize(pak.Read(buffer.data(), 1, buffer.size(), handle));
    pak.Close(handle);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_PakReadEntry)->Unit(benchmark::kMillisecond);

// The same bytes of the archive file, read with no file layer at all.
void BM_PlainFread(benchmark::State& state) {
  std::vector<char> buffer(50u << 20);
  const std::string& path = KitBench::BigArchivePath();
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) {
    state.SkipWithError("archive missing");
    return;
  }
  std::fseek(probe, 0, SEEK_END);
  const long dataStart = std::ftell(probe) - static_cast<long>(buffer.size());
  std::fclose(probe);
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::fseek(file, dataStart, SEEK_SET);
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}
BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond);

}  // namespace
