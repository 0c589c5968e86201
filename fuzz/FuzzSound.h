#pragma once

#include <string>

namespace KitFuzz {

// Loads the sound named (without its extension) into one id of a sound
// manager on a bare mixer, as a resource group load does.
void LoadSoundFile(const std::string& name);

}  // namespace KitFuzz
