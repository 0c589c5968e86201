#pragma once

#include <cstdint>
#include <string>

namespace Kit {

// Writes an uncompressed 24-bit BMP of the low three bytes of each pixel
// (blue, green, red for 0xAARRGGBB), rows padded to 4 bytes. Rows are taken
// at pitch-byte steps from the first buffer row on, or with bottomFirst from
// the last one, so a top-down buffer needs bottomFirst to show upright. The
// file is replaced atomically; false when it can't be written.
bool SaveBitmapFile(const uint32_t* pixels, int width, int height, int pitchBytes,
                    const std::string& path, bool bottomFirst);

}  // namespace Kit
