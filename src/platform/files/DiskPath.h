#pragma once

#include <string>

namespace Kit {

// Data files name paths with '\' and in any letter case. Turns such a name
// into the path of the file on disk: both separators become '/', and where
// a component does not exist as written, it is matched against its folder
// without regard to ASCII letter case. Components that match nothing are
// kept as given, so the result can name a file that is still to be created.
std::string ResolveDiskPath(const std::string& path);

// Forgets every cached folder listing (tests that rename folders use it).
void ClearDiskPathCache();

}  // namespace Kit
