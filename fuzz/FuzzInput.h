#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace KitFuzz {

// The harnesses hand each input to the game's own entry points, which read
// files through the file layer: the input is written to a file of the given
// name in a folder of this process's own, and the path is answered.
std::string WriteInput(const std::uint8_t* data, std::size_t size, const std::string& name);

// The process's folder for such files, made on first use.
const std::string& InputFolder();

}  // namespace KitFuzz
