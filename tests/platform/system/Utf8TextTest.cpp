/*
 * Checks the conversion between UTF-8 and wide strings in both directions, with valid text,
 * malformed bytes and values that are no characters. Whatever can't be converted becomes U+FFFD
 * and the rest of the text is kept.
 */
#include "platform/system/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::wstring text;
};

TEST(Utf8TextTest, WellFormedTextDecodesAndEveryMalformedByteBecomesOneReplacement) {
  // The literal "\xC5" "b" is split because b is a hex digit and would otherwise join the escape.
  const DecodeCase cases[] = {
      {"ASCII", "abc", L"abc"},
      {"two, three and four bytes", "Z\xC3\xB3\xC5\x82\xE2\x82\xAC\xF0\x9F\x8E\xA9",
       L"Z\u00F3\u0142\u20AC\U0001F3A9"},
      {"a stray continuation byte", "a\x80z", L"a\uFFFDz"},
      {"an overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
      {"an overlong three-byte form", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a sequence cut short by the end", "ok\xE2\x82", L"ok\uFFFD\uFFFD"},
      {"a sequence cut short by ASCII",
       "\xC5"
       "b",
       L"\uFFFD"
       L"b"},
      {"bytes that start nothing", "\xFE\xFF", L"\uFFFD\uFFFD"},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Kit::Utf8ToWide(c.bytes), c.text) << c.what;
}

TEST(Utf8TextTest, EncodingRoundTripsScalarValuesAndReplacesTheRest) {
  EXPECT_EQ(Kit::WideToUtf8(L"Z\u00F3\u0142"), "Z\xC3\xB3\xC5\x82");
  // These sit on the edges of the encoded lengths: U+07FF is the last two-byte value, U+0800 the
  // first of three bytes, U+10000 the first of four.
  const std::wstring all = L"a\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
  EXPECT_EQ(Kit::Utf8ToWide(Kit::WideToUtf8(all)), all);
  // This needs a 32-bit wchar_t, as 0x110000 does not fit in 16 bits. EF BF BD is U+FFFD in UTF-8.
  const std::wstring bad{static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)};
  EXPECT_EQ(Kit::WideToUtf8(bad), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
