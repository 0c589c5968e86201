/*
 * Turns the bytes of an open file or of a memory copy into 16-bit characters. One source is active
 * at a time: while mFile is set the buffer is empty, and LoadWholeFile moves from the first to the
 * second. Byte and character operations share one read position and mostly draw on NextByte, so
 * they can be mixed. mAtStart says that a byte-order mark may still come; the first read deals
 * with it and clears the flag. UTF-16 text has to go through ConvertToUtf8 before byte scans see
 * one byte per ASCII character.
 */
#include "app/core/UTFReader.h"

#include "app/core/InputLimits.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Kit {

namespace {

bool InSet(std::wstring_view set, wchar_t c) { return set.find(c) != std::wstring_view::npos; }

// The last six bits are written by the shared line at the end, the higher ones by the branches.
// 0x20AC takes the middle branch and becomes E2 82 AC.
void AppendUtf8(std::vector<char>& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
    return;
  }
  if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  }
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

}  // namespace

UTFReader::UTFReader(PakFileHandle* file, int encoding) { Open(file, encoding); }

UTFReader::~UTFReader() { Close(); }

void UTFReader::Open(PakFileHandle* file, int encoding) {
  mBuffer.clear();
  mBufferSize = 0;
  mSwap = false;
  mFile = file;
  mPosition = 0;
  if (mFile != nullptr) {
    // A starting value: DetectBOM replaces it when the file begins with a mark.
    mEncoding = encoding;
    // A file handed over in the middle has no mark to skip at its read position.
    mAtStart = p_ftell(mFile) == 0;
    DetectBOM();
  } else {
    mAtStart = true;
  }
}

void UTFReader::OpenBytes(std::vector<char> bytes, int encoding) {
  Open(nullptr, encoding);
  mEncoding = encoding;
  // Taken before the bytes are moved away and before the closing zero is added, so the zero is not
  // counted. Empty input still leaves a one-byte buffer, which marks the memory copy as the
  // source.
  mBufferSize = static_cast<int>(bytes.size());
  mBuffer = std::move(bytes);
  mBuffer.push_back('\0');
}

void UTFReader::OpenFileBytes(std::vector<char> bytes, int encoding) {
  OpenBytes(std::move(bytes), encoding);
  // EncodingOfMark reads three bytes, so shorter input keeps the given encoding. The mark itself
  // stays in the buffer until the first read.
  if (mBufferSize >= 3) EncodingOfMark(reinterpret_cast<const unsigned char*>(mBuffer.data()));
}

void UTFReader::EncodingOfMark(const unsigned char* b) {
  if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    mEncoding = Utf8;
  } else if (b[0] == 0xFF && b[1] == 0xFE) {
    mEncoding = Utf16LE;
  } else if (b[0] == 0xFE && b[1] == 0xFF) {
    mEncoding = Utf16BE;
  }
}

// Looks at the start of the file wherever the read position is, then puts the position back. With
// fewer than three bytes the encoding stays as it was.
void UTFReader::DetectBOM() {
  if (mFile == nullptr) return;
  const long saved = p_ftell(mFile);
  p_fseek(mFile, 0, SEEK_SET);
  unsigned char b[3];
  if (p_fread(b, 1, 3, mFile) == 3) EncodingOfMark(b);
  p_fseek(mFile, saved, SEEK_SET);
}

void UTFReader::LoadWholeFile() {
  if (mFile == nullptr) return;
  if (mBuffer.empty()) {
    p_fseek(mFile, 0, SEEK_END);
    // A negative answer from p_ftell counts as an empty file.
    long size = std::max(p_ftell(mFile), 0L);
    p_fseek(mFile, 0, SEEK_SET);
    // A size the stream claims is checked before anything is allocated: a
    // text beyond one block is not read, as if it were empty.
    if (!InputLimits::BlockFits(static_cast<std::uint64_t>(size))) size = 0;
    mBuffer.assign(static_cast<std::size_t>(size) + 1, '\0');
    // A short read keeps only the bytes that arrived.
    const std::size_t got =
        size > 0 ? p_fread(mBuffer.data(), 1, static_cast<std::size_t>(size), mFile) : 0;
    mBuffer.resize(got + 1);
    mBuffer[got] = '\0';
    mBufferSize = static_cast<int>(got);
  }
  p_fseek(mFile, 0, SEEK_SET);
  mPosition = 0;
  // From here on reads use the memory copy; the handle is let go without being closed.
  mFile = nullptr;
}

// Converts from the read position on: what lies before it is not carried over, and the position
// restarts at 0. Pointers taken from GetBuffer earlier are invalid afterwards.
void UTFReader::ConvertToUtf8() {
  if (mBuffer.empty() || (mEncoding != Utf16LE && mEncoding != Utf16 && mEncoding != Utf16BE))
    return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(mBuffer.data());
  int pos = mPosition;
  bool swap = mSwap;
  if (pos + 1 < mBufferSize && bytes[pos] == 0xFF && bytes[pos + 1] == 0xFE) {
    swap = false;
    pos += 2;
  } else if (pos + 1 < mBufferSize && bytes[pos] == 0xFE && bytes[pos + 1] == 0xFF) {
    swap = true;
    pos += 2;
  }
  // Units are read low byte first and swapped if needed: bytes 00 41 give 0x4100, swapped 0x0041.
  auto unitAt = [&](int at) {
    const unsigned unit = bytes[at] | unsigned(bytes[at + 1]) << 8;
    return swap ? ((unit >> 8) | (unit << 8)) & 0xFFFF : unit;
  };
  std::vector<char> out;
  out.reserve(static_cast<std::size_t>(mBufferSize - pos) + 1);
  // A single byte left over at the end is dropped.
  while (pos + 1 < mBufferSize) {
    unsigned cp = unitAt(pos);
    pos += 2;
    if (cp >= 0xD800 && cp < 0xDC00 && pos + 1 < mBufferSize) {
      const unsigned low = unitAt(pos);
      if (low >= 0xDC00 && low < 0xE000) {
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        pos += 2;
      }
    }
    AppendUtf8(out, cp);
  }
  mBufferSize = static_cast<int>(out.size());
  out.push_back('\0');
  mBuffer = std::move(out);
  mPosition = 0;
  mSwap = false;
  // The new encoding also makes a second call return at once.
  mEncoding = Utf8;
}

void UTFReader::Close() {
  mBuffer.clear();
  mBufferSize = 0;
  mFile = nullptr;
  mSwap = false;
}

std::size_t UTFReader::ReadBytes(void* destination, std::size_t size, std::size_t count) {
  if (mFile != nullptr) return p_fread(destination, size, count, mFile);
  if (mBuffer.empty()) return 0;
  const auto remaining = static_cast<std::size_t>(mBufferSize - mPosition);
  // Dividing avoids an overflow in size * count. With 10 bytes left, size 4 and count 5, 5 > 10 /
  // 4, so all 10 bytes are taken, a partial last element included.
  const std::size_t n = (size != 0 && count > remaining / size) ? remaining : size * count;
  std::memcpy(destination, mBuffer.data() + mPosition, std::min(n, remaining));
  mPosition += static_cast<int>(std::min(n, remaining));
  return std::min(n, remaining);
}

void UTFReader::SeekSlow(long offset, int origin) {
  if (mFile != nullptr) {
    p_fseek(mFile, offset, origin);
    return;
  }
  long position = mPosition;
  if (origin == SEEK_SET) {
    position = offset;
  } else if (origin == SEEK_CUR) {
    position += offset;
  } else if (origin == SEEK_END) {
    position = mBufferSize - offset;
  }
  // Keeps the position between 0 and the size, which the subtractions from mBufferSize in the
  // reads rely on.
  mPosition = static_cast<int>(std::clamp(position, 0L, static_cast<long>(mBufferSize)));
}

int UTFReader::NextFileByte() {
  if (mFile == nullptr) return -1;
  unsigned char b;
  // The byte is unsigned, so 0xFF comes back as 255 and cannot be taken for the end mark -1.
  return p_fread(&b, 1, 1, mFile) == 1 ? b : -1;
}

// Reads up to three bytes and gives back those that are not part of a mark. It leaves the encoding
// alone.
void UTFReader::SkipBOM() {
  unsigned char b[3];
  int n = 0;
  while (n < 3) {
    const int c = NextByte();
    if (c < 0) break;
    b[n++] = static_cast<unsigned char>(c);
  }
  if (n == 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    // The mark is consumed.
  } else if (n == 3 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
    // A UTF-16 mark has two bytes, so the third one read is text and goes back.
    Seek(-1, SEEK_CUR);
  } else if (n > 0) {
    Seek(-n, SEEK_CUR);
  }
  mAtStart = false;
}

// A false result means the end of the input; error stays false here.
bool UTFReader::ReadByte(char& byte, bool& error) {
  error = false;
  if (mAtStart) SkipBOM();
  const int c = NextByte();
  if (c < 0) return false;
  byte = static_cast<char>(c);
  return true;
}

// The byte found is consumed, so the next read starts behind it. Without a match the input is used
// up.
bool UTFReader::SkipToByte(char byte) {
  if (mAtStart) SkipBOM();
  if (!mBuffer.empty()) {
    const char* start = mBuffer.data() + mPosition;
    const void* found = std::memchr(start, byte, static_cast<std::size_t>(mBufferSize - mPosition));
    if (found == nullptr) {
      mPosition = mBufferSize;
      return false;
    }
    mPosition = static_cast<int>(static_cast<const char*>(found) - mBuffer.data()) + 1;
    return true;
  }
  for (int c = NextByte(); c >= 0; c = NextByte()) {
    if (static_cast<char>(c) == byte) return true;
  }
  return false;
}

// The slower way behind ScanBuffer, for the first read and for files. On failure byte is left
// unchanged.
bool UTFReader::SkipUntilMembership(const ByteSet& set, bool member, char& byte) {
  if (mAtStart) SkipBOM();
  if (!mBuffer.empty()) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(mBuffer.data());
    int pos = mPosition;
    while (pos < mBufferSize && set.Has(bytes[pos]) != member) ++pos;
    if (pos >= mBufferSize) {
      mPosition = mBufferSize;
      return false;
    }
    byte = static_cast<char>(bytes[pos]);
    mPosition = pos + 1;
    return true;
  }
  for (int c = NextByte(); c >= 0; c = NextByte()) {
    if (set.Has(static_cast<unsigned char>(c)) == member) {
      byte = static_cast<char>(c);
      return true;
    }
  }
  return false;
}

bool UTFReader::SkipPastBytes(std::string_view pattern) {
  if (mAtStart) SkipBOM();
  std::size_t matched = 0;
  // An empty pattern has to return here, as the loop reads pattern[matched] before it compares
  // sizes.
  if (matched == pattern.size()) return true;
  for (int c = NextByte(); c >= 0; c = NextByte()) {
    // A failed partial match starts over with the next character; the one
    // that broke it is not tried as a new start.
    matched = static_cast<char>(c) == pattern[matched] ? matched + 1 : 0;
    if (matched == pattern.size()) return true;
  }
  return false;
}

void UTFReader::ReadAsciiRun(std::wstring& text, const ByteSet& stops) {
  // While a mark may still come nothing is read: the first character has to go through
  // ReadCodeUnit, which handles it.
  if (mBuffer.empty() || mAtStart ||
      (mEncoding != Ansi && mEncoding != Utf8 && mEncoding != Unknown))
    return;
  const auto* bytes = reinterpret_cast<const unsigned char*>(mBuffer.data());
  int pos = mPosition;
  while (pos < mBufferSize && bytes[pos] < 0x80 && !stops.Has(bytes[pos])) ++pos;
  // Widened in place, with no string made in between.
  const std::size_t had = text.size();
  text.resize(had + static_cast<std::size_t>(pos - mPosition));
  std::copy(bytes + mPosition, bytes + pos, text.begin() + static_cast<std::ptrdiff_t>(had));
  mPosition = pos;
}

// Hands out single 16-bit units, so a surrogate pair arrives as two characters. A lone last byte
// counts as the end of the input.
bool UTFReader::ReadUtf16(wchar_t& character) {
  for (;;) {
    const int lo = NextByte();
    const int hi = lo < 0 ? -1 : NextByte();
    if (hi < 0) return false;
    unsigned unit = static_cast<unsigned>(lo) | static_cast<unsigned>(hi) << 8;
    if (mAtStart) {
      mAtStart = false;
      if (unit == 0xFEFF || unit == 0xFFFE) {
        // Read low byte first, the mark FF FE gives 0xFEFF and needs no swap; FE FF gives 0xFFFE
        // and swaps every later unit.
        mSwap = unit == 0xFFFE;
        continue;
      }
    }
    if (mSwap) unit = ((unit >> 8) | (unit << 8)) & 0xFFFF;
    character = static_cast<wchar_t>(unit);
    return true;
  }
}

// Malformed input sets error and returns false, with the bytes read so far consumed. The end of
// the input before a lead byte returns false and leaves error alone.
bool UTFReader::ReadUtf8(wchar_t& character, bool& error) {
  for (;;) {
    const int lead = NextByte();
    if (lead < 0) return false;
    if (lead < 0x80) {
      character = static_cast<wchar_t>(lead);
      mAtStart = false;
      return true;
    }
    int length = 0;
    unsigned value = 0;
    // Continuation bytes cannot start a character, and leads from 0xFC up are refused.
    if ((lead & 0xC0) == 0x80 || lead >= 0xFC) {
      error = true;
      return false;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
    } else {
      length = 5;
      value = lead & 0x03;
    }
    int second = 0;
    for (int i = 1; i < length; ++i) {
      const int c = NextByte();
      if (c < 0 || (c & 0xC0) != 0x80) {
        error = true;
        return false;
      }
      if (i == 1) second = c;
      value = value << 6 | (static_cast<unsigned>(c) & 0x3F);
    }
    // Refuses values written with more bytes than they need. C0 80 would be 0 in two bytes, and E0
    // 9F BF would be 0x7FF, which fits in two.
    const bool overlong = (length == 2 && (lead & 0x1E) == 0) ||
                          (length == 3 && lead == 0xE0 && (second & 0x20) == 0) ||
                          (length == 4 && lead == 0xF0 && (second & 0x30) == 0) ||
                          (length == 5 && lead == 0xF8 && (second & 0x38) == 0);
    if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) {
      error = true;
      return false;
    }
    // Later in the text the same value is delivered as an ordinary character.
    if (value == 0xFEFF && mAtStart) {
      mAtStart = false;
      continue;
    }
    // Values above 0xFFFF keep their low 16 bits: 0x1F600 becomes 0xF600.
    character = static_cast<wchar_t>(value & 0xFFFF);
    mAtStart = false;
    return true;
  }
}

// The character scans below all read through here. On a false result, error tells malformed input
// from the end.
bool UTFReader::ReadCodeUnit(wchar_t& character, bool& error) {
  error = false;
  switch (mEncoding) {
    case Ansi: {
      char byte;
      if (!ReadByte(byte, error)) return false;
      // Bytes from 0x80 up are sign-extended before the mask: 0xE9 becomes 0xFFE9.
      character = static_cast<wchar_t>(static_cast<int>(static_cast<signed char>(byte)) & 0xFFFF);
      mAtStart = false;
      return true;
    }
    case Utf16LE:
    case Utf16:
    case Utf16BE:
      return ReadUtf16(character);
    case Unknown:
    case Utf8:
      return ReadUtf8(character, error);
    default:
      return false;
  }
}

// Like the scans after it, this stops at malformed input just as at the end, without telling the
// caller which it was.
bool UTFReader::SkipUntil(wchar_t character) {
  wchar_t c;
  bool error;
  while (ReadCodeUnit(c, error)) {
    if (c == character) return true;
  }
  return false;
}

bool UTFReader::SkipToAnyOf(std::wstring_view set, wchar_t& character) {
  wchar_t c;
  bool error;
  while (ReadCodeUnit(c, error)) {
    if (InSet(set, c)) {
      character = c;
      return true;
    }
  }
  return false;
}

void UTFReader::SkipAnyOf(std::wstring_view set, wchar_t& character) {
  wchar_t c;
  bool error;
  // With no result to return, a character of 0 tells the caller that the input ended first.
  character = 0;
  while (ReadCodeUnit(c, error)) {
    if (!InSet(set, c)) {
      character = c;
      return;
    }
  }
}

// Appends to what text already holds. The stop character is consumed and returned but not
// appended; on a false result the characters read so far stay in text.
bool UTFReader::ReadUntilAnyOf(std::wstring& text, wchar_t& character, std::wstring_view set) {
  wchar_t c;
  bool error;
  while (ReadCodeUnit(c, error)) {
    if (InSet(set, c)) {
      character = c;
      return true;
    }
    text += c;
  }
  return false;
}

// Matches decoded characters by the same rule as SkipPastBytes and leaves the position behind the
// pattern.
bool UTFReader::SkipPast(std::wstring_view pattern) {
  std::size_t matched = 0;
  if (pattern.empty()) return true;
  wchar_t c;
  bool error;
  while (ReadCodeUnit(c, error)) {
    matched = c == pattern[matched] ? matched + 1 : 0;
    if (matched == pattern.size()) return true;
  }
  return false;
}

}  // namespace Kit
