// Reading a 50 MB archive entry through the file layer against a plain
// fread of the same bytes of the archive file, timed in turns and in
// alternating order, the best of the rounds each; every read must bring
// the whole entry, and the entry must come back unscrambled.

#include "BenchFigures.h"
#include "BenchFixtures.h"
#include "app/core/PakInterface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

void PakReadVsFread(benchmark::State& state) {
  Kit::PakInterface pak;
  const std::string& path = KitBench::BigArchivePath();
  if (!pak.AddPakFile(path, "")) {
    state.SkipWithError("archive not mounted");
    return;
  }
  std::vector<char> buffer(50u << 20);
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (probe == nullptr) {
    state.SkipWithError("archive missing");
    return;
  }
  std::fseek(probe, 0, SEEK_END);
  const long dataStart = std::ftell(probe) - static_cast<long>(buffer.size());
  std::fclose(probe);
  double entry = 1e30, plain = 1e30;
  bool whole = true;
  for (auto _ : state) {
    for (int round = 0; round < 30 && whole; ++round) {
      std::size_t a = 0, b = 0;
      const auto readEntry = [&] {
        entry = std::min(entry, KitBench::SecondsOf([&] {
                           Kit::PakFileHandle* handle = pak.Open(KitBench::kBigEntryName, "rb");
                           a = handle ? pak.Read(buffer.data(), 1, buffer.size(), handle) : 0;
                           pak.Close(handle);
                         }));
        // The fixture's bytes are (i * 2654435761) >> 24 of their index.
        for (std::size_t i = 0; i < buffer.size(); i += 4099)
          if (buffer[i] != static_cast<char>(i * 2654435761u >> 24)) a = 0;
      };
      const auto readPlain = [&] {
        plain = std::min(plain, KitBench::SecondsOf([&] {
                           std::FILE* file = std::fopen(path.c_str(), "rb");
                           std::fseek(file, dataStart, SEEK_SET);
                           b = std::fread(buffer.data(), 1, buffer.size(), file);
                           std::fclose(file);
                         }));
      };
      if (round % 2 == 0) {
        readEntry();
        readPlain();
      } else {
        readPlain();
        readEntry();
      }
      whole = a == buffer.size() && b == buffer.size();
    }
  }
  if (!whole) {
    KitBench::PrintUnchecked("pak_read_vs_fread", "a read came back short or wrong");
    state.SkipWithError("short read");
    return;
  }
  KitBench::PrintFigure("pak_read_entry_mb_per_s", buffer.size() / entry / 1e6, "MB/s");
  KitBench::PrintFigure("pak_plain_fread_mb_per_s", buffer.size() / plain / 1e6, "MB/s");
  // The time an archive read takes over a plain read of the same bytes.
  KitBench::PrintFigure("pak_read_vs_fread", entry / plain, "ratio");
}
BENCHMARK(PakReadVsFread)->Iterations(1);

}  // namespace
