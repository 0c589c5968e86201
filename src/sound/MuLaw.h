#pragma once

#include <cstdint>

namespace Kit {

// One 8-bit µ-law byte of a Sun audio file as a 16-bit sample.
std::int16_t DecodeMuLaw(std::uint8_t byte);

}  // namespace Kit
