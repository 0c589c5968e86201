#include "app/core/XMLParser.h"

#include "app/core/StringConversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace Kit {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\n' || c == L'\t' || c == L'\r'; }

using ByteSet = UTFReader::ByteSet;
constexpr ByteSet kTextStops("<&");

// The scanner's byte classes, one bit per set the tag syntax stops at. The
// memory copy always ends in a zero byte, which every "skip to" scan stops
// at too, so that the scans need no bound check per byte; a zero byte
// inside the data is passed over.
enum : unsigned char {
  kNameEnd = 1,         // ends a tag name: '/', '>', blank, tab, CR, LF
  kTagBlank = 2,        // skipped between attributes: blank, tab, CR, LF
  kAttributeEnd = 4,    // ends an attribute name: '=', blank, CR, LF
  kAttributeBlank = 8,  // skipped around '=': blank, CR, LF
  kSlashOrClose = 16,   // '/' and '>'
  kZero = 32,
};

constexpr std::array<unsigned char, 256> MakeClasses() {
  std::array<unsigned char, 256> classes{};
  const auto add = [&classes](const char* bytes, unsigned char bit) {
    for (; *bytes != '\0'; ++bytes) classes[static_cast<unsigned char>(*bytes)] |= bit;
  };
  add("/> \t\r\n", kNameEnd);
  add(" \t\r\n", kTagBlank);
  add("= \r\n", kAttributeEnd);
  add(" \r\n", kAttributeBlank);
  add("/>", kSlashOrClose);
  classes[0] = kZero;
  return classes;
}
constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

// The first position from pos holding a byte of the class, or end.
int SkipTo(const char* bytes, int pos, int end, unsigned char cls) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  for (;;) {
    while ((kClasses[b[pos]] & (cls | kZero)) == 0) ++pos;
    if (pos >= end || b[pos] != 0) return pos;
    ++pos;
  }
}

// Find looks at eight bytes at a time while eight remain before the end.
// In a word read from memory the first byte is the lowest on a
// little-endian machine; elsewhere only the byte loop runs.
constexpr bool kWordScans = std::endian::native == std::endian::little;
constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

std::uint64_t WordAt(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The high bit of every byte of word equal to byte. A borrow can only mark
// a byte after one that is marked, so the lowest mark is exact.
std::uint64_t BytesEqual(std::uint64_t word, char byte) {
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
  return (x - kOnes) & ~x & kHighs;
}

// The first position from pos holding a byte outside the class, or end.
int SkipOver(const char* bytes, int pos, unsigned char cls) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  while ((kClasses[b[pos]] & cls) != 0) ++pos;
  return pos;
}

// The first position from pos holding byte, or end. Most runs are short
// (the indentation before a tag, a value), so a few words are looked at
// before the library's search takes over.
int Find(const char* bytes, int pos, int end, char byte) {
  if constexpr (kWordScans) {
    for (const int near = std::min(end, pos + 32); pos + 8 <= near; pos += 8) {
      const std::uint64_t marks = BytesEqual(WordAt(bytes + pos), byte);
      if (marks != 0) return pos + std::countr_zero(marks) / 8;
    }
  }
  for (const int near = std::min(end, pos + 8); pos < near; ++pos)
    if (bytes[pos] == byte) return pos;
  if (pos >= end) return end;
  const void* found = std::memchr(bytes + pos, byte, static_cast<std::size_t>(end - pos));
  return found == nullptr ? end : static_cast<int>(static_cast<const char*>(found) - bytes);
}

}  // namespace

XMLParser::XMLParser() = default;

XMLParser::~XMLParser() = default;

bool XMLParser::OpenFile(const std::string& path, int encoding, bool forceEncoding) {
  mReader.Close();
  // The file is read once, straight into the memory the parser cuts in.
  std::vector<char> bytes;
  if (!p_freadall(path.c_str(), bytes)) {
    mFailed = true;
    return false;
  }
  mReader.OpenFileBytes(std::move(bytes), encoding);
  if (forceEncoding) mReader.SetEncoding(encoding);
  mReader.ConvertToUtf8();
  Restart(path);
  return true;
}

void XMLParser::OpenBuffer(const std::string& name, std::vector<char> bytes, int encoding) {
  mReader.Close();
  mReader.OpenBytes(std::move(bytes), encoding);
  Restart(name);
}

void XMLParser::Restart(const std::string& name) {
  mFileName = name;
  mFailed = false;
  mLastEmptyName = nullptr;
  mCutLineFeeds = 0;
  mState = READ_TAG;
}

bool XMLParser::Fail() {
  mFailed = true;
  return false;
}

int XMLParser::GetCurrentLineNum() const {
  const char* buffer = mReader.GetBuffer();
  if (buffer == nullptr) return 1;
  return 1 + mCutLineFeeds +
         static_cast<int>(std::count(buffer, buffer + mReader.GetPosition(), '\n'));
}

void XMLParser::CutBeforePosition() {
  const int position = mReader.GetPosition() - 1;
  if (*At(position) == '\n') ++mCutLineFeeds;
  mReader.PutByte(position, '\0');
}

void XMLParser::Cut(char* bytes, int position) {
  if (bytes[position] == '\n') ++mCutLineFeeds;
  bytes[position] = '\0';
}

bool XMLParser::NextElement(XMLElement& element) {
  element.Clear();
  if (mReader.GetBuffer() == nullptr) return false;
  mReader.SkipMarkIfAtStart();
  switch (mState) {
    case EMPTY_TAG_END:
      return ReadEndTag(element);
    case READ_TEXT:
      return ReadText(element);
    default:
      return ReadTag(element);
  }
}

bool XMLParser::SkipToEnd(const char* name) {
  XMLElement scratch(false);
  while (NextElement(scratch)) {
    if (scratch.mType == XMLElement::TYPE_END && std::strcmp(scratch.mName, name) == 0) return true;
  }
  return false;
}

bool XMLParser::AtEnd(bool failed) {
  mReader.SetPosition(mReader.GetBufferSize());
  return failed ? Fail() : false;
}

bool XMLParser::ReadTag(XMLElement& element) {
  char* const bytes = mReader.GetWritableBuffer();
  const int end = mReader.GetBufferSize();
  int pos = mReader.GetPosition();
  for (;;) {
    pos = Find(bytes, pos, end, '<') + 1;
    if (pos >= end) return AtEnd(false);
    const char c = bytes[pos++];
    if (c == '?') {
      pos = Find(bytes, pos, end, '>') + 1;
      if (pos > end) return AtEnd(false);
    } else if (c == '!') {
      mReader.SetPosition(pos);
      if (!mReader.SkipPastBytes("-->")) return Fail();
      pos = mReader.GetPosition();
    } else if (c == '/') {
      mReader.SetPosition(pos);
      return ReadEndTag(element);
    } else {
      mReader.SetPosition(pos - 1);
      const bool read = ReadStartTag(element);
      element.SortAttributes();
      return read;
    }
  }
}

bool XMLParser::ReadStartTag(XMLElement& element) {
  char* const bytes = mReader.GetWritableBuffer();
  const int end = mReader.GetBufferSize();
  int pos = mReader.GetPosition();
  element.mType = XMLElement::TYPE_START;
  element.mName = bytes + pos;
  // A file that ends inside a tag is cut short.
  pos = SkipTo(bytes, pos, end, kNameEnd);
  if (pos >= end) return AtEnd(true);
  const char stop = bytes[pos];
  Cut(bytes, pos++);
  bool empty = stop == '/';
  if (stop != '>') {
    while (!empty) {
      if (mIgnoreAttributes) {
        pos = SkipTo(bytes, pos, end, kSlashOrClose);
        if (pos >= end) return AtEnd(true);
        if (bytes[pos++] == '/') {
          if (pos >= end) return AtEnd(true);
          // A '/' not followed by '>' is part of a value; the byte after it
          // has been read.
          if (bytes[pos++] != '>') continue;
          --pos;
          empty = true;
          break;
        }
      } else {
        pos = SkipOver(bytes, pos, kTagBlank);
        if (pos >= end) return AtEnd(true);
        const char b = bytes[pos++];
        if (b == '/') {
          empty = true;
          break;
        }
        if (b != '>') {
          if (!ReadAttribute(element, bytes, --pos)) {
            mReader.SetPosition(pos);
            return Fail();
          }
          continue;
        }
      }
      break;
    }
  }
  mReader.SetPosition(pos);
  if (!empty) {
    mState = READ_TEXT;
    return true;
  }
  mLastEmptyName = element.mName;
  mState = EMPTY_TAG_END;
  return true;
}

bool XMLParser::ReadAttribute(XMLElement& element, char* bytes, int& pos) {
  const int end = mReader.GetBufferSize();
  const char* name = bytes + pos;
  pos = SkipTo(bytes, pos, end, kAttributeEnd);
  if (pos >= end) return false;
  char b = bytes[pos];
  Cut(bytes, pos++);
  if (b != '=') {
    pos = SkipOver(bytes, pos, kAttributeBlank);
    if (pos >= end || bytes[pos++] != '=') return false;
  }
  pos = SkipOver(bytes, pos, kAttributeBlank);
  if (pos >= end) return false;
  b = bytes[pos++];
  if (b != '"' && b != '\'') return false;
  const char* value = bytes + pos;
  pos = Find(bytes, pos, end, b);
  if (pos < end) {
    bytes[pos++] = '\0';
  } else {
    // An unclosed value runs to the end of the data; the copy keeps a zero
    // byte after its end, so the value stays terminated.
    bytes[end - 1] = '\0';
  }
  element.AddAttributeIfNew(name, value);
  return true;
}

bool XMLParser::ReadEndTag(XMLElement& element) {
  char* const bytes = mReader.GetWritableBuffer();
  const int end = mReader.GetBufferSize();
  const int pos = mReader.GetPosition();
  const char* name = bytes + pos;
  const int close = Find(bytes, pos, end, '>');
  if (close >= end) return AtEnd(true);
  bytes[close] = '\0';
  mReader.SetPosition(close + 1);
  element.mType = XMLElement::TYPE_END;
  element.mName = (*name == '\0' && mLastEmptyName != nullptr) ? mLastEmptyName : name;
  mState = READ_TAG;
  return true;
}

bool XMLParser::ReadText(XMLElement& element) {
  wchar_t c = 0;
  bool error = false;
  // Blanks are single bytes in every 8-bit and UTF-8 text, so the common
  // run of indentation is skipped without decoding.
  // The usual case, nothing but indentation before the next tag, needs no
  // decoding at all.
  if (mReader.GetEncoding() == UTFReader::Ansi || mReader.GetEncoding() == UTFReader::Utf8 ||
      mReader.GetEncoding() == UTFReader::Unknown) {
    const int pos = SkipOver(mReader.GetBuffer(), mReader.GetPosition(), kTagBlank);
    mReader.SetPosition(pos);
    if (pos >= mReader.GetBufferSize()) {
      mState = READ_TAG;
      return false;
    }
    if (mReader.GetBuffer()[pos] == '<') {
      mState = READ_TAG;
      return ReadTag(element);
    }
  }
  for (;;) {
    if (mReader.ReadCodeUnit(c, error)) {
      if (!IsBlank(c)) break;
    } else if (!error) {
      mState = READ_TAG;
      return false;
    }
  }
  if (c == L'<') {
    mReader.Seek(-1, SEEK_CUR);
    mState = READ_TAG;
    return ReadTag(element);
  }
  element.mType = XMLElement::TYPE_TEXT;
  for (;;) {
    if (c == L'<') {
      mReader.Seek(-1, SEEK_CUR);
      break;
    }
    if (c == L'&') {
      const char* name = At(mReader.GetPosition());
      if (!mReader.SkipToByte(';')) break;
      CutBeforePosition();
      AppendEntity(element, name);
    } else {
      element.mValue += c;
      mReader.ReadAsciiRun(element.mValue, kTextStops);
    }
    // A character that can't be decoded is dropped.
    while (!mReader.ReadCodeUnit(c, error)) {
      if (!error) {
        mState = READ_TAG;
        return true;
      }
    }
  }
  mState = READ_TAG;
  return true;
}

void XMLParser::AppendEntity(XMLElement& element, const char* name) {
  static constexpr struct {
    const char* mName;
    wchar_t mCharacter;
  } kNamed[] = {{"quot", L'"'}, {"apos", L'\''}, {"amp", L'&'}, {"lt", L'<'},
                {"gt", L'>'},   {"nbsp", L' '},  {"cr", L'\n'}};
  for (const auto& entity : kNamed) {
    if (std::strcmp(name, entity.mName) == 0) {
      element.mValue += entity.mCharacter;
      return;
    }
  }
  int code = 0;
  if (name[0] == '#' && StringToInt(name + 1, code, 0))
    element.mValue += static_cast<wchar_t>(code & 0xFFFF);
}

}  // namespace Kit
