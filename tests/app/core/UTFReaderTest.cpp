/*
 * Exercises the reader on bytes whose encoding is known, both straight from a file and after
 * LoadWholeFile has copied them to memory. The fixture writes the bytes to a temporary file, opens
 * it and keeps the handle; a test then builds a reader on it, which settles the encoding from a
 * leading mark or from the caller's wish. Decoding, byte access, scanning, seeking and conversion
 * all move one shared position, so the steps inside a test depend on their order. The last tests
 * use a reader with bytes handed over directly and one with no input.
 */
#include "app/core/PakInterfaceBase.h"
#include "app/core/UTFReader.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kit::UTFReader;

// Decodes a whole file with ReadCodeUnit; invalid sequences show as '?'.
std::wstring DecodeAll(UTFReader& reader) {
  std::wstring out;
  wchar_t c;
  bool error;
  for (;;) {
    // A false return has two meanings: with error set, a broken sequence was passed and reading
    // can go on; without it, the end is reached.
    if (reader.ReadCodeUnit(c, error)) {
      out += c;
    } else if (error) {
      out += L'?';
    } else {
      return out;
    }
  }
}

// Owns the files behind the readers, which take the handle but leave closing it to the fixture.
class UTFReaderTest : public ::testing::Test {
 protected:
  // Opens bytes written to a file, either read from the file or loaded.
  Kit::PakFileHandle* Open(const std::string& bytes) {
    // The counter gives each file its own name, as earlier ones stay open until the test ends.
    const std::string path = mFolder.File("t" + std::to_string(mCount++) + ".txt");
    EXPECT_TRUE(KitTest::WriteFileBytes(path, bytes));
    Kit::PakFileHandle* file = Kit::p_fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    mFiles.push_back(file);
    return file;
  }
  // The body of a destructor runs before the members are destroyed, so the files are closed while
  // mFolder still exists.
  ~UTFReaderTest() override {
    for (Kit::PakFileHandle* file : mFiles) Kit::p_fclose(file);
  }

  KitTest::TempFolder mFolder;
  std::vector<Kit::PakFileHandle*> mFiles;
  int mCount = 0;
};

TEST_F(UTFReaderTest, EncodingFilesDecodeToTheirText) {
  const std::wstring text = L"A\u00e9\u20ac<z";
  // "given" is what the caller asks for and "detected" what the reader settles on; a mark
  // overrides the wish. The bytes 00 41 of an unmarked big-endian "A" read as 0x4100. In the ANSI
  // row E9 is -23 as a signed byte and becomes 0xFFE9. One '?' stands for a whole broken sequence,
  // as in the cut "\xE2\x82".
  const struct {
    const char* what;
    std::string bytes;
    int given;
    int detected;
    std::wstring expected;
  } cases[] = {
      {"UTF-8 with mark", KitTest::Utf8Bytes(text, true), UTFReader::Ansi, UTFReader::Utf8, text},
      {"UTF-8 without mark", KitTest::Utf8Bytes(text, false), UTFReader::Utf8, UTFReader::Utf8,
       text},
      {"UTF-16LE with mark", KitTest::Utf16LEBytes(text, true), UTFReader::Ansi, UTFReader::Utf16LE,
       text},
      {"UTF-16BE with mark", KitTest::Utf16BEBytes(text, true), UTFReader::Ansi, UTFReader::Utf16BE,
       text},
      // Without a mark the byte order is little-endian whatever was asked.
      {"UTF-16BE without mark", KitTest::Utf16BEBytes(L"AB", false), UTFReader::Utf16BE,
       UTFReader::Utf16BE, L"\u4100\u4200"},
      // Bytes above 0x7F widen as signed 8-bit values.
      {"ANSI high bytes", "a\xE9\xFF", UTFReader::Ansi, UTFReader::Ansi, L"a\uffe9\uffff"},
      {"invalid UTF-8",
       "a\xC0\x80"
       "b\xED\xA0\x80"
       "c\x80"
       "d\xE2\x82\xAC",
       UTFReader::Utf8, UTFReader::Utf8, L"a?b?c?d\u20ac"},
      {"truncated UTF-8", "x\xE2\x82", UTFReader::Utf8, UTFReader::Utf8, L"x?"},
      {"two-byte file keeps the given encoding", "\xFF\xFE", UTFReader::Ansi, UTFReader::Ansi,
       L"\uffff\ufffe"},
  };
  for (const auto& c : cases) {
    for (const bool loaded : {false, true}) {
      UTFReader reader(Open(c.bytes), c.given);
      EXPECT_EQ(reader.GetEncoding(), c.detected) << c.what;
      if (loaded) reader.LoadWholeFile();
      EXPECT_EQ(DecodeAll(reader), c.expected) << c.what << (loaded ? " (loaded)" : " (file)");
    }
  }
}

TEST_F(UTFReaderTest, ByteOperationsSkipTheMark) {
  UTFReader reader(Open(KitTest::Utf8Bytes(L"<a>", true)), UTFReader::Ansi);
  // Even with the encoding set back to ANSI after the mark was found, the first byte read must be
  // '<' and not part of the mark.
  reader.SetEncoding(UTFReader::Ansi);
  reader.LoadWholeFile();
  char byte;
  bool error;
  ASSERT_TRUE(reader.ReadByte(byte, error));
  EXPECT_EQ(byte, '<');
  EXPECT_FALSE(error);
}

TEST_F(UTFReaderTest, AnsiReadingSkipsAUtf8Mark) {
  UTFReader reader(Open(KitTest::Utf8Bytes(L"hi", true)), UTFReader::Ansi);
  reader.SetEncoding(UTFReader::Ansi);
  EXPECT_EQ(DecodeAll(reader), L"hi");
}

TEST_F(UTFReaderTest, ScanOperations) {
  UTFReader reader(Open("key = value;rest --x--->tail"), UTFReader::Utf8);
  reader.LoadWholeFile();
  std::wstring text;
  wchar_t c;
  // The stop character is consumed and returned in c but not added to the text, so the next scan
  // begins at the '='.
  ASSERT_TRUE(reader.ReadUntilAnyOf(text, c, L"= "));
  EXPECT_EQ(text, L"key");
  EXPECT_EQ(c, L' ');
  reader.SkipAnyOf(L" =", c);
  EXPECT_EQ(c, L'v');
  ASSERT_TRUE(reader.SkipUntil(L';'));
  ASSERT_TRUE(reader.SkipToAnyOf(L"-", c));
  // A failed partial match is not retried from its second character, so
  // the "-->" at the end of "--->" is missed.
  EXPECT_FALSE(reader.SkipPast(L"-->"));
  // The failed search has run to the end, so the byte scans need a fresh start.
  reader.Seek(0, SEEK_SET);
  EXPECT_TRUE(reader.SkipPastBytes("rest"));
  char byte;
  // Skipping returns the first byte outside the set, here the '-' of "--x"; the next call looks
  // for a byte inside its set and finds the '>'.
  ASSERT_TRUE(reader.SkipAnyOfBytes(" ", byte));
  EXPECT_EQ(byte, '-');
  ASSERT_TRUE(reader.SkipToAnyOfBytes(">t", byte));
  EXPECT_EQ(byte, '>');
  EXPECT_FALSE(reader.SkipToByte('#'));
}

TEST_F(UTFReaderTest, MemorySeekClampsAndCountsBackFromTheEnd) {
  UTFReader reader(Open("0123456789"), UTFReader::Ansi);
  reader.LoadWholeFile();
  // The rows build on each other: -9 from the 4 set before is held at 0. SEEK_END subtracts its
  // offset, so 3 gives 10 - 3 = 7, and -3 would pass the end and is held at 10.
  const struct {
    long offset;
    int origin;
    int expected;
  } cases[] = {{4, SEEK_SET, 4},
               {-9, SEEK_CUR, 0},
               {3, SEEK_END, 7},
               {-3, SEEK_END, 10},
               {99, SEEK_SET, 10}};
  for (const auto& c : cases) {
    reader.Seek(c.offset, c.origin);
    EXPECT_EQ(reader.GetPosition(), c.expected);
  }
  char out[4];
  reader.Seek(8, SEEK_SET);
  // Two bytes are left after position 8, so the count falls short of the four asked for.
  EXPECT_EQ(reader.ReadBytes(out, 1, 4), 2u);
}

TEST_F(UTFReaderTest, Utf16CopyBecomesUtf8) {
  UTFReader reader(Open(KitTest::Utf16BEBytes(L"<\u00e9\u20ac>", true)), UTFReader::Utf8);
  reader.LoadWholeFile();
  reader.ConvertToUtf8();
  EXPECT_EQ(reader.GetEncoding(), UTFReader::Utf8);
  // The converted buffer carries no mark, and the DecodeAll below gets the full text, so the
  // conversion also leaves the position at the start.
  EXPECT_EQ(std::string(reader.GetBuffer(), static_cast<std::size_t>(reader.GetBufferSize())),
            KitTest::Utf8Bytes(L"<\u00e9\u20ac>", false));
  EXPECT_EQ(DecodeAll(reader), L"<\u00e9\u20ac>");
}

// A caller that leaves room for the closing zero hands its memory over;
// one that does not gets a copy with the zero after the bytes.
TEST(UTFReaderBytesTest, BytesWithRoomForTheZeroAreTakenAsTheyAre) {
  for (const bool room : {true, false}) {
    std::vector<char> bytes = {'a', 'b', 'c'};
    if (room) bytes.reserve(4);
    // Confirms the setup, since the standard does not promise the capacity of a fresh vector.
    ASSERT_EQ(bytes.capacity() > bytes.size(), room);
    // Noted before the move: the same address afterwards means the memory was taken over, another
    // one that it was copied.
    const char* const data = bytes.data();
    UTFReader reader;
    reader.OpenBytes(std::move(bytes), UTFReader::Ansi);
    EXPECT_EQ(reader.GetBuffer() == data, room);
    ASSERT_EQ(reader.GetBufferSize(), 3);
    // Reads one byte past the reported size to see the closing zero, which GetBufferSize does not
    // count.
    EXPECT_EQ(std::string(reader.GetBuffer(), 4), std::string("abc", 4));
  }
}

TEST(UTFReaderNoFileTest, ReadsNothing) {
  UTFReader reader;
  wchar_t c;
  bool error;
  char byte;
  EXPECT_FALSE(reader.ReadCodeUnit(c, error));
  // Having no input counts as the end of the data, not as a broken sequence.
  EXPECT_FALSE(error);
  EXPECT_FALSE(reader.SkipToByte('a'));
  EXPECT_FALSE(reader.ReadByte(byte, error));
}

}  // namespace
