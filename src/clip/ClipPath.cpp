/*
 * Cuts a dotted path into C strings by overwriting its dots with terminators in one static copy;
 * the parts point into that copy, so callers free nothing.
 */
#include "clip/ClipPath.h"

namespace Kit {

namespace {

std::string gPathCopy;
const char* gPathParts[kMaxClipPathParts];

}  // namespace

int SplitClipPath(const std::string& path, const char* const*& parts) {
  gPathCopy = path;
  parts = gPathParts;
  int count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= gPathCopy.size(); ++i) {
    const bool atEnd = i == gPathCopy.size();
    if (!atEnd && gPathCopy[i] != '.') continue;
    // An empty path ends here too, with 0 parts.
    if (atEnd && start == i) break;
    if (count == kMaxClipPathParts) return -1;
    gPathCopy[i] = '\0';
    gPathParts[count++] = gPathCopy.c_str() + start;
    start = i + 1;
  }
  return count;
}

}  // namespace Kit
