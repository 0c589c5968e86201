#pragma once

#include <string>

namespace Kit {

// Creates every folder of the path, left to right, ignoring failures (a
// folder that exists does no harm). Folders are made with the user's own
// rights only, and nothing is created directly in the file-system root: a
// path built on a missing application-data base must not litter "/".
void CreateDirectories(const std::wstring& path);

// The user data folder keeps the user's own rights; nothing is granted to
// other users, so this answers false and leaves the folder as it is.
bool GrantEveryoneAccess(const std::wstring& path);

// Stores the user data folder, adding a separator when it has none at the
// end. Written once during start-up, read afterwards.
void SetAppDataFolder(const std::wstring& path);

std::wstring GetAppDataFolder();

}  // namespace Kit
