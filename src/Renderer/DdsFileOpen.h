#pragma once

#include <string>

#include "app/core/PakFile.h"

namespace Kit {

class ImageTexture;

// Opens a DDS file (the path ends in ".dds") through the file layer and
// positions it at the pixel data after the 128-byte header. The texture
// takes the given size (not the file's) and the DXT5 format; dataSize is
// the payload's byte count. Empty, with the texture unchanged, when the file
// does not open or its payload is shorter than width x height bytes (the
// DXT5 blocks of that size). The caller reads the payload.
PakFile OpenDdsFile(ImageTexture& texture, const std::string& path, int width, int height,
                    int& dataSize);

}  // namespace Kit
