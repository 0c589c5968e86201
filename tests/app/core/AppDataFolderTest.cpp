/*
 * Checks that application-data folders are private to the user, are not created directly under the
 * root, and are stored with a final separator.
 */
#include "app/core/AppDataFolder.h"
#include "app/core/StringHelpers.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Returns just the permission bits, or 0 when the path is missing or is no folder, so a failed
// creation cannot pass for 0700.
mode_t FolderMode(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return 0;
  }
  return info.st_mode & 0777;
}

TEST(AppDataFolderTest, CreatesEveryFolderForTheUserOnly) {
  KitTest::TempFolder home;
  const std::string folder = home.File(".local/share/Corvane/GM");
  Kit::CreateDirectories(Kit::StringToWString(folder));
  EXPECT_EQ(FolderMode(home.File(".local")), 0700u);
  EXPECT_EQ(FolderMode(home.File(".local/share/Corvane")), 0700u);
  EXPECT_EQ(FolderMode(folder), 0700u);
  // A second run over existing folders does no harm.
  Kit::CreateDirectories(Kit::StringToWString(folder + "\\"));
  EXPECT_EQ(FolderMode(folder), 0700u);
}

// The call reports false and leaves the mode at 0700.
TEST(AppDataFolderTest, GrantEveryoneAccessOpensNothing) {
  KitTest::TempFolder home;
  const std::string folder = home.File("data");
  Kit::CreateDirectories(Kit::StringToWString(folder));
  EXPECT_FALSE(Kit::GrantEveryoneAccess(Kit::StringToWString(folder)));
  EXPECT_EQ(FolderMode(folder), 0700u);
}

TEST(AppDataFolderTest, NothingIsCreatedInTheFileSystemRoot) {
  // A start-up with no application-data base builds "/Company/Product".
  const std::string name = "/kit-util-test-root-" + std::to_string(::getpid());
  // The process id keeps the name from meeting an existing folder, so a failing stat means nothing
  // was created.
  Kit::CreateDirectories(Kit::StringToWString(name + "/GM"));
  struct stat info {};
  EXPECT_NE(::stat(name.c_str(), &info), 0);
}

TEST(AppDataFolderTest, StoredFolderEndsWithASeparator) {
  Kit::SetAppDataFolder(L"/tmp/x/");
  EXPECT_EQ(Kit::GetAppDataFolder(), L"/tmp/x/");
  // A missing separator is added as a backslash, even after a path with forward slashes.
  Kit::SetAppDataFolder(L"/tmp/y");
  EXPECT_EQ(Kit::GetAppDataFolder(), L"/tmp/y\\");
}

}  // namespace
