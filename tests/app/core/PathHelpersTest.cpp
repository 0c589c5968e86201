/*
 * Checks the path helpers as functions from text to text: a row holds the input strings and the
 * exact strings expected back, so no file or folder needs to exist. The tables mix slashes and
 * backslashes, because the helpers accept both and the result has to keep the right one. Narrow
 * functions are checked next to their wide counterparts on the same rows, which ties the two
 * families together.
 */
#include "app/core/PathHelpers.h"
#include "app/core/StringHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(PathHelpersTest, ResolvePathTable) {
  struct Case {
    const wchar_t* relative;
    const wchar_t* base;
    const wchar_t* expected;
  };
  // Only leading dot parts are resolved: "../../x" on "a/" uses up "a" with the first "..", keeps
  // the second and gives "../x", while the ".." inside "sub\..\x" stays. The joining separator
  // follows the base, so "./x.png" gets a backslash under "C:\game\data", and "data", which has
  // none, gets a slash.
  const Case cases[] = {
      {L"..\\music\\a.ogg", L"C:\\game\\data", L"C:\\game\\music\\a.ogg"},
      {L"./x.png", L"C:\\game\\data", L"C:\\game\\data\\x.png"},
      {L"\\x", L"C:\\game\\data", L"C:\\x"},
      {L"D:\\y", L"C:\\game\\data", L"D:\\y"},
      {L"sub\\..\\x", L"C:\\game\\data", L"C:\\game\\data\\sub\\..\\x"},
      {L"../../x", L"a/", L"../x"},
      {L"./../b/c.txt", L"/home/u/game/", L"/home/u/b/c.txt"},
      {L"plain.txt", L"", L"plain.txt"},
      {L"x.png", L"data", L"data/x.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kit::ResolvePath(c.relative, c.base), c.expected) << c.relative << " on " << c.base;
  }
}

TEST(PathHelpersTest, JoinPathIsNarrowResolvePath) {
  EXPECT_EQ(Kit::JoinPath("../music/a.ogg", "/game/data"), "/game/music/a.ogg");
}

TEST(PathHelpersTest, MakeRelativePath) {
  // The base is a folder. The common part here is "C:\game\data\", and leaving "particles" costs
  // one "..", written after the leading ".\".
  EXPECT_EQ(
      Kit::MakeRelativePathW(L"C:\\game\\data\\particles\\", L"C:\\game\\data\\images\\x.png"),
      L".\\..\\images\\x.png");
  EXPECT_EQ(Kit::MakeRelativePathW(L"C:\\Game\\", L"c:\\game\\x.png"), L".\\x.png");
  // The doubled backslash counts as one separator: only "b" and "c" lie below "C:\a", so two ".."
  // parts come out, not three.
  EXPECT_EQ(Kit::MakeRelativePathW(L"C:\\a\\b\\\\c\\", L"C:\\a\\x"), L".\\..\\..\\x");
  // No relative path leads from one drive to another, so the result is empty.
  EXPECT_EQ(Kit::MakeRelativePathW(L"C:\\game\\", L"D:\\game\\x"), L"");
}

TEST(PathHelpersTest, NamePartsTable) {
  struct Case {
    const char* path;
    const char* fileName;
    const char* stripped;
    const char* directory;
    const char* directoryWithSeparator;
    const char* withoutExtension;
  };
  // The two ways to drop an extension differ: for "a..b" GetFileName cuts at the last dot and
  // gives "a.", while RemoveExtension leaves the text whole.
  const Case cases[] = {
      {"dir\\file.txt", "file.txt", "file", "dir", "dir\\", "dir\\file"},
      {"plain", "plain", "plain", "", "", "plain"},
      {"a/b\\c.d.png", "c.d.png", "c.d", "a/b", "a/b\\", "a/b\\c.d"},
      {"a.b/c", "c", "c", "a.b", "a.b/", "a"},
      {".hidden", ".hidden", "", "", "", ".hidden"},
      {"a..b", "a..b", "a.", "", "", "a..b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kit::GetFileName(c.path, false), c.fileName) << c.path;
    EXPECT_EQ(Kit::GetFileName(c.path, true), c.stripped) << c.path;
    EXPECT_EQ(Kit::GetDirectoryPart(c.path, false), c.directory) << c.path;
    EXPECT_EQ(Kit::GetDirectoryPart(c.path, true), c.directoryWithSeparator) << c.path;
    EXPECT_EQ(Kit::RemoveExtension(c.path), c.withoutExtension) << c.path;
    const std::wstring wide = Kit::StringToWString(c.path);
    EXPECT_EQ(Kit::GetFileNameW(wide, true), Kit::StringToWString(c.stripped)) << c.path;
    EXPECT_EQ(Kit::GetDirectoryPartW(wide, true), Kit::StringToWString(c.directoryWithSeparator))
        << c.path;
  }
}

TEST(PathHelpersTest, StripTrailingSeparatorRemovesOnlyOne) {
  EXPECT_EQ(Kit::StripTrailingSeparator("a\\b\\\\"), "a\\b\\");
  EXPECT_EQ(Kit::StripTrailingSeparator("a/b"), "a/b");
  EXPECT_EQ(Kit::StripTrailingSeparatorW(L"a/"), L"a");
  EXPECT_EQ(Kit::StripTrailingSeparator(""), "");
}

TEST(PathHelpersTest, PathsEqualNoCaseIgnoresSeparators) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"Data\\Game", "data/game/", true},
      {"Data\\Game", "datagame", true},
      {"//a", "A", true},
      {"a/b", "a/c", false},
      {"abc", "ab", false},
      {"", "///", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kit::PathsEqualNoCase(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    // The swapped call matters because either text may run out first: "" against "///" has only
    // separators left over and is equal, "abc" against "ab" has a letter left and is not.
    EXPECT_EQ(Kit::PathsEqualNoCase(c.b, c.a), c.equal) << c.b << " vs " << c.a;
  }
}

}  // namespace
