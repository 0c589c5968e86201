#pragma once

#include "app/core/PakInterfaceBase.h"

#include <algorithm>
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

  // A set of bytes for the byte scans, built once (the XML parser keeps its
  // sets as constants).
  class ByteSet {
   public:
    constexpr explicit ByteSet(std::string_view bytes) {
      for (const char c : bytes) mTable[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool Has(unsigned char c) const { return mTable[c]; }

   private:
    std::array<bool, 256> mTable{};
  };

  UTFReader() = default;
  UTFReader(PakFileHandle* file, int encoding);
  ~UTFReader();
  UTFReader(const UTFReader&) = delete;
  UTFReader& operator=(const UTFReader&) = delete;

  // The file is not owned: the reader never closes it.
  void Open(PakFileHandle* file, int encoding);
  // Reads bytes already in memory, in the given encoding (no mark is
  // looked for). Bytes with room for one more (a capacity beyond their
  // size, as the file layer's whole-file reads leave) are read where they
  // are; others are copied once to append the closing zero.
  void OpenBytes(std::vector<char> bytes, int encoding);
  // Reads the bytes of a whole file, from its start: a byte-order mark at
  // their start sets the encoding, as DetectBOM does for a file.
  void OpenFileBytes(std::vector<char> bytes, int encoding);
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
  void Seek(long offset, int origin) {
    // Stepping back inside the memory copy is the parser's common move.
    if (mFile == nullptr && origin == SEEK_CUR && offset < 0 && mPosition + offset >= 0) {
      mPosition += static_cast<int>(offset);
      return;
    }
    SeekSlow(offset, origin);
  }
  void PutByte(int position, char byte) {
    if (position >= 0 && position < mBufferSize) mBuffer[static_cast<std::size_t>(position)] = byte;
  }

  bool ReadByte(char& byte, bool& error);
  bool SkipToByte(char byte);
  bool SkipToAnyOfBytes(std::string_view set, char& byte) {
    return SkipToAnyOfBytes(ByteSet(set), byte);
  }
  bool SkipAnyOfBytes(std::string_view set, char& byte) {
    return SkipAnyOfBytes(ByteSet(set), byte);
  }
  // The parser calls these for every name and blank: the memory copy's
  // case is worked here, the rest in SkipUntilMembership.
  bool SkipToAnyOfBytes(const ByteSet& set, char& byte) { return ScanBuffer(set, true, byte); }
  bool SkipAnyOfBytes(const ByteSet& set, char& byte) { return ScanBuffer(set, false, byte); }
  bool SkipPastBytes(std::string_view pattern);

  // Appends bytes below 0x80 that are not in stops, as characters, up to
  // the first other byte, which is not consumed. For 8-bit and UTF-8 text in
  // memory, where such bytes are characters of their own.
  void ReadAsciiRun(std::wstring& text, const ByteSet& stops);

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

  // For the XML parser's scanner, which works on the memory copy directly:
  // the copy itself, a new read position in it (clamped to the copy), and
  // the byte-order mark skipped as the first byte operation would.
  char* GetWritableBuffer() { return mBuffer.empty() ? nullptr : mBuffer.data(); }
  void SetPosition(int position) { mPosition = std::clamp(position, 0, mBufferSize); }
  void SkipMarkIfAtStart() {
    if (mAtStart) SkipBOM();
  }

 private:
  // Skips to the first byte whose membership of set equals member, consumes
  // it and returns it in byte; false at the end of the input.
  bool SkipUntilMembership(const ByteSet& set, bool member, char& byte);
  bool ScanBuffer(const ByteSet& set, bool member, char& byte) {
    if (mAtStart || mBuffer.empty()) return SkipUntilMembership(set, member, byte);
    const auto* bytes = reinterpret_cast<const unsigned char*>(mBuffer.data());
    int pos = mPosition;
    const int end = mBufferSize;
    while (pos < end && set.Has(bytes[pos]) != member) ++pos;
    if (pos >= end) {
      mPosition = end;
      return false;
    }
    byte = static_cast<char>(bytes[pos]);
    mPosition = pos + 1;
    return true;
  }
  // The next raw byte, or -1 at the end.
  int NextByte() {
    if (!mBuffer.empty()) {
      if (mPosition >= mBufferSize) return -1;
      return static_cast<unsigned char>(mBuffer[static_cast<std::size_t>(mPosition++)]);
    }
    return NextFileByte();
  }
  int NextFileByte();
  void SeekSlow(long offset, int origin);
  void SkipBOM();
  // The encoding a file's first three bytes mark, if they are a mark.
  void EncodingOfMark(const unsigned char* b);
  bool ReadUtf8(wchar_t& character, bool& error);
  bool ReadUtf16(wchar_t& character);

  PakFileHandle* mFile = nullptr;
  int mBufferSize = 0;
  std::vector<char> mBuffer;
  int mPosition = 0;
  bool mAtStart = false;
  bool mSwap = false;
  int mEncoding = Unknown;
};

}  // namespace Kit
