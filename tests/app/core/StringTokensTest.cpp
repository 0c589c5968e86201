/*
 * Covers trimming and the two ways to cut a text at a delimiter. SplitStringTrimmed works through
 * the whole text and fills a list, while NextStringToken takes one token off the front of the
 * caller's string, so repeated calls walk through it until it is empty.
 */
#include "app/core/StringTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Kit::NextStringToken;
using Kit::SplitStringTrimmed;
using Kit::TrimString;

TEST(StringTokensTest, TrimsTheFourBlanks) {
  EXPECT_EQ(Kit::TrimRight(" a b \t\r\n"), " a b");
  EXPECT_EQ(Kit::TrimLeft("\n\t a b "), "a b ");
  EXPECT_EQ(TrimString(" \t \t"), "");
  EXPECT_EQ(TrimString(""), "");
}

TEST(StringTokensTest, SplitKeepsAnEmptyLastEntry) {
  using List = std::vector<std::string>;
  struct Case {
    std::string text;
    List entries;
    const char* delimiter = ",";
  };
  const Case cases[] = {
      {" pc , mac ,", {"pc", "mac", ""}},
      {"", {}},
      {"   ", {}},
      {"one", {"one"}},
      {"a,,b", {"a", "", "b"}},
      {", a", {"", "a"}},
      {"a , \t", {"a", ""}},
      {"a ,\r\n b", {"a", "b"}},
      // Blanks after a delimiter are skipped before the next is looked for.
      {"a   b", {"a", "b"}, " "},
      {"1 :: 2::3 ::", {"1", "2", "3", ""}, "::"},
      {" a,b ", {"a,b"}, ""},
  };
  for (const Case& c : cases) {
    // The stale entry must vanish, since the list is replaced and not extended. An empty delimiter
    // gives the whole trimmed text as one entry.
    List out{"stale"};
    SplitStringTrimmed(c.delimiter, c.text, out);
    EXPECT_EQ(out, c.entries) << '"' << c.text << "\" by \"" << c.delimiter << '"';
  }
}

TEST(StringTokensTest, NextTokenErasesTheTokenAndItsDelimiter) {
  std::string text = " a :: b :: c ";
  // Trimming also takes the blank in front of the rest, leaving "b :: c"; without it the blanks
  // stay in token and rest alike.
  EXPECT_EQ(NextStringToken("::", true, text), "a");
  EXPECT_EQ(text, "b :: c");
  EXPECT_EQ(NextStringToken("::", false, text), "b ");
  EXPECT_EQ(text, " c");
  EXPECT_EQ(NextStringToken("::", false, text), " c");
  EXPECT_EQ(text, "");
}
