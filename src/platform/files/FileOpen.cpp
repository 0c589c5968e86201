#include "platform/files/FileOpen.h"

#include "platform/files/DiskPath.h"

#include <cerrno>

namespace Kit {

namespace {

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

}  // namespace

std::string WidePathToNarrow(const std::wstring& path) {
  std::string out;
  out.reserve(path.size());
  for (const wchar_t c : path) {
    const unsigned cp = static_cast<unsigned>(c) & 0x1FFFFF;
    if (cp <= 0xFF) {
      out += static_cast<char>(cp);
    } else {
      AppendUtf8(out, cp);
    }
  }
  return out;
}

std::FILE* NarrowFOpen(const std::string& path, const std::string& mode) {
  if (path.empty() || mode.empty()) return nullptr;
  std::string disk;
  const bool found = LocateDiskPath(path, disk);
  const bool reading = mode[0] == 'r' && mode.find('+') == std::string::npos;
  // A name the listings do not hold is not asked of the disk again.
  if (reading && !found) {
    errno = ENOENT;
    return nullptr;
  }
  std::FILE* file = std::fopen(disk.c_str(), mode.c_str());
  if (file && !reading) ClearDiskPathCache();
  return file;
}

std::FILE* WideFOpen(const std::wstring& path, const std::wstring& mode) {
  return NarrowFOpen(WidePathToNarrow(path), WidePathToNarrow(mode));
}

}  // namespace Kit
