// Pak archives as the game mounts them at start-up, then every entry the
// directory names opened and read through the file layer's calls. The
// input is the archive before scrambling, so mutations reach the structure.
#include "FuzzInput.h"

#include "app/core/PakInterface.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The stored names of the directory, read as the archive lays them out:
// signature and version, then (flags, name length, name, size, file time)
// records up to a flags byte with bit 7 set.
std::vector<std::string> DirectoryNames(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names;
  std::size_t at = 8;
  while (at + 2 <= size && !(data[at] & 0x80) && names.size() < 64) {
    const std::size_t length = data[at + 1];
    if (at + 2 + length > size) break;
    names.emplace_back(reinterpret_cast<const char*>(data + at + 2), length);
    at += 2 + length + 12;
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> scrambled(data, data + size);
  for (std::uint8_t& byte : scrambled) byte ^= Kit::kPakKey;
  const std::string path = KitFuzz::WriteInput(scrambled.data(), scrambled.size(), "input.pak");

  Kit::PakInterface pak;
  if (!pak.AddPakFile(path, "")) return 0;
  for (const std::string& name : DirectoryNames(data, size)) {
    pak.Exists(name);
    Kit::PakFileHandle* const file = pak.Open(name, "rb");
    if (!file) continue;
    char buffer[256];
    while (pak.Read(buffer, 1, sizeof buffer, file) > 0) {
    }
    pak.IsEof(file);
    pak.Seek(file, 0, SEEK_END);
    const long length = pak.Tell(file);
    pak.Seek(file, length / 2, SEEK_SET);
    pak.GetChar(file);
    pak.UngetChar('x', file);
    pak.GetLine(buffer, sizeof buffer, file);
    pak.Seek(file, -1, SEEK_CUR);
    pak.GetChar(file);
    pak.Close(file);
  }
  return 0;
}
