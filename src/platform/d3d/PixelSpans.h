#pragma once
// Plain writes of pixel runs at memory speed: fills (clears, flat colours)
// and copies (opaque spans), with the widest stores the processor has.

#include <cstdint>

namespace Kit {

// dst[0..n) = value.
void FillPixels(uint32_t* dst, int n, uint32_t value);
// dst[i] = src[i] | set for i in 0..n; set is the opaque alpha of a target
// that has none, or 0.
void CopyPixels(uint32_t* dst, const uint32_t* src, int n, uint32_t set);

}  // namespace Kit
