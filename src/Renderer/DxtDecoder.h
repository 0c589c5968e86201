#pragma once

#include "app/core/TRect.h"

#include <cstdint>

namespace Kit {

// The rectangle grown outwards to whole 4x4 blocks.
TRect<int> AlignToBlocks(int x, int y, int width, int height);

// Bytes per 4x4 block of a compressed format (TextureFormat), 0 for others.
int DxtBlockSize(int format);

// Decodes one block of the format into 4 rows of 4 pixels (0xAARRGGBB),
// rows destPitch bytes apart.
void DecodeBlock(const std::uint8_t* block, int format, std::uint32_t* dest, int destPitch);

// Decodes width x height pixels of blocks, block rows sourcePitch bytes
// apart, into tightly packed rows. False, writing nothing, for a size that is
// not whole blocks or a format that is not DXT1, DXT3 or DXT5.
bool DecodeBlocks(int format, const std::uint8_t* source, int width, int height, int sourcePitch,
                  std::uint32_t* dest);

// Copies (format 0) or decodes the requested rectangle into tightly packed
// rows. For compressed formats source points at the first block of
// blockRect, the requested rectangle aligned to blocks.
bool DecodeRegion(const std::uint8_t* source, int format, int sourcePitch,
                  const TRect<int>& requested, const TRect<int>& blockRect, std::uint32_t* dest);

}  // namespace Kit
