/*
 * Exercises the file layer against a real disk: finding paths whatever their letter case or
 * slashes, opening them, making and listing folders, and replacing files through a temp file and a
 * rename. Tests that create files do so under a temporary folder of their own, so names and entry
 * counts are exact. KitTest::WriteFileBytes plays the outside program that changes the disk, while
 * NarrowFOpen goes through the layer. Several checks depend on that difference, since a listing
 * scope remembers what it has seen and drops it when the layer itself creates a file.
 */
#include "platform/files/AtomicFileWriter.h"
#include "platform/files/Directories.h"
#include "platform/files/DiskPath.h"
#include "platform/files/FileOpen.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

TEST(DiskPathTest, BackslashesAndLetterCaseFindTheFile) {
  KitTest::TempFolder folder;
  fs::create_directories(folder.File("Data/Images"));
  ASSERT_TRUE(KitTest::WriteFileBytes(folder.File("Data/Images/Logo.PNG"), "png"));
  const std::string real = folder.File("Data/Images/Logo.PNG");
  // The expected path is the on-disk spelling, so a resolver that merely swapped the slashes and
  // kept the caller's letter case would fail on the first two requests.
  for (const std::string& request :
       {folder.Path() + "\\data\\images\\logo.png", folder.File("DATA/images/LOGO.png"),
        folder.File("Data/Images/Logo.PNG")}) {
    EXPECT_EQ(Kit::ResolveDiskPath(request), real) << request;
  }
  std::FILE* file = Kit::NarrowFOpen(folder.Path() + "\\DATA\\IMAGES\\logo.png", "rb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(Kit::NarrowFOpen(folder.File("data/missing.png"), "rb"), nullptr);
  // A name still to be created keeps its spelling below the matched folders.
  EXPECT_EQ(Kit::ResolveDiskPath(folder.File("data/images/New.png")),
            folder.File("Data/Images/New.png"));
}

TEST(DiskPathTest, AFolderDoesNotOpenAsAFile) {
  KitTest::TempFolder folder;
  fs::create_directories(folder.File("Data/Images"));
  for (const std::string& path : {std::string("/"), folder.Path(), folder.File("data/images")}) {
    // Cleared on each pass so that EISDIR must come from this call and not from the previous path.
    // A plain fopen for reading can succeed on a folder under Linux and fail only at the first
    // read, so the refusal has to come at opening. The third path is spelled in the wrong case and
    // must be matched to Data/Images before it can be recognised as a folder.
    errno = 0;
    EXPECT_EQ(Kit::NarrowFOpen(path, "rb"), nullptr) << path;
    EXPECT_EQ(errno, EISDIR) << path;
  }
}

TEST(DiskPathTest, FilesCreatedAfterALookupAreFound) {
  KitTest::TempFolder folder;
  fs::create_directories(folder.File("Saves"));
  EXPECT_EQ(Kit::ResolveDiskPath(folder.File("saves/a.txt")), folder.File("Saves/a.txt"));
  EXPECT_EQ(Kit::ResolveDiskPath(folder.File("saves/B.txt")), folder.File("Saves/B.txt"));
  // The lookup of B.txt just above missed. The file now appears as b.TXT, so a remembered miss
  // would still answer Saves/B.txt and fail the next check.
  ASSERT_TRUE(KitTest::WriteFileBytes(folder.File("Saves/b.TXT"), "x"));
  EXPECT_EQ(Kit::ResolveDiskPath(folder.File("saves/B.txt")), folder.File("Saves/b.TXT"));
}

TEST(DiskPathTest, AListingScopeAnswersFromTheListingsAndSeesItsOwnWrites) {
  KitTest::TempFolder folder;
  fs::create_directories(folder.File("Art"));
  ASSERT_TRUE(KitTest::WriteFileBytes(folder.File("Art/Bed.png"), "png"));
  {
    const Kit::DiskListingScope scope;
    std::string resolved;
    EXPECT_TRUE(Kit::LocateDiskPath(folder.File("art/bed.PNG"), resolved));
    EXPECT_EQ(resolved, folder.File("Art/Bed.png"));
    // A miss returns false yet still fills in the path: the folder takes its disk spelling and the
    // last name stays as asked, so art/bed.jpg gives Art/bed.jpg.
    EXPECT_FALSE(Kit::LocateDiskPath(folder.File("art/bed.jpg"), resolved));
    EXPECT_EQ(resolved, folder.File("Art/bed.jpg"));
    EXPECT_EQ(Kit::NarrowFOpen(folder.File("art/bed.jpg"), "rb"), nullptr);
    // Made behind the file layer's back: the listing of this scope stands.
    ASSERT_TRUE(KitTest::WriteFileBytes(folder.File("Art/Lamp.png"), "png"));
    EXPECT_FALSE(Kit::LocateDiskPath(folder.File("art/lamp.png"), resolved));
    // Made through it: seen at once.
    std::FILE* made = Kit::NarrowFOpen(folder.File("art/Rug.png"), "wb");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    EXPECT_TRUE(Kit::LocateDiskPath(folder.File("ART/rug.png"), resolved));
    // Lamp.png was invisible a moment ago. Creating Rug.png must therefore make the folder be
    // listed afresh; adding just the new name to the old listing would leave the lamp missing.
    EXPECT_TRUE(Kit::LocateDiskPath(folder.File("art/lamp.png"), resolved));
    // Opened while the outer scope is still alive and destroyed before it, so scopes have to nest.
    const Kit::DiskListingScope nested;
    std::FILE* bed = Kit::NarrowFOpen(folder.File("art/BED.png"), "rb");
    ASSERT_NE(bed, nullptr);
    std::fclose(bed);
  }
  // After the scope the disk is asked again.
  ASSERT_TRUE(KitTest::WriteFileBytes(folder.File("Art/Desk.png"), "png"));
  std::string resolved;
  EXPECT_TRUE(Kit::LocateDiskPath(folder.File("art/desk.png"), resolved));
  EXPECT_EQ(resolved, folder.File("Art/Desk.png"));
}

TEST(DiskPathTest, FilesReadWholeOrStreamedReadTheSame) {
  KitTest::TempFolder folder;
  // The sizes sit at and one byte past 64 KiB, with small and much larger ones around them, so a
  // change of reading method at that boundary would show up here.
  for (const std::size_t size : {std::size_t{1}, std::size_t{300}, std::size_t{64 * 1024},
                                 std::size_t{64 * 1024 + 1}, std::size_t{200000}}) {
    std::string bytes(size, '\0');
    // Multiplying by 7 runs through all 256 byte values before repeating. The second byte is 10, a
    // line feed, so any text translation would be noticed.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    bytes.back() = '\0';  // ends in a zero byte
    const std::string path = folder.File("f" + std::to_string(size) + ".bin");
    ASSERT_TRUE(KitTest::WriteFileBytes(path, bytes));
    std::FILE* file = Kit::NarrowFOpen(path, "rb");
    ASSERT_NE(file, nullptr) << size;
    ASSERT_EQ(std::fseek(file, 0, SEEK_END), 0);
    EXPECT_EQ(std::ftell(file), static_cast<long>(size)) << size;
    std::rewind(file);
    // Eight bytes more than the file holds: fread must stop at the true size, and the extra bytes
    // are cut off before comparing.
    std::string back(size + 8, 'x');
    EXPECT_EQ(std::fread(back.data(), 1, back.size(), file), size) << size;
    back.resize(size);
    EXPECT_EQ(back, bytes) << size;
    EXPECT_EQ(std::fgetc(file), EOF) << size;
    EXPECT_TRUE(std::feof(file)) << size;
    std::fseek(file, 0, SEEK_SET);
    EXPECT_EQ(std::fgetc(file), static_cast<unsigned char>(bytes[0])) << size;
    // 'A' differs from the byte just read, which is 3, or 0 in the one-byte file, so the next
    // fgetc can only return it from the push-back.
    EXPECT_EQ(std::ungetc('A', file), 'A');
    EXPECT_EQ(std::fgetc(file), 'A') << size;
    std::fclose(file);
  }
}

TEST(DiskPathTest, WideNamesStandForTheirBytes) {
  // U+00E9 fits in one byte and stays E9 instead of becoming the UTF-8 pair C3 A9. U+20AC does not
  // fit and becomes its three UTF-8 bytes.
  EXPECT_EQ(Kit::WidePathToNarrow(L"a\u00e9"), "a\xE9");
  EXPECT_EQ(Kit::WidePathToNarrow(L"\u20ac"), "\xE2\x82\xAC");
}

TEST(DirectoriesTest, TreeIsCreatedForTheOwnerOnlyAndListed) {
  KitTest::TempFolder folder;
  const std::string deep = folder.File("a/b/c");
  ASSERT_TRUE(Kit::CreateDirectoryTree(deep));
  // An existing tree counts as success here, whereas CreateDirectoryWide below reports false for a
  // folder that already exists.
  EXPECT_TRUE(Kit::CreateDirectoryTree(deep));
  for (const std::string& path : {folder.File("a"), folder.File("a/b"), deep}) {
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << path;
  }
  EXPECT_FALSE(Kit::CreateDirectoryWide(std::wstring(deep.begin(), deep.end())));
  ASSERT_TRUE(KitTest::WriteFileBytes(folder.File("a/file.txt"), "x"));
  EXPECT_FALSE(Kit::CreateDirectoryTree(folder.File("a/file.txt")));

  const auto entries = Kit::ListDirectory(folder.File("A"));
  ASSERT_EQ(entries.size(), 2u);
  // The entries are checked by position, so ListDirectory must return a steady order; the order in
  // which the system hands out entries is not guaranteed.
  EXPECT_EQ(entries[0].mName, "b");
  EXPECT_TRUE(entries[0].mIsFolder);
  EXPECT_EQ(entries[1].mName, "file.txt");
  EXPECT_FALSE(entries[1].mIsFolder);
  EXPECT_TRUE(Kit::ListDirectory(folder.File("none")).empty());

  EXPECT_TRUE(Kit::IsExistingFile(folder.File("A/FILE.txt")));
  EXPECT_TRUE(Kit::IsExistingFolder(folder.File("a/B")));
  const std::string file = folder.File("a/file.txt");
  EXPECT_TRUE(Kit::DeleteFileWide(std::wstring(file.begin(), file.end())));
  EXPECT_FALSE(Kit::IsExistingFile(file));
}

TEST(AtomicFileWriterTest, CommitReplacesTheFileWhole) {
  KitTest::TempFolder folder;
  const std::string path = folder.File("profile.xml");
  ASSERT_TRUE(KitTest::WriteFileBytes(path, "old"));
  {
    Kit::AtomicFileWriter writer(path);
    ASSERT_TRUE(writer.IsOpen());
    ASSERT_TRUE(writer.Write("new "));
    ASSERT_TRUE(writer.Write("content"));
    // Both writes have succeeded, yet readers still see the old bytes until Commit.
    EXPECT_EQ(KitTest::ReadFileBytes(path), "old");
    ASSERT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.Commit());
  }
  EXPECT_EQ(KitTest::ReadFileBytes(path), "new content");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // No permission bit for group or others may be set on the replaced file.
  EXPECT_EQ(st.st_mode & 077, 0u);
  // One entry in the folder means the temp file is gone and only the target remains.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(AtomicFileWriterTest, WriterDroppedWithoutCommitLeavesTheOldFile) {
  KitTest::TempFolder folder;
  const std::string path = folder.File("settings.xml");
  ASSERT_TRUE(KitTest::WriteFileBytes(path, "kept"));
  {
    Kit::AtomicFileWriter writer(path);
    // The writer goes out of scope uncommitted, and its destructor has to remove the temp file, as
    // the entry count below confirms.
    ASSERT_TRUE(writer.Write("half writt"));
  }
  EXPECT_EQ(KitTest::ReadFileBytes(path), "kept");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(AtomicFileWriterTest, OwnStreamWritesToTheTempPath) {
  KitTest::TempFolder folder;
  Kit::AtomicFileWriter writer(folder.File("log.txt"));
  // Write is never called: Commit publishes whatever stands at the temp path, which lets other
  // code produce the content by name.
  ASSERT_TRUE(KitTest::WriteFileBytes(writer.GetTempPath(), "from a stream"));
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(KitTest::ReadFileBytes(folder.File("log.txt")), "from a stream");
}

TEST(AtomicFileWriterTest, MissingFolderFailsCleanly) {
  KitTest::TempFolder folder;
  // Missing parent folders are not created; the call just returns false.
  EXPECT_FALSE(Kit::WriteFileAtomically(folder.File("no/such/dir/f.txt"), "x"));
  EXPECT_TRUE(Kit::WriteFileAtomically(folder.File("f.txt"), "x"));
  EXPECT_EQ(KitTest::ReadFileBytes(folder.File("f.txt")), "x");
}

TEST(AtomicFileWriterTest, StaleTempFilesOfTheWriterAreRemovedAndNothingElse) {
  KitTest::TempFolder folder;
  // What kills between creating and renaming leave behind.
  const std::string stale = folder.File("Profile_01.xml.tmpAb12Cd");
  const std::string leftOver = folder.File("globalcfg.xml.tmpZZ9911");
  ASSERT_TRUE(KitTest::WriteFileBytes(stale, ""));
  ASSERT_TRUE(KitTest::WriteFileBytes(leftOver, "half"));
  // Near misses of the temp name, which is .tmp followed by exactly six letters or digits: no
  // suffix, nothing after .tmp, five characters, six with a hyphen, and seven.
  const std::vector<std::string> kept = {"globalcfg.xml", "notes.tmp", "a.tmp12345", "b.tmpABC-12",
                                         "c.tmpABCDEFG"};
  for (const std::string& name : kept) ASSERT_TRUE(KitTest::WriteFileBytes(folder.File(name), "k"));
  // The name fits the pattern, but a folder must be left alone and not counted.
  fs::create_directory(folder.File("d.tmpABCDEF"));

  EXPECT_EQ(Kit::RemoveStaleTempFiles(folder.Path()), 2);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(leftOver));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder.File(name))) << name;
  EXPECT_TRUE(fs::is_directory(folder.File("d.tmpABCDEF")));
  EXPECT_EQ(Kit::RemoveStaleTempFiles(folder.File("missing")), 0);
}

}  // namespace
