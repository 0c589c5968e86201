#pragma once

#include <string>

namespace Kit {

// Both reach the profile manager through the service registry and answer
// false when there is none.

// Loads the stored profile of that name and makes it the current player
// profile; on failure the current profile stays as it was.
bool LoadAndSelectPlayerProfile(const std::wstring& name);

// Stores a new profile of that name in the lowest free slot, then loads and
// selects it as above.
bool CreateAndSelectPlayerProfile(const std::wstring& name);

}  // namespace Kit
