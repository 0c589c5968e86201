/*
 * Feeds text to the number, bool, format, escape, split and path conversions and compares both the
 * value and the success flag. The parsing functions take a fallback, which the tables choose so
 * that it can be told apart from a parsed result and from the variable's starting value. Other
 * functions edit their argument in place or append to it, so those tests work on copies or on a
 * prefilled list.
 */
#include "app/core/StringConversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <thread>

namespace {

TEST(StringConversionTest, StringToInt) {
  // Text without a number is not a failure: "abc" gives 0 and true. The fallback 7 appears only
  // when the number does not fit an int. A capital "0X" is no hex prefix, so reading stops after
  // the 0, and 0xffffffff wraps to -1.
  const struct {
    const char* text;
    int value;
    bool ok;
  } cases[] = {
      {"0x1F", 31, true},       {"0X1F", 0, true},         {"12abc", 12, true},
      {"abc", 0, true},         {"  -42", -42, true},      {"0x", 0, true},
      {"0xffffffff", -1, true}, {"99999999999", 7, false}, {"-2147483648", -2147483648, true},
      {"2147483648", 7, false},
  };
  for (const auto& c : cases) {
    int value = 123;
    EXPECT_EQ(Kit::StringToInt(c.text, value, 7), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  int value = 5;
  // Without its "0x" prefix the text is refused and the output keeps its old 5.
  EXPECT_FALSE(Kit::ParseHex("1F", value));
  EXPECT_EQ(value, 5);
}

TEST(StringConversionTest, StringToBool) {
  const struct {
    const char* text;
    bool value;
    bool ok;
  } cases[] = {{"TRUE", true, true}, {"1", true, true},    {"False", false, true},
               {"0", false, true},   {"yes", true, false}, {"01", true, false}};
  for (const auto& c : cases) {
    bool value = false;
    EXPECT_EQ(Kit::StringToBool(c.text, value, true), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(StringConversionTest, StringToFloatIgnoresTheUserLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string it returned.
  const std::string saved = previous ? previous : "C";
  // A locale with a decimal comma, where one is installed.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  const struct {
    const char* text;
    float value;
    bool ok;
  } cases[] = {{"1.5", 1.5f, true},
               {"  -2.25e1", -22.5f, true},
               {"+3", 3.0f, true},
               {"x", 0.0f, true},
               {"1e999", 9.0f, false},
               {"1e-999", 9.0f, false},
               // Beyond a float, though inside a double; and texts that
               // name no finite number.
               {"1e39", 9.0f, false},
               {"-1e39", 9.0f, false},
               {"3.4e38", 3.4e38f, true},
               {"nan", 9.0f, false},
               {"-inf", 9.0f, false},
               {"infinity", 9.0f, false}};
  // Where the locale is not installed, setlocale changes nothing and the rows run under the
  // current one. The largest float is about 3.4e38, so 1e39 is refused while 3.4e38 passes.
  for (const auto& c : cases) {
    float value = -1.0f;
    EXPECT_EQ(Kit::StringToFloat(c.text, value, 9.0f), c.ok) << c.text;
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(StringConversionTest, FormatStringCutsLongOutputSafely) {
  EXPECT_EQ(Kit::FormatString("Level_%02d", 3), "Level_03");
  const std::string big(5000, 'x');
  const std::string out = Kit::FormatString("%s", big.c_str());
  // At most 2047 characters come back; the remaining 2953 are dropped.
  EXPECT_EQ(out, big.substr(0, 2047));
}

TEST(StringConversionTest, FormatStringResultsStayApartAcrossThreads) {
  std::string a, b;
  // Each thread writes its own string, and both are read only after the joins. A buffer shared
  // between the calls could let one thread's text turn up in the other's result.
  std::thread t1([&] {
    for (int i = 0; i < 2000; ++i) a = Kit::FormatString("a%d", i);
  });
  std::thread t2([&] {
    for (int i = 0; i < 2000; ++i) b = Kit::FormatString("b%d", i);
  });
  t1.join();
  t2.join();
  EXPECT_EQ(a, "a1999");
  EXPECT_EQ(b, "b1999");
}

TEST(StringConversionTest, UnescapeWString) {
  // A run of blanks shrinks to one, but to two after a digit: "4    x" keeps two of its four. An
  // escaped backslash is used up as a pair, so the "n" after it stays a letter.
  const struct {
    std::wstring in;
    std::wstring out;
  } cases[] = {
      {L"a\\\\b", L"a\\b"}, {L"a\\nb\\Nc", L"a\nb\nc"}, {L"a  b", L"a b"},  {L"3   x", L"3  x"},
      {L"4    x", L"4  x"}, {L"\\t", L"\\t"},           {L"\\\\n", L"\\n"}, {L"", L""}};
  for (auto c : cases) {
    Kit::UnescapeWString(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

TEST(StringConversionTest, SplitString) {
  // The entry already present shows that SplitString appends. Empty pieces between, before and
  // after separators are left out.
  std::vector<std::string> out{"kept"};
  Kit::SplitString("//a/b\\\\c/", out, "/\\");
  EXPECT_EQ(out, (std::vector<std::string>{"kept", "a", "b", "c"}));
  std::vector<std::string> none;
  Kit::SplitString("///", none, "/");
  Kit::SplitString("", none, "/");
  EXPECT_TRUE(none.empty());
}

TEST(StringConversionTest, NormalizePath) {
  // A ".." removes the part before it and the rest is joined with backslashes, but leading ones
  // with nothing to remove stay. A path that ends in ".." comes back unchanged, slashes included.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {{"a/b/..", "a/b/.."},
               {"a/b/../c", "a\\c"},
               {"./x/./y.png", "x\\y.png"},
               {"/lead/./trail/", "lead\\trail"},
               {"../../a/./b", "..\\..\\a\\b"}};
  for (auto c : cases) {
    Kit::NormalizePath(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

}  // namespace
