#include "app/core/PakPath.h"

#include "platform/files/Directories.h"

#include <cctype>

namespace Kit {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Compares the start of name with prefix, ignoring letter case and treating
// both separators alike.
bool StartsWithFolder(const std::string& name, size_t from, const std::string& prefix) {
  if (name.size() - from < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char a = name[from + i];
    const char b = prefix[i];
    if (IsSeparator(a) && IsSeparator(b)) continue;
    if (std::toupper(static_cast<unsigned char>(a)) != std::toupper(static_cast<unsigned char>(b)))
      return false;
  }
  return true;
}

}  // namespace

std::string NormalizePakPath(const std::string& name) {
  size_t pos = 0;
  if (name.size() >= 2 && name[0] == '.' && name[1] == '\\') pos = 2;

  // Absolute paths start with '/' here, where the drive letter stood.
  if (pos < name.size() && name[pos] == '/') {
    const std::string folder = GetWorkingFolder() + "/";
    if (folder.size() > 1 && StartsWithFolder(name, pos, folder)) pos += folder.size();
  }

  std::string out;
  out.reserve(name.size() - pos);
  bool afterSeparator = false;
  while (pos < name.size()) {
    const char c = name[pos];
    if (IsSeparator(c)) {
      if (!afterSeparator) out += '\\';
      afterSeparator = true;
      ++pos;
    } else if (c == '.' && afterSeparator && pos + 1 < name.size() && name[pos + 1] == '.') {
      // Back over the separator just written, then to just after the one
      // before it, but never before the second output character.
      size_t back = out.empty() ? 0 : out.size() - 1;
      while (back > 1 && out[back - 1] != '\\') --back;
      out.resize(back);
      pos += 2;
    } else {
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      afterSeparator = false;
      ++pos;
    }
  }
  return out;
}

}  // namespace Kit
