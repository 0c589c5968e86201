#include "platform/files/DiskPath.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

namespace Kit {

namespace {

std::string LowerAscii(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Folder listings keyed by folder path. A listing is used while the folder's
// modification time is unchanged, so files created later are still found.
class FolderCache {
 public:
  std::string Match(const std::string& folder, const std::string& name) {
    struct stat st;
    const std::string statPath = folder.empty() ? "." : folder;
    if (::stat(statPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    const std::lock_guard<std::mutex> guard(mMutex);
    Listing& listing = mListings[statPath];
    if (!listing.valid || listing.sec != st.st_mtim.tv_sec || listing.nsec != st.st_mtim.tv_nsec) {
      Scan(statPath, listing);
      listing.sec = st.st_mtim.tv_sec;
      listing.nsec = st.st_mtim.tv_nsec;
    }
    const auto it = listing.names.find(LowerAscii(name));
    return it == listing.names.end() ? std::string() : it->second;
  }

  void Clear() {
    const std::lock_guard<std::mutex> guard(mMutex);
    mListings.clear();
  }

 private:
  struct Listing {
    bool valid = false;
    long sec = 0;
    long nsec = 0;
    // Lower-cased name to the first real name in sorted order, so that a
    // folder holding both "A" and "a" answers the same way every time.
    std::map<std::string, std::string> names;
  };

  static void Scan(const std::string& folder, Listing& listing) {
    listing.names.clear();
    listing.valid = true;
    std::error_code ec;
    std::map<std::string, std::string> sorted;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::string real = entry.path().filename().string();
      sorted.emplace(real, LowerAscii(real));
    }
    for (const auto& [real, lower] : sorted) listing.names.emplace(lower, real);
  }

  std::mutex mMutex;
  std::unordered_map<std::string, Listing> mListings;
};

FolderCache& Cache() {
  static FolderCache cache;
  return cache;
}

}  // namespace

std::string ResolveDiskPath(const std::string& path) {
  std::string slashed = path;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  if (slashed.empty() || Exists(slashed)) return slashed;

  std::string result;
  size_t pos = 0;
  if (slashed[0] == '/') {
    result = "/";
    pos = 1;
  }
  bool matching = true;
  while (pos <= slashed.size()) {
    size_t end = slashed.find('/', pos);
    if (end == std::string::npos) end = slashed.size();
    const std::string part = slashed.substr(pos, end - pos);
    const bool last = end == slashed.size();
    if (!part.empty()) {
      std::string folder = result;
      if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      const std::string candidate = result + part;
      if (matching && part != "." && part != ".." && !Exists(candidate)) {
        const std::string real = Cache().Match(folder, part);
        if (real.empty()) {
          matching = false;
          result = candidate;
        } else {
          result += real;
        }
      } else {
        result = candidate;
      }
    }
    if (last) break;
    if (!result.empty() && result.back() != '/') result += '/';
    pos = end + 1;
  }
  if (slashed.back() == '/' && !result.empty() && result.back() != '/') result += '/';
  return result;
}

void ClearDiskPathCache() { Cache().Clear(); }

}  // namespace Kit
