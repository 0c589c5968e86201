#pragma once

#include "app/core/PakInterfaceBase.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kit {

// Reads a text file of the file layer, or a copy of it in memory, character
// by character. Decodes 8-bit, UTF-8 and UTF-16 text into 16-bit characters
// (held in wchar_t, masked to 16 bits), and offers raw byte operations for
// the XML parser, which cuts names in place in the memory copy.
class UTFReader {
 public:
  enum Encoding : int { Unknown = 0, Ansi = 1, Utf8 = 2, Utf16LE = 3, Utf16 = 4, Utf16BE = 5 };

  UTFReader() = default;
  UTFReader(PakFileHandle* file, int encoding);
  ~UTFReader();
  UTFReader(const UTFReader&) = delete;
  UTFReader& operator=(const UTFReader&) = delete;

  // The file is not owned: the reader never closes it.
  void Open(PakFileHandle* file, int encoding);
  void SetEncoding(int encoding) { mEncoding = encoding; }
  int GetEncoding() const { return mEncoding; }
  void DetectBOM();
  void LoadWholeFile();
  // Rewrites a UTF-16 memory copy as UTF-8 and reads it as such from then
  // on, so that byte operations see one byte per ASCII character. Does
  // nothing for other encodings or without a memory copy.
  void ConvertToUtf8();
  void Close();

  std::size_t ReadBytes(void* destination, std::size_t size, std::size_t count);
  void Seek(long offset, int origin);
  void PutByte(int position, char byte);

  bool ReadByte(char& byte, bool& error);
  bool SkipToByte(char byte);
  bool SkipToAnyOfBytes(std::string_view set, char& byte);
  bool SkipAnyOfBytes(std::string_view set, char& byte);
  bool SkipPastBytes(std::string_view pattern);

  bool ReadCodeUnit(wchar_t& character, bool& error);
  bool SkipUntil(wchar_t character);
  bool SkipToAnyOf(std::wstring_view set, wchar_t& character);
  void SkipAnyOf(std::wstring_view set, wchar_t& character);
  bool ReadUntilAnyOf(std::wstring& text, wchar_t& character, std::wstring_view set);
  bool SkipPast(std::wstring_view pattern);

  // The memory copy (always followed by one zero byte) and the read
  // position in it.
  const char* GetBuffer() const { return mBuffer.empty() ? nullptr : mBuffer.data(); }
  int GetBufferSize() const { return mBufferSize; }
  int GetPosition() const { return mPosition; }

 private:
  using ByteTable = std::array<bool, 256>;

  // The next raw byte, or -1 at the end.
  int NextByte();
  void SkipBOM();
  bool ReadUtf8(wchar_t& character, bool& error);
  bool ReadUtf16(wchar_t& character);
  const ByteTable& TableFor(std::string_view set);

  PakFileHandle* mFile = nullptr;
  int mBufferSize = 0;
  std::vector<char> mBuffer;
  int mPosition = 0;
  bool mAtStart = false;
  bool mSwap = false;
  int mEncoding = Unknown;

  struct CachedTable {
    std::string mSet;
    ByteTable mTable{};
  };
  std::array<CachedTable, 4> mTables;
  std::size_t mNextTable = 0;
};

}  // namespace Kit
