#pragma once

#include <cstdint>

namespace Kit {

// Byte- and channel-order helpers for image, sound and renderer code.

inline uint32_t ByteSwap32(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

// Exchanges bits 0-7 and 16-23: ARGB becomes ABGR.
inline uint32_t SwapRedBlue(uint32_t v) {
  return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
}

// a in the low half, b in the high half.
inline uint64_t MakeIntPair(uint32_t a, uint32_t b) {
  return static_cast<uint64_t>(a) | (static_cast<uint64_t>(b) << 32);
}

inline uint16_t ToShort(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFFu); }

inline uint32_t IdentityInt(uint32_t v) { return v; }

}  // namespace Kit
