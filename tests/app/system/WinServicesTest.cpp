#include "app/system/WinServices.h"

#include "platform/system/Desktop.h"

#include <gtest/gtest.h>

namespace {

// The desktop's clipboard through the platform services: UTF-8 both ways,
// and bytes that are no UTF-8 read as replacement characters, one each,
// never as other letters.
TEST(WinServicesTest, TheClipboardHoldsUtf8AndMalformedBytesReadAsReplacements) {
  Kit::WinServices services;
  ASSERT_TRUE(services.SetClipboardText("Z\xC3\xB3\xC5\x82 \xE2\x82\xAC"));
  EXPECT_EQ(Kit::GetClipboardUtf8(), "Z\xC3\xB3\xC5\x82 \xE2\x82\xAC");
  EXPECT_EQ(services.GetClipboardText(), L"Z\u00F3\u0142 \u20AC");

  // A stray continuation byte, an overlong slash and a cut sequence.
  ASSERT_TRUE(
      services.SetClipboardText("a\x80"
                                "b\xC0\xAF"
                                "c\xC5"));
  EXPECT_EQ(services.GetClipboardText(), L"a\uFFFDb\uFFFD\uFFFDc\uFFFD");
}

}  // namespace
