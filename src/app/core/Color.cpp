/*
 * Converts colours between a packed word and four separate integers, and multiplies and compares
 * them. Channels are stored as given, without clamping.
 */
#include "app/core/Color.h"

namespace Kit {

namespace {

int MultiplyChannel(int a, int b) {
  // The float nearest 1/255, applied to both channels in double precision;
  // for 0..255 this is floor(a * b / 255) and white times c gives c.
  const double k = static_cast<double>(0.003921569f);
  // The cast drops the fraction: 128 times 128 gives 64.25, stored as 64.
  return static_cast<int>(a * k * (b * k) * 255.0);
}

}  // namespace

Color::Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) {}

// The top byte is alpha, so 0x00FF0000 is a fully transparent red, not an opaque one.
Color::Color(uint32_t argb)
    : mRed(static_cast<int32_t>((argb >> 16) & 0xFF)),
      mGreen(static_cast<int32_t>((argb >> 8) & 0xFF)),
      mBlue(static_cast<int32_t>(argb & 0xFF)),
      mAlpha(static_cast<int32_t>((argb >> 24) & 0xFF)) {}

Color::Color(int red, int green, int blue) : mRed(red), mGreen(green), mBlue(blue), mAlpha(255) {}

Color::Color(int red, int green, int blue, int alpha)
    : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}

uint32_t Color::ToInt() const {
  // Masking before the shift keeps an out-of-range channel out of its neighbours: 256 packs as 0.
  return (static_cast<uint32_t>(mAlpha & 0xFF) << 24) | (static_cast<uint32_t>(mRed & 0xFF) << 16) |
         (static_cast<uint32_t>(mGreen & 0xFF) << 8) | static_cast<uint32_t>(mBlue & 0xFF);
}

Color Color::operator*(const Color& other) const {
  return Color(MultiplyChannel(mRed, other.mRed), MultiplyChannel(mGreen, other.mGreen),
               MultiplyChannel(mBlue, other.mBlue), MultiplyChannel(mAlpha, other.mAlpha));
}

bool Color::operator!=(const Color& other) const {
  return mRed != other.mRed || mGreen != other.mGreen || mBlue != other.mBlue ||
         mAlpha != other.mAlpha;
}

// Compares the stored integers, so 256 and 0 differ although ToInt packs them alike.
bool Color::operator==(const Color& other) const { return !(*this != other); }

}  // namespace Kit
