/*
 * Pins down the exact results of small colour, byte, string and float helpers. Many of the
 * expected values sit at edges such as sign extension, truncation, rounding, zero length and
 * nearly equal ratios, where a simpler rewrite would give slightly different results. The helpers
 * are called directly and share no state between tests.
 */
#include "app/core/ByteHelpers.h"
#include "app/core/Color.h"
#include "app/core/FloatHelpers.h"
#include "app/core/StringHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The packed order is alpha, red, green, blue from the high byte down, so 0x80FF4020 has alpha
// 128, red 255, green 64 and blue 32. Alpha is 255 when not given.
TEST(ColorTest, PackedValueAndConstructors) {
  const Kit::Color c(0x80FF4020u);
  EXPECT_EQ(c.mRed, 255);
  EXPECT_EQ(c.mGreen, 64);
  EXPECT_EQ(c.mBlue, 32);
  EXPECT_EQ(c.mAlpha, 128);
  EXPECT_EQ(c.ToInt(), 0x80FF4020u);
  EXPECT_EQ(Kit::Color().mAlpha, 255);
  EXPECT_EQ(Kit::Color(1, 2, 3).mAlpha, 255);
  EXPECT_FALSE(Kit::Color(1, 2, 3) != Kit::Color(1, 2, 3, 255));
  EXPECT_TRUE(Kit::Color(1, 2, 3) != Kit::Color(1, 2, 3, 254));
}

// The division drops the remainder: 127 times 254 is 32258, which over 255 gives 126, not 127.
// White must leave a colour unchanged.
TEST(ColorTest, ProductIsFloorOfChannelProductOver255) {
  const Kit::Color white(255, 255, 255, 255);
  for (int v = 0; v <= 255; ++v) {
    const Kit::Color c(v, 255 - v, v / 2, v);
    EXPECT_FALSE(white * c != c) << v;
    for (int w : {0, 1, 127, 128, 254}) {
      EXPECT_EQ((Kit::Color(v, 0, 0, 0) * Kit::Color(w, 0, 0, 0)).mRed, v * w / 255)
          << v << "*" << w;
    }
  }
}

TEST(ByteHelpersTest, OrdersAndPairs) {
  EXPECT_EQ(Kit::ByteSwap32(0x11223344u), 0x44332211u);
  EXPECT_EQ(Kit::SwapRedBlue(0x80FF4020u), 0x802040FFu);
  // The first argument goes into the low half.
  EXPECT_EQ(Kit::MakeIntPair(1u, 2u), 0x0000000200000001ull);
  EXPECT_EQ(Kit::ToShort(0x12345678u), 0x5678u);
  EXPECT_EQ(Kit::IdentityInt(42u), 42u);
}

TEST(StringHelpersTest, ConversionsAreByteForCharacter) {
  const std::string bytes("a\xE9\xFF", 3);
  const std::wstring wide = Kit::StringToWString(bytes);
  ASSERT_EQ(wide.size(), 3u);
  // Bytes above 0x7F must not be sign-extended when widened. Going back keeps just the low byte,
  // so 0x141 becomes 0x41, the letter "A".
  EXPECT_EQ(wide[1], static_cast<wchar_t>(0xE9));
  EXPECT_EQ(wide[2], static_cast<wchar_t>(0xFF));
  EXPECT_EQ(Kit::WStringToString(wide), bytes);
  EXPECT_EQ(Kit::WStringToString(std::wstring(1, static_cast<wchar_t>(0x141))), "A");
  EXPECT_EQ(Kit::ToUpperCopy("abC1"), "ABC1");
  EXPECT_EQ(Kit::ToLowerCopy("AbC1"), "abc1");
  EXPECT_EQ(Kit::AppendChar(L"ab", L'c'), L"abc");
}

TEST(StringHelpersTest, FormatStringVGrowsPastItsFirstBuffer) {
  EXPECT_EQ(Kit::FormatStringV("%s %d", "x", 5), "x 5");
  const std::string exact(160, 'a');
  EXPECT_EQ(Kit::FormatStringV("%s", exact.c_str()), exact);
  const std::string longer(5000, 'b');
  EXPECT_EQ(Kit::FormatStringV("<%s>", longer.c_str()), "<" + longer + ">");
  const std::string huge(2000000, 'c');
  // Growth has a limit: two million characters are cut to 1310720 rather than returned whole or
  // refused.
  EXPECT_EQ(Kit::FormatStringV("%s", huge.c_str()).size(), 1310720u);
}

TEST(FloatHelpersTest, FastInvSqrtIsClose) {
  for (float x : {0.25f, 1.0f, 2.0f, 100.0f, 12345.0f}) {
    // Multiplying by the true root should give 1, so the tolerance is a relative error of 0.2
    // percent at each size.
    EXPECT_NEAR(Kit::FastInvSqrt(x) * std::sqrt(x), 1.0f, 0.002f) << x;
  }
}

// The step in double rounds as the step in extended precision does: over
// a spread of bit patterns across every sign, exponent and mantissa, and
// the edges (zero, the smallest and largest, infinity), bit for bit.
TEST(FloatHelpersTest, FastInvSqrtMatchesTheExtendedPrecisionStep) {
  const auto extended = [](float x) {
    std::int32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    // The shift is done on the signed value, so a negative pattern brings its sign bit along, and
    // the unsigned subtraction wraps instead of overflowing. The factor 0.4999f below is part of
    // the expected result; 0.5 would change the bits.
    const std::uint32_t wrapped = 0x5F3759DFu - static_cast<std::uint32_t>(bits >> 1);
    float guess = 0.0f;
    std::memcpy(&guess, &wrapped, sizeof guess);
    const long double y = guess;
    return static_cast<float>(y * (1.5L - static_cast<long double>(x) * 0.4999f * y * y));
  };
  std::vector<std::uint32_t> patterns = {0x00000000u, 0x00000001u, 0x007FFFFFu, 0x00800000u,
                                         0x3F800000u, 0x7F7FFFFFu, 0x7F800000u, 0x80000000u};
  // The counter needs 64 bits, because a 32-bit one would wrap and never pass the limit. The odd
  // step varies the low bits as well as the high ones.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) patterns.push_back(bits);
  int differing = 0;
  for (const std::uint32_t bits : patterns) {
    float x = 0.0f;
    std::memcpy(&x, &bits, sizeof x);
    const float want = extended(x);
    const float got = Kit::FastInvSqrt(x);
    // Comparing bytes tells minus zero from zero, which == would not. Two NaN results count as
    // equal whatever their bits.
    if (std::memcmp(&want, &got, sizeof got) == 0 || (std::isnan(want) && std::isnan(got)))
      continue;
    ADD_FAILURE() << "pattern " << bits << ": " << got << " instead of " << want;
    // Ten reports are enough to show a pattern without flooding the output.
    if (++differing == 10) break;
  }
}

TEST(FloatHelpersTest, VectorsAndAngles) {
  const Kit::KitVector2 n = Kit::Normalized(Kit::KitVector2(3.0f, 4.0f));
  EXPECT_FLOAT_EQ(n.x, 0.6f);
  EXPECT_FLOAT_EQ(n.y, 0.8f);
  // A zero vector has no direction and must come back as zero, not as the NaN that dividing by its
  // length would give.
  const Kit::KitVector2 zero = Kit::Normalized(Kit::KitVector2(0.0f, 0.0f));
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.y, 0.0f);
  EXPECT_FLOAT_EQ(Kit::VectorAngle(Kit::KitVector2(0.0f, 2.0f)), static_cast<float>(M_PI / 2));
  EXPECT_NEAR(Kit::VectorAngle(Kit::KitVector2(5.0f, 0.0f), Kit::KitVector2(0.0f, 3.0f)), M_PI / 2,
              0.01);
}

// The first point sets all edges. Starting from zero instead would leave left at 0 rather than 5.
// Top is the smaller y and bottom the larger.
TEST(FloatHelpersTest, BoundingRectStartsAtFirstPoint) {
  Kit::BoundingRect r;
  r.Encapsulate(5.0f, 6.0f);
  EXPECT_FALSE(r.clean);
  EXPECT_EQ(r.left, 5.0f);
  EXPECT_EQ(r.bottom, 6.0f);
  r.Encapsulate(-1.0f, 10.0f);
  r.Encapsulate(2.0f, 3.0f);
  EXPECT_EQ(r.left, -1.0f);
  EXPECT_EQ(r.right, 5.0f);
  EXPECT_EQ(r.top, 3.0f);
  EXPECT_EQ(r.bottom, 10.0f);
}

TEST(FloatHelpersTest, FitRectToAspectTable) {
  struct Case {
    float aspect;
    bool expand;
    double x, y, w, h;
  };
  // For 1.6, expanding widens to 768 times 1.6, or 1228.8, and x moves by half the difference to
  // -102.4; shrinking lowers the height to 1024 over 1.6, or 640, with y at 64. The 1.3334 rows
  // must stay untouched: applying the ratio exactly would give a width near 1024.05, outside the
  // tolerance.
  const Case cases[] = {
      {1.3334f, true, 0, 0, 1024, 768},     {1.3334f, false, 0, 0, 1024, 768},
      {1.6f, true, -102.4, 0, 1228.8, 768}, {1.6f, false, 0, 64, 1024, 640},
      {1.25f, false, 32, 0, 960, 768},      {1.25f, true, 0, -25.6, 1024, 819.2},
  };
  for (const Case& c : cases) {
    Kit::TRect<double> r(0, 0, 1024, 768);
    Kit::FitRectToAspect(r, c.aspect, c.expand);
    EXPECT_NEAR(r.x, c.x, 0.001) << c.aspect << " " << c.expand;
    EXPECT_NEAR(r.y, c.y, 0.001) << c.aspect << " " << c.expand;
    EXPECT_NEAR(r.w, c.w, 0.001) << c.aspect << " " << c.expand;
    EXPECT_NEAR(r.h, c.h, 0.001) << c.aspect << " " << c.expand;
  }
}

}  // namespace
