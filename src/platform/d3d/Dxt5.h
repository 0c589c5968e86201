#pragma once
// Decoding of DXT5 blocks (16 bytes for 4x4 texels: interpolated alpha, then
// two 565 colours with a 2-bit index per texel) into 0xAARRGGBB words.

#include <cstdint>

namespace Kit {

// Decodes one block into out, a 4x4 area with the given pitch in words.
void DecodeDxt5Block(const uint8_t* block, uint32_t* out, int pitchWords);

// Decodes a whole width x height surface of blocks (rows of blocks at
// blockPitch bytes) into width x height words.
void DecodeDxt5Surface(const uint8_t* blocks, int blockPitch, int width, int height, uint32_t* out);

}  // namespace Kit
