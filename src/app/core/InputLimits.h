#pragma once

#include <cstdint>

namespace Kit::InputLimits {

// What a file may ask of memory. Every decoder and reader checks the sizes
// and counts it reads against these before it allocates, so a small damaged
// file can neither take gigabytes nor make the game wait on a huge decode.

// The widest and tallest picture the game takes: the screen is 1024x768,
// and no texture or atlas page is larger than this.
inline constexpr std::int64_t kMaxImageSide = 8192;

// The most bytes one allocation asked for by a file may take: a picture of
// the largest size, a decoded sound, a table.
inline constexpr std::uint64_t kMaxBlockBytes = std::uint64_t{256} << 20;

// The most entries of a list or table read from a file: archive lists,
// animation cels, glyphs, atlas entries.
inline constexpr std::uint64_t kMaxTableEntries = std::uint64_t{1} << 20;

// The deepest nesting of elements a file may build into a tree: clips
// inside clips in a scene file. The game's screens and levels nest a few
// dozen deep; every level costs a frame of the stack while it is read, and
// again while the tree is drawn and updated.
inline constexpr int kMaxNestingDepth = 256;

// A picture of this size may be decoded.
constexpr bool ImageSizeFits(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// A block of this many bytes may be allocated.
constexpr bool BlockFits(std::uint64_t bytes) { return bytes <= kMaxBlockBytes; }

// A table of this many entries, each elementBytes long, may be allocated.
constexpr bool TableFits(std::uint64_t count, std::uint64_t elementBytes) {
  return count <= kMaxTableEntries && (elementBytes == 0 || count <= kMaxBlockBytes / elementBytes);
}

}  // namespace Kit::InputLimits
