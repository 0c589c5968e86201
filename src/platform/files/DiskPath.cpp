#include "platform/files/DiskPath.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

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

// Nesting depth of the listing scopes, and the round of the outermost one:
// a listing made in the current round is trusted while a scope lives.
std::atomic<int> gScopeDepth{0};
std::atomic<unsigned> gScopeRound{0};

// Folder listings keyed by folder path. A listing is used while the folder's
// modification time is unchanged, so files created later are still found;
// inside a listing scope one made in the scope's round is used as it is.
class FolderCache {
 public:
  enum class Found { No, Exactly, ByCase };

  // Looks name up in folder; real is the name on disk when found.
  Found Lookup(const std::string& folder, const std::string& name, std::string& real) {
    const std::string statPath = folder.empty() ? "." : folder;
    const bool trusting = gScopeDepth.load() > 0;
    const unsigned round = gScopeRound.load();
    const std::lock_guard<std::mutex> guard(mMutex);
    Listing* listing = nullptr;
    if (trusting) {
      const auto it = mListings.find(statPath);
      if (it != mListings.end() && it->second.valid && it->second.round == round)
        listing = &it->second;
    }
    if (!listing) {
      struct stat st;
      if (::stat(statPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Found::No;
      listing = &mListings[statPath];
      if (!listing->valid || listing->sec != st.st_mtim.tv_sec ||
          listing->nsec != st.st_mtim.tv_nsec) {
        Scan(statPath, *listing);
        listing->sec = st.st_mtim.tv_sec;
        listing->nsec = st.st_mtim.tv_nsec;
      }
      listing->round = round;
    }
    if (listing->exact.count(name)) {
      real = name;
      return Found::Exactly;
    }
    const auto it = listing->names.find(LowerAscii(name));
    if (it == listing->names.end()) return Found::No;
    real = it->second;
    return Found::ByCase;
  }

  std::string Match(const std::string& folder, const std::string& name) {
    std::string real;
    return Lookup(folder, name, real) == Found::No ? std::string() : real;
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
    unsigned round = 0;
    std::unordered_set<std::string> exact;
    // Lower-cased name to the first real name in sorted order, so that a
    // folder holding both "A" and "a" answers the same way every time.
    std::map<std::string, std::string> names;
  };

  static void Scan(const std::string& folder, Listing& listing) {
    listing.names.clear();
    listing.exact.clear();
    listing.valid = true;
    std::error_code ec;
    std::map<std::string, std::string> sorted;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      const std::string real = entry.path().filename().string();
      sorted.emplace(real, LowerAscii(real));
    }
    for (const auto& [real, lower] : sorted) {
      listing.names.emplace(lower, real);
      listing.exact.insert(real);
    }
  }

  std::mutex mMutex;
  std::unordered_map<std::string, Listing> mListings;
};

FolderCache& Cache() {
  static FolderCache cache;
  return cache;
}

// Walks path component by component; answers whether every component was
// found. Outside a listing scope a path that exists as written costs one
// stat; inside one, the walk works from the listings alone.
bool Resolve(const std::string& path, std::string& result) {
  std::string slashed = path;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  const bool trusting = gScopeDepth.load() > 0;
  result.clear();
  if (slashed.empty()) return false;
  if (!trusting && Exists(slashed)) {
    result = slashed;
    return true;
  }
  size_t pos = 0;
  if (slashed[0] == '/') {
    result.assign(1, '/');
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
      if (!matching || part == "." || part == "..") {
        result = candidate;
      } else if (trusting) {
        std::string real;
        if (Cache().Lookup(folder, part, real) == FolderCache::Found::No) {
          matching = false;
          result = candidate;
        } else {
          result += real;
        }
      } else if (!Exists(candidate)) {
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
  return matching;
}

}  // namespace

std::string ResolveDiskPath(const std::string& path) {
  std::string resolved;
  Resolve(path, resolved);
  return resolved;
}

bool LocateDiskPath(const std::string& path, std::string& resolved) {
  return Resolve(path, resolved);
}

bool DiskListingsTrusted() { return gScopeDepth.load() > 0; }

DiskListingScope::DiskListingScope() {
  if (gScopeDepth.fetch_add(1) == 0) gScopeRound.fetch_add(1);
}

DiskListingScope::~DiskListingScope() { gScopeDepth.fetch_sub(1); }

void ClearDiskPathCache() { Cache().Clear(); }

}  // namespace Kit
