/*
 * Answers questions about the running process from /proc, the environment and the C library.
 * Failures come back as an empty string or false. The data folder lookup builds on the environment
 * reader, trims trailing slashes and only then judges whether the path is usable.
 */
#include "platform/system/ProcessInfo.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <system_error>

#include <filesystem>
#include <fstream>

namespace Kit {
namespace {

// A usable base is absolute and not "/" itself.
bool IsUsableBase(const std::string& path) { return path.size() > 1 && path[0] == '/'; }

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string GetExecutablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return path.string();
}

std::string GetProcessCommandLine() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  if (!file) return {};
  std::string line;
  std::string word;
  bool first = true;
  // Arguments in cmdline each end in a NUL, so the last one yields no extra empty word. Arguments
  // /opt/kit, -x and "a b" become "/opt/kit" -x "a b".
  while (std::getline(file, word, '\0')) {
    const bool quoted = first || word.empty() || word.find_first_of(" \t") != std::string::npos;
    if (!first) line += ' ';
    line += quoted ? '"' + word + '"' : word;
    first = false;
  }
  return line;
}

std::string GetUserDataBase() {
  std::string value;
  if (ReadEnvironmentVariable("XDG_DATA_HOME", value)) {
    // Trimming comes first so that "//" shrinks to "/" and is refused, falling through to HOME.
    value = WithoutTrailingSlashes(value);
    if (IsUsableBase(value)) return value;
  }
  if (ReadEnvironmentVariable("HOME", value)) {
    value = WithoutTrailingSlashes(value);
    if (IsUsableBase(value)) return value + "/.local/share";
  }
  return {};
}

bool ReadEnvironmentVariable(const std::string& name, std::string& value) {
  const char* text = std::getenv(name.c_str());
  if (!text) {
    value.clear();
    return false;
  }
  // A variable set to nothing still answers true, with an empty value.
  value = text;
  return true;
}

std::uint32_t GetProcessIdValue() { return static_cast<std::uint32_t>(::getpid()); }

std::string QueryUserLocaleName() {
  const char* name = std::setlocale(LC_ALL, "");
  // Copied before the next setlocale call, which may overwrite the returned text.
  std::string result = name ? name : "";
  std::setlocale(LC_ALL, "C");
  return result;
}

bool ChangeWorkingFolder(const std::string& path) { return ::chdir(path.c_str()) == 0; }

}  // namespace Kit
