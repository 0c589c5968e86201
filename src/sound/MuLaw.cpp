#include "sound/MuLaw.h"

namespace Kit {

std::int16_t DecodeMuLaw(std::uint8_t byte) {
  const int sign = byte >= 0x80 ? 1 : -1;
  const int l = byte | 0x80;
  int m = 0;
  if (l > 239)
    m = 2 * (255 - l);
  else if (l > 223)
    m = 4 * (247 - l);
  else if (l > 207)
    m = 8 * (235 - l);
  else if (l > 191)
    m = 16 * (221 - l);
  else if (l > 175)
    m = 32 * (206 - l);
  else if (l > 159)
    m = 12192 - 64 * l;
  else if (l > 143)
    m = 22368 - 128 * l;
  // The loudest segment runs down to 128 itself, so 0x80 and 0x00 are the
  // loudest samples, one step beyond 0x81 and 0x01.
  else
    m = 40672 - 256 * l;
  return static_cast<std::int16_t>(sign * m * 4);
}

}  // namespace Kit
