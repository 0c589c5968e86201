/*
 * Checks the conversion between wide text in memory and UTF-8 bytes with CR LF line ends. One test
 * goes out and back, one shows that decoding turns just the CR LF pair into a line feed, and the
 * last feeds both directions input that is not valid Unicode and expects an empty optional.
 */
#include "profile/ProfileFileText.h"

#include <gtest/gtest.h>

namespace Kit {
namespace {

TEST(ProfileFileTextTest, LineFeedsBecomeCrLfAndComeBack) {
  const std::wstring text = L"<a>\n\t<b>Zo\x00EB \x263A \x1F409</b>\n</a>\n";
  const std::optional<std::string> bytes = EncodeProfileFileText(text);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, "<a>\r\n\t<b>Zo\xC3\xAB \xE2\x98\xBA \xF0\x9F\x90\x89</b>\r\n</a>\r\n");
  EXPECT_EQ(DecodeProfileFileText(*bytes), text);
}

TEST(ProfileFileTextTest, LoneCarriageReturnsAndLineFeedsAreKept) {
  EXPECT_EQ(DecodeProfileFileText("a\rb\nc\r"), std::wstring(L"a\rb\nc\r"));
}

TEST(ProfileFileTextTest, RejectsWhatIsNotUnicode) {
  // Overlong forms, an encoded surrogate, cut sequences, a stray continuation byte and a value
  // past U+10FFFF.
  for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\x80", "\xF5\x80\x80\x80",
                          "\xE0\x80\x80", "\xC3\x28"}) {
    EXPECT_FALSE(DecodeProfileFileText(bad)) << testing::PrintToString(std::string(bad));
  }
  EXPECT_FALSE(EncodeProfileFileText(std::wstring(1, static_cast<wchar_t>(0xD800))));
  EXPECT_FALSE(EncodeProfileFileText(std::wstring(1, static_cast<wchar_t>(0x110000))));
  EXPECT_FALSE(EncodeProfileFileText(std::wstring(1, static_cast<wchar_t>(-61))));
}

}  // namespace
}  // namespace Kit
