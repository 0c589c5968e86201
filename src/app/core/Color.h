#pragma once

#include <cstdint>

namespace Kit {

// A colour as four integer channels of 0 to 255; packed it is 0xAARRGGBB.
class Color {
 public:
  Color();
  explicit Color(uint32_t argb);
  Color(int red, int green, int blue);
  Color(int red, int green, int blue, int alpha);

  // The packed 0xAARRGGBB word of the low eight bits of each channel.
  uint32_t ToInt() const;

  // Channel by channel c1 * c2 / 255, truncated.
  Color operator*(const Color& other) const;
  bool operator!=(const Color& other) const;
  bool operator==(const Color& other) const;

  int32_t mRed;
  int32_t mGreen;
  int32_t mBlue;
  int32_t mAlpha;
};

}  // namespace Kit
