/*
 * Exercises the archive layer from name folding to whole-file reads, using small archives that
 * PakWriter builds in a temporary folder. A request is normalised, looked up in the mounted
 * archives with the latest first, then sought as a loose file and in the search folders; the
 * handle it yields reads the same way whichever source was found. Most tests use their own
 * PakInterface, while those for the global functions and ReadWholeFile mount into the process-wide
 * one. An archive must be mounted before its names can be opened, and each opened handle is closed
 * by the code that opened it.
 */
#include "app/core/PakFile.h"
#include "app/core/PakInterface.h"
#include "app/core/PakPath.h"
#include "app/core/ipakstream.h"
#include "support/PakWriter.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using Kit::PakFileHandle;
using Kit::PakInterface;
using KitTest::PakWriter;

// Reads from the current position to the end in 64-byte chunks. The element size is 1, so the
// returned count is a number of bytes and 0 means the end. The caller still has to close the
// handle.
std::string ReadAll(PakInterface& pak, PakFileHandle* handle) {
  std::string out;
  char chunk[64];
  for (std::size_t n; (n = pak.Read(chunk, 1, sizeof chunk, handle)) > 0;) out.append(chunk, n);
  return out;
}

class PakTest : public ::testing::Test {
 protected:
  // Writes the archive into the temporary folder and returns its full path. cutAt keeps only that
  // many bytes from the front, which is how the truncated archives are made; npos writes the
  // whole.
  std::string Archive(const std::string& name, const PakWriter& writer,
                      std::size_t cutAt = std::string::npos) {
    const std::string path = mFolder.File(name);
    EXPECT_TRUE(writer.WriteTo(path, cutAt));
    return path;
  }

  // Tests write files here and open them by relative names, so they need this to be the working
  // folder. Being declared before mPak, it is also destroyed after it.
  KitTest::TempFolder mFolder{true};
  PakInterface mPak;
};

TEST(NormalizePakPathTest, FoldsSeparatorsDotsAndCase) {
  // A leading dot folder is dropped only when a backslash follows it; with a forward slash, or in
  // the middle of a path, it stays. In the "ab" case the parent step removes the separator and B
  // but must keep A, so C lands right behind it.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"data/Images/a.png", "DATA\\IMAGES\\A.PNG"},
      {"DATA\\IMAGES\\A.PNG", "DATA\\IMAGES\\A.PNG"},
      {".\\data\\images\\a.png", "DATA\\IMAGES\\A.PNG"},
      {"data\\x\\..\\images\\a.png", "DATA\\IMAGES\\A.PNG"},
      {"data//images/a.png", "DATA\\IMAGES\\A.PNG"},
      {"./data/images/a.png", ".\\DATA\\IMAGES\\A.PNG"},
      {"a\\.\\b", "A\\.\\B"},
      // ".." never backs up before the second output character.
      {"ab\\..\\c", "AC"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Kit::NormalizePakPath(c.in), c.out) << c.in;
}

TEST_F(PakTest, StoredNameIsFoundThroughEveryEquivalentSpelling) {
  ASSERT_TRUE(
      mPak.AddPakFile(Archive("a.pak", PakWriter().Add("data\\images\\a.png", "PNG!")), ""));
  for (const char* request : {"data/Images/a.png", "DATA\\IMAGES\\A.PNG", ".\\data\\images\\a.png",
                              "data\\x\\..\\images\\a.png", "data//images/a.png"}) {
    PakFileHandle* handle = mPak.Open(request, "rb");
    ASSERT_NE(handle, nullptr) << request;
    EXPECT_EQ(ReadAll(mPak, handle), "PNG!") << request;
    mPak.Close(handle);
  }
  // This spelling keeps its leading dot folder when normalised, so it matches no stored name.
  EXPECT_EQ(mPak.Open("./data/images/a.png", "rb"), nullptr);
}

TEST_F(PakTest, StoredNameNotInNormalFormIsNeverFound) {
  // The stored name keeps its forward slash while the request is folded to a backslash, so the two
  // cannot match. Letter case alone does not matter, as lower-case stored names are found in other
  // tests.
  ASSERT_TRUE(mPak.AddPakFile(Archive("a.pak", PakWriter().Add("data/x.txt", "x")), ""));
  EXPECT_EQ(mPak.Open("data/x.txt", "rb"), nullptr);
}

TEST_F(PakTest, AbsolutePathBelowWorkingFolderFindsTheEntry) {
  ASSERT_TRUE(mPak.AddPakFile(Archive("a.pak", PakWriter().Add("sub\\f.txt", "abs")), ""));
  // The working folder is cut from the front of the request before the lookup. No loose file is
  // written here, so the bytes can only come from the archive.
  const std::string absolute = std::filesystem::current_path().string() + "/sub/f.txt";
  PakFileHandle* handle = mPak.Open(absolute, "rb");
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(ReadAll(mPak, handle), "abs");
  mPak.Close(handle);
}

TEST_F(PakTest, ArchiveMountedLaterWins) {
  ASSERT_TRUE(mPak.AddPakFile(
      Archive("1.pak", PakWriter().Add("same.txt", "first").Add("only1.txt", "1")), ""));
  // The upper-case name counts as the same entry, so it hides the first archive's copy. Entries
  // that the second archive does not repeat stay reachable.
  ASSERT_TRUE(mPak.AddPakFile(Archive("2.pak", PakWriter().Add("SAME.TXT", "second")), ""));
  PakFileHandle* same = mPak.Open("same.txt", "rb");
  PakFileHandle* only = mPak.Open("only1.txt", "rb");
  ASSERT_NE(same, nullptr);
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(ReadAll(mPak, same), "second");
  EXPECT_EQ(ReadAll(mPak, only), "1");
  mPak.Close(same);
  mPak.Close(only);
}

TEST_F(PakTest, EmptyDirectoryMounts) {
  ASSERT_TRUE(mPak.AddPakFile(Archive("empty.pak", PakWriter()), ""));
  EXPECT_FALSE(mPak.Exists("anything"));
}

TEST_F(PakTest, DamagedArchivesAreRefusedAndAddNothing) {
  // Mounted first, because a later archive wins: if a damaged one left even one entry behind, its
  // keep.txt would replace this one.
  ASSERT_TRUE(mPak.AddPakFile(Archive("good.pak", PakWriter().Add("keep.txt", "good")), ""));
  const PakWriter twoEntries = PakWriter().Add("keep.txt", "bad!").Add("other.txt", "0123456789");
  // Cutting three bytes off the full size leaves the header and directory whole and ends inside
  // the entry data.
  const std::size_t fullSize = twoEntries.Build().size();
  const struct {
    const char* what;
    PakWriter writer;
    std::size_t cutAt;
  } cases[] = {
      {"bad signature", PakWriter().Add("keep.txt", "bad!").SetSignature(0x12345678),
       std::string::npos},
      {"bad version", PakWriter().Add("keep.txt", "bad!").SetVersion(1), std::string::npos},
      {"negative size", PakWriter().Add("keep.txt", "bad!").SetClaimedSize(-5), std::string::npos},
      {"size past the end", PakWriter().Add("keep.txt", "bad!").SetClaimedSize(1000),
       std::string::npos},
      {"directory cut inside a record", twoEntries, 8 + 1 + 1 + 5},
      {"data cut short", twoEntries, fullSize - 3},
      {"no end marker", PakWriter().Add("keep.txt", "bad!").OmitEndMarker(), std::string::npos},
      {"header only half there", twoEntries, 6},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own file name, so finding the path in the error text proves that the
    // message belongs to this archive and not to an earlier failure.
    const std::string path = Archive("bad" + std::to_string(n++) + ".pak", c.writer, c.cutAt);
    EXPECT_FALSE(mPak.AddPakFile(path, "")) << c.what;
    EXPECT_NE(mPak.GetLastError().find(path), std::string::npos) << c.what;
  }
  EXPECT_FALSE(mPak.AddPakFile(mFolder.File("missing.pak"), ""));
  // The original bytes show that none of the refused archives replaced the entry, and other.txt
  // shows that none added a new one.
  PakFileHandle* handle = mPak.Open("keep.txt", "rb");
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(ReadAll(mPak, handle), "good");
  mPak.Close(handle);
  EXPECT_FALSE(mPak.Exists("other.txt"));
}

TEST_F(PakTest, DirectoryEndingBeforeAFlagsByteKeepsEmptyEntries) {
  // The entry has no data, so without the marker the file simply ends after the directory and
  // still mounts. The same omission with data bytes behind it is refused among the damaged
  // archives.
  ASSERT_TRUE(
      mPak.AddPakFile(Archive("a.pak", PakWriter().Add("zero.txt", "").OmitEndMarker()), ""));
  EXPECT_TRUE(mPak.Exists("zero.txt"));
}

TEST_F(PakTest, SizeZeroEntryReadsNothing) {
  // The second entry puts a byte right behind the empty one, so a read that ran past its end would
  // return "n" instead of nothing.
  ASSERT_TRUE(
      mPak.AddPakFile(Archive("a.pak", PakWriter().Add("zero.bin", "").Add("next.bin", "n")), ""));
  PakFileHandle* handle = mPak.Open("zero.bin", "rb");
  ASSERT_NE(handle, nullptr);
  char buffer[4];
  EXPECT_EQ(mPak.Read(buffer, 1, 4, handle), 0u);
  EXPECT_EQ(mPak.GetChar(handle), -1);
  EXPECT_NE(mPak.IsEof(handle), 0);
  mPak.Close(handle);
}

TEST_F(PakTest, SeekClampsAndCountsBackFromTheEnd) {
  const std::string hundred(100, 'h');
  // A first entry of three bytes keeps h.bin from being the start of the data, so positions must
  // be relative to the entry.
  ASSERT_TRUE(
      mPak.AddPakFile(Archive("a.pak", PakWriter().Add("first", "xyz").Add("h.bin", hundred)), ""));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("disk.bin"), hundred));
  PakFileHandle* entry = mPak.Open("h.bin", "rb");
  PakFileHandle* disk = mPak.Open("disk.bin", "rb");
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(disk, nullptr);
  // A null mEntry marks a handle that reads from the disk.
  ASSERT_EQ(disk->mEntry, nullptr);
  // Unlike fseek, an offset from SEEK_END is subtracted: 10 gives 100 - 10 = 90, and -10 would
  // give 110, which is clamped to 100. Positions below zero clamp to 0. The last row leaves the
  // handle at 20 for the relative seek that follows.
  const struct {
    long offset;
    int origin;
    long expected;
  } cases[] = {{-5, SEEK_SET, 0},  {500, SEEK_SET, 100}, {0, SEEK_END, 100},
               {10, SEEK_END, 90}, {-10, SEEK_END, 100}, {20, SEEK_SET, 20}};
  for (const auto& c : cases) {
    EXPECT_EQ(mPak.Seek(entry, c.offset, c.origin), 0);
    EXPECT_EQ(mPak.Tell(entry), c.expected) << c.offset << " from " << c.origin;
  }
  mPak.Seek(entry, 5, SEEK_CUR);
  EXPECT_EQ(mPak.Tell(entry), 25);
  // A disk handle follows the same backward rule, so callers need not know where a file was found.
  mPak.Seek(disk, 10, SEEK_END);
  EXPECT_EQ(mPak.Tell(disk), 90);
  mPak.Close(entry);
  mPak.Close(disk);
}

TEST_F(PakTest, PartialElementIsConsumedButNotCounted) {
  ASSERT_TRUE(mPak.AddPakFile(Archive("a.pak", PakWriter().Add("six", "abcdef")), ""));
  PakFileHandle* handle = mPak.Open("six", "rb");
  ASSERT_NE(handle, nullptr);
  char buffer[8] = {};
  // Six bytes hold one whole element of four. The two left over are still copied and the position
  // moves to 6, but the count stays 1.
  EXPECT_EQ(mPak.Read(buffer, 4, 2, handle), 1u);
  EXPECT_EQ(std::string(buffer, 6), "abcdef");
  EXPECT_EQ(mPak.Tell(handle), 6);
  // An element size of zero answers 0 whatever the count.
  EXPECT_EQ(mPak.Read(buffer, 0, 5, handle), 0u);
  mPak.Close(handle);
}

TEST_F(PakTest, GetLineDropsCarriageReturnsAndKeepsLineFeeds) {
  ASSERT_TRUE(mPak.AddPakFile(Archive("a.pak", PakWriter().Add("lines", "xy\r\nzw")), ""));
  // The size includes the terminator, so 2 leaves room for one character per call. The carriage
  // return takes up no room: the third call passes over it and returns the line feed alone.
  const struct {
    int size;
    std::vector<std::string> lines;
  } cases[] = {{10, {"xy\n", "zw"}}, {2, {"x", "y", "\n", "z", "w"}}};
  for (const auto& c : cases) {
    PakFileHandle* handle = mPak.Open("lines", "rb");
    ASSERT_NE(handle, nullptr);
    char buffer[16];
    for (const std::string& line : c.lines) {
      ASSERT_NE(mPak.GetLine(buffer, c.size, handle), nullptr) << c.size;
      EXPECT_EQ(std::string(buffer), line) << c.size;
    }
    // Null means that nothing was left to read; a last line without a line feed is still returned
    // before that.
    EXPECT_EQ(mPak.GetLine(buffer, c.size, handle), nullptr);
    mPak.Close(handle);
  }
}

TEST_F(PakTest, GetCharSkipsCarriageReturnsAndUngetOnlyMovesBack) {
  ASSERT_TRUE(mPak.AddPakFile(Archive("a.pak", PakWriter().Add("c", "a\rb")), ""));
  PakFileHandle* handle = mPak.Open("c", "rb");
  ASSERT_NE(handle, nullptr);
  // At the start there is nothing to step back over: the character is handed back and the position
  // stays 0.
  EXPECT_EQ(mPak.UngetChar('q', handle), 'q');
  EXPECT_EQ(mPak.Tell(handle), 0);
  EXPECT_EQ(mPak.GetChar(handle), 'a');
  EXPECT_EQ(mPak.GetChar(handle), 'b');
  EXPECT_EQ(mPak.GetChar(handle), -1);
  // Only the position moves, the given character is not stored, so the next read returns the
  // archive's own "b" and not "z".
  mPak.UngetChar('z', handle);
  EXPECT_EQ(mPak.GetChar(handle), 'b');
  mPak.Close(handle);
}

TEST_F(PakTest, WriteModesGoToTheDisk) {
  const std::string path = Archive("a.pak", PakWriter().Add("save.txt", "archived"));
  ASSERT_TRUE(mPak.AddPakFile(path, ""));
  const std::string before = KitTest::ReadFileBytes(path);
  PakFileHandle* handle = mPak.Open("save.txt", "wb");
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(handle->mDiskFile, nullptr);
  // Writing goes through the C file directly, as the handle in a write mode is backed by the disk.
  std::fputs("on disk", handle->mDiskFile);
  mPak.Close(handle);
  EXPECT_EQ(KitTest::ReadFileBytes(mFolder.File("save.txt")), "on disk");
  EXPECT_EQ(KitTest::ReadFileBytes(path), before);
  // Both copies exist now, and a read request still takes the archive's, so the file just saved is
  // hidden behind it.
  handle = mPak.Open("save.txt", "rb");
  EXPECT_EQ(ReadAll(mPak, handle), "archived");
  mPak.Close(handle);
}

// A whole file read in one go (as the XML parser reads its files) holds
// what its stream reads, wherever the file is found: an archive entry, a
// loose file under another letter case, one only a search folder holds, a
// file longer than those served from memory, an empty one; a missing name
// and a folder are refused both ways.
TEST_F(PakTest, AWholeFileReadAtOnceHoldsWhatItsStreamReads) {
  std::filesystem::create_directories(mFolder.File("Data/Scenes"));
  std::filesystem::create_directories(mFolder.File("search/Levels"));
  std::string big(100000, '\0');
  // The i / 251 term keeps the pattern from repeating every 256 bytes, so a chunk taken 256 bytes
  // off would show up.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("Data/Scenes/Menu.xml"), "<menu/>"));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("Data/Scenes/big.bin"), big));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("Data/Scenes/empty.xml"), ""));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("search/Levels/level.xml"), "<level/>"));
  ASSERT_TRUE(mPak.AddPakFile(Archive("a.pak", PakWriter().Add("in\\pak.xml", "<pak/>")), ""));
  ASSERT_TRUE(mPak.AddSearchPath("search/"));
  const struct {
    const char* name;
    bool found;
    std::size_t size;
  } cases[] = {{"in/PAK.xml", true, 6},
               {"data\\scenes\\menu.XML", true, 7},
               {"Levels/level.xml", true, 8},
               {"Data/Scenes/big.bin", true, big.size()},
               {"Data/Scenes/empty.xml", true, 0},
               {"Data/Scenes/none.xml", false, 0},
               {"Data/Scenes", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with a stale byte, so the size check also proves that ReadWhole empties the vector
    // for empty files and refused names.
    std::vector<char> whole{'x'};
    EXPECT_EQ(mPak.ReadWhole(c.name, whole), c.found);
    PakFileHandle* handle = mPak.Open(c.name, "rb");
    EXPECT_EQ(handle != nullptr, c.found);
    const std::string streamed = handle ? ReadAll(mPak, handle) : "";
    mPak.Close(handle);
    EXPECT_EQ(whole.size(), c.size);
    EXPECT_EQ(std::string(whole.begin(), whole.end()), streamed);
  }
}

TEST_F(PakTest, LooseFilesAndSearchFolders) {
  std::filesystem::create_directories(mFolder.File("Data/Images"));
  std::filesystem::create_directories(mFolder.File("search/Sounds"));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("Data/Images/A.png"), "loose"));
  ASSERT_TRUE(KitTest::WriteFileBytes(mFolder.File("search/Sounds/b.ogg"), "found"));
  ASSERT_TRUE(mPak.AddPakFile(Archive("a.pak", PakWriter().Add("in\\pak.txt", "p")), ""));
  // An empty search folder is refused.
  EXPECT_FALSE(mPak.AddSearchPath(""));
  EXPECT_TRUE(mPak.AddSearchPath("search/"));

  // The folders and the extension differ in case from the file on the disk, so the match has to
  // ignore case even where the file system does not.
  PakFileHandle* loose = mPak.Open("data\\images\\a.PNG", "rb");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(ReadAll(mPak, loose), "loose");
  mPak.Close(loose);
  PakFileHandle* searched = mPak.Open("sounds\\B.ogg", "rb");
  ASSERT_NE(searched, nullptr);
  EXPECT_EQ(ReadAll(mPak, searched), "found");
  mPak.Close(searched);

  // One name each from the archive, the working folder and the search folder, since Exists has to
  // look in the same places as Open.
  for (const char* name : {"in/pak.txt", "DATA/images/a.png", "Sounds/b.ogg"})
    EXPECT_TRUE(mPak.Exists(name)) << name;
  EXPECT_FALSE(mPak.Exists("nowhere.txt"));
  EXPECT_EQ(mPak.Open("nowhere.txt", "rb"), nullptr);
}

TEST_F(PakTest, ThreadsReadingOneArchiveEachGetTheirOwnBytes) {
  PakWriter writer;
  std::vector<std::string> contents;
  for (int i = 0; i < 4; ++i) {
    contents.push_back(std::string(20000, static_cast<char>('a' + i)));
    writer.Add("f" + std::to_string(i), contents.back());
  }
  ASSERT_TRUE(mPak.AddPakFile(Archive("a.pak", writer), ""));
  // Sized before the threads start, so each one writes its own slot without a lock and the vector
  // never reallocates under them.
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      PakFileHandle* handle = mPak.Open("f" + std::to_string(i), "rb");
      // The slot then stays empty and the comparison after the joins reports the failure.
      if (handle == nullptr) return;
      std::string out;
      // A chunk of 7 bytes turns each 20000-byte entry into 2858 reads with data, the last holding
      // a single byte, which gives the threads many chances to disturb each other's position.
      char chunk[7];
      for (std::size_t n; (n = mPak.Read(chunk, 1, sizeof chunk, handle)) > 0;)
        out.append(chunk, n);
      mPak.Close(handle);
      results[static_cast<std::size_t>(i)] = out;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(results, contents);
}

TEST_F(PakTest, GlobalFunctionsAndStreamReadThroughTheProcessLayer) {
  // This interface belongs to the process and not to the fixture, so the mount is not undone when
  // mPak is destroyed.
  ASSERT_TRUE(Kit::GetPakInterface().AddPakFile(
      Archive("g.pak", PakWriter().Add("g\\text.txt", "stream me")), ""));
  EXPECT_TRUE(Kit::p_fexists("G/TEXT.txt"));
  PakFileHandle* handle = Kit::p_fopen(L"g/text.txt", L"rb");
  ASSERT_NE(handle, nullptr);
  Kit::p_fseek(handle, 0, SEEK_END);
  // Seeking to the end and asking for the position gives the length: "stream me" has 9 characters.
  EXPECT_EQ(Kit::p_ftell(handle), 9);
  Kit::p_fclose(handle);

  Kit::ipakstream buffer;
  ASSERT_TRUE(buffer.open(L"g\\text.txt"));
  std::istream in(&buffer);
  // Stream buffer iterators take every character, including the space that formatted extraction
  // would skip.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "stream me");
  Kit::ipakstream missing;
  EXPECT_FALSE(missing.open(L"g\\none.txt"));
}

// Whole files come through the file layer from an archive or the disk; a
// folder opened as a file reads as nothing, whatever length it reports.
TEST_F(PakTest, WholeFilesReadFromArchivesAndDisk) {
  std::string big(4000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  ASSERT_TRUE(
      Kit::GetPakInterface().AddPakFile(Archive("w.pak", PakWriter().Add("w\\big.bin", big)), ""));
  std::string text;
  ASSERT_TRUE(Kit::ReadWholeFile("w/BIG.bin", text));
  EXPECT_EQ(text, big);

  const std::string loose = mFolder.File("loose.bin");
  KitTest::WriteFileBytes(loose, "on disk");
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(Kit::ReadWholeFile(loose, bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "on disk");

  // The vector still holds "on disk" from the read above, so this also shows that a failed read
  // empties its output.
  EXPECT_FALSE(Kit::ReadWholeFile(mFolder.File("missing.bin"), bytes));
  EXPECT_TRUE(bytes.empty());
  std::filesystem::create_directory(mFolder.File("folder"));
  text = "stale";
  // The answer is not checked here; what counts is that the stale text is gone.
  Kit::ReadWholeFile(mFolder.File("folder"), text);
  EXPECT_TRUE(text.empty());
}

TEST_F(PakTest, PakFileClosesOnceWithItsLastOwner) {
  const std::string path = mFolder.File("owned.txt");
  KitTest::WriteFileBytes(path, "x");
  Kit::PakFile first(path.c_str(), "rb");
  ASSERT_TRUE(first);
  // Ownership moves with the handle, so the emptied first has nothing left to close when it is
  // destroyed.
  Kit::PakFile second = std::move(first);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(second.Close(), 0);
  EXPECT_FALSE(second);
  // Closing an empty owner answers 0 as well, so calling Close twice does no harm.
  EXPECT_EQ(second.Close(), 0);
  EXPECT_FALSE(Kit::PakFile(mFolder.File("none.txt").c_str(), "rb"));
}

}  // namespace

namespace {

// An archive too big to be held in memory is read straight from its file:
// the same bytes, whole, from the middle and across the 1 MB slices, for
// an entry among others and for several readers at once.
TEST_F(PakTest, EntriesOfALargeArchiveReadTheSameBytes) {
  std::string big(3u << 20, '\0');
  // The kept bits come from the upper part of a 32-bit product, so neighbouring bytes look
  // unrelated and a slice put in the wrong place would not match.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 2654435761u >> 24);
  const std::string path =
      Archive("large.pak",
              PakWriter().Add("first.txt", "first").Add("big.bin", big).Add("last.txt", "end"));
  ASSERT_TRUE(mPak.AddPakFile(path, ""));
  const auto readFrom = [&](long offset, std::size_t size) {
    PakFileHandle* handle = mPak.Open("big.bin", "rb");
    EXPECT_NE(handle, nullptr);
    // Asks for 16 bytes more than size. At the end of the entry they must not arrive, or bytes of
    // last.txt would show; in the middle they do, hence the 1500016 in the second check.
    std::string out(size + 16, 'x');
    mPak.Seek(handle, offset, SEEK_SET);
    out.resize(mPak.Read(out.data(), 1, out.size(), handle));
    mPak.Close(handle);
    return out;
  };
  // (Compared as truths: a failure would print megabytes.)
  EXPECT_TRUE(readFrom(0, big.size()) == big);
  // Runs from 1000001 to 2500017 and so crosses the slice borders at 1048576 and 2097152.
  EXPECT_TRUE(readFrom(1000001, 1500000) == big.substr(1000001, 1500016));
  std::vector<std::thread> readers;
  // Holds int because the elements of vector<bool> share bytes, and threads writing neighbouring
  // ones would race.
  std::vector<int> right(4, 0);
  for (int t = 0; t < 4; ++t)
    readers.emplace_back(
        [&, t] { right[t] = readFrom(t * 700000, big.size()) == big.substr(t * 700000); });
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(right, std::vector<int>(4, 1));
  // This entry lies behind the big one, so its offset has to be right past 3 MB of data.
  PakFileHandle* last = mPak.Open("last.txt", "rb");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(ReadAll(mPak, last), "end");
  mPak.Close(last);
}

}  // namespace
