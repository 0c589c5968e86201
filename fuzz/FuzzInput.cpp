/*
 * Gives the process one temporary folder, removed at normal exit, and writes inputs into it.
 * Failing to make the folder, or to open or fill a file, aborts the run.
 */
#include "FuzzInput.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace KitFuzz {

namespace {

void RemoveInputFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(InputFolder(), ignored);
}

}  // namespace

const std::string& InputFolder() {
  // Never destroyed, so the removal at exit still has its name.
  static const std::string* const folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kit-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    auto* made = new std::string(pattern);
    std::atexit(RemoveInputFolder);
    return made;
  }();
  return *folder;
}

std::string WriteInput(const std::uint8_t* data, std::size_t size, const std::string& name) {
  const std::string path = InputFolder() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  // An empty input still leaves an empty file, since opening has already cut off what an earlier
  // input of that name held.
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

}  // namespace KitFuzz
