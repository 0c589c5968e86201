#pragma once

#include <string>

namespace Kit {

// Data files name paths with '\' and in any letter case. Turns such a name
// into the path of the file on disk: both separators become '/', and where
// a component does not exist as written, it is matched against its folder
// without regard to ASCII letter case. Components that match nothing are
// kept as given, so the result can name a file that is still to be created.
std::string ResolveDiskPath(const std::string& path);

// Resolves path as ResolveDiskPath does and answers whether a file or
// folder of that name exists.
bool LocateDiskPath(const std::string& path, std::string& resolved);

// Forgets every cached folder listing: the file layer does so whenever it
// creates, renames or removes something, and tests that rename folders
// behind its back call it.
void ClearDiskPathCache();

// Whether a listing scope lives now, so that look-ups are answered from
// the listings without asking the disk.
bool DiskListingsTrusted();

// While one of these lives (on any thread), a folder listed once is taken
// as it stands, without asking the disk again: looking up a name, found or
// not, costs no system call. Loading a group of resources holds one, since
// its many look-ups of names that may not exist would otherwise each cost
// several calls. Changes this program makes through its own file layer are
// still seen.
class DiskListingScope {
 public:
  DiskListingScope();
  ~DiskListingScope();
  DiskListingScope(const DiskListingScope&) = delete;
  DiskListingScope& operator=(const DiskListingScope&) = delete;
};

}  // namespace Kit
