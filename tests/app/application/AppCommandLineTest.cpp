/*
 * Pins how the application cuts command-line text into words and key/value pairs, and how the
 * argument part is separated from the program name. RecordingApp overrides the two handlers, so a
 * test compares exactly what the parsers hand on. There are two separate routes: argument text is
 * split into pairs, while ParseCommandLine passes each argument string on as one switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/application/CommandLineText.h"
#include "app/application/TApplication.h"
#include "platform/system/ProcessInfo.h"

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// Records every word and key/value pair the parsers hand on.
class RecordingApp : public TApplication {
 public:
  void HandleSwitch(const std::string& word) override { mSwitches.push_back(word); }
  void HandleCommandLineParam(const std::string& key, const std::string& value) override {
    mParams.emplace_back(key, value);
  }
  // The flag is not public in the base class, so the test class opens it for reading.
  bool CommandLineParsed() const { return mCommandLineParsed; }

  std::vector<std::string> mSwitches;
  Params mParams;
};

TEST(CommandLineTest, ArgumentTextSplitsIntoKeysAndValues) {
  struct Case {
    const char* text;
    Params params;
  };
  // The first equals sign ends the key and further ones are dropped, so "k==v=w" gives k with the
  // value "vw". A value without a key is thrown away, and the words after it are still read.
  const Case cases[] = {
      {"", {}},
      {"-windowed", {{"-windowed", ""}}},
      {"level=3 stage=2", {{"level", "3"}, {"stage", "2"}}},
      {"a  b ", {{"a", ""}, {"b", ""}}},
      {"name=\"two words\" x=1", {{"name", "two words"}, {"x", "1"}}},
      {"\"a b\"c", {{"a b", ""}, {"c", ""}}},
      {"k==v=w", {{"k", "vw"}}},
      {"=v", {}},
      {"=v k", {{"k", ""}}},
      {"\"\"", {}},
      // An unclosed quote keeps blanks to the end; the last character still
      // ends the word.
      {"\"open ended", {{"open ended", ""}}},
      // A closing quote ends a word even in the middle of the text.
      {"a=\"x\"\"y z", {{"a", "x"}, {"y z", ""}}},
  };
  for (const Case& c : cases) {
    RecordingApp app;
    app.ParseArgumentText(c.text);
    EXPECT_EQ(app.mParams, c.params) << c.text;
  }
}

TEST(CommandLineTest, CutsceneAndHiddenObjectTextStaysWhole) {
  // The marker counts wherever it stands in the text, even inside a word, and nothing is handed on
  // then, not even the x=1 before it.
  const char* claimed[] = {"/cutscene intro", "x=1 /cutscene", "/HO scene=2", "a/HOb"};
  for (const char* text : claimed) {
    RecordingApp app;
    app.ParseArgumentText(text);
    EXPECT_TRUE(app.mParams.empty()) << text;
  }
  RecordingApp app;
  EXPECT_TRUE(app.ClaimCutsceneArgument("-/cutscene-"));
  // Both markers are matched by exact case.
  EXPECT_FALSE(app.ClaimCutsceneArgument("/Cutscene"));
  EXPECT_TRUE(app.ClaimHOArgument("/HO"));
  EXPECT_FALSE(app.ClaimHOArgument("/ho"));
}

TEST(CommandLineTest, ArgumentTextOfTheProcessCommandLine) {
  struct Case {
    const char* line;
    bool found;
    const char* text;
  };
  // The arguments begin after the first blank that follows the program name, or its closing quote.
  // Just that one blank is dropped, so "game  two" leaves " two", and the x stuck to the closing
  // quote is skipped. Without a closing quote nothing is found.
  const Case cases[] = {
      {"\"/opt/game dir/game\" -gl level=2", true, "-gl level=2"},
      {"game -gl", true, "-gl"},
      {"game", false, ""},
      {"\"/opt/game\"", false, ""},
      {"\"/opt/game\"x y", true, "y"},
      {"\"/opt/unclosed -gl", false, ""},
      {"game  two", true, " two"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(Kit::ArgumentTextOfCommandLine(c.line, text), c.found) << c.line;
    EXPECT_EQ(text, c.text) << c.line;
  }
}

TEST(CommandLineTest, ProcessCommandLineStartsWithTheQuotedProgram) {
  const std::string line = Kit::GetProcessCommandLine();
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line[0], '"');
  // Searching from index 1 skips the opening quote, so this finds the closing one.
  EXPECT_NE(line.find('"', 1), std::string::npos);

  RecordingApp app;
  EXPECT_FALSE(app.CommandLineParsed());
  app.ParseProcessCommandLine();
  EXPECT_TRUE(app.CommandLineParsed());
}

TEST(CommandLineTest, EveryArgumentStringIsASwitchAndTheRunGoesOn) {
  std::string first = "-gl -windowed";
  std::string second = "level=3";
  // The parser wants writable char pointers. They point into the two strings, which therefore have
  // to outlive the call.
  char* argv[] = {first.data(), second.data()};
  RecordingApp app;
  EXPECT_TRUE(app.ParseCommandLine(2, argv));
  // The first entry is recorded like the second, so the parser does not skip a program name; the
  // blank inside it does not split it either.
  EXPECT_EQ(app.mSwitches, (std::vector<std::string>{"-gl -windowed", "level=3"}));
  EXPECT_TRUE(app.mParams.empty());
  RecordingApp none;
  // With a count of zero the null array is never read.
  EXPECT_TRUE(none.ParseCommandLine(0, nullptr));
  EXPECT_TRUE(none.mSwitches.empty());
}

}  // namespace
