#include "app/core/XMLParser.h"

#include "app/core/StringConversion.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kit {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\n' || c == L'\t' || c == L'\r'; }

constexpr UTFReader::ByteSet kTextStops("<&");

// The scanner's byte classes, one bit per set the syntax stops at. The
// memory copy always ends in a zero byte, which every "skip to" scan stops
// at too, so that the scans need no bound check per byte; a zero byte
// inside the data is passed over.
enum : unsigned char {
  kNameEnd = 1,         // ends a tag name: '/', '>', blank, tab, CR, LF
  kTagBlank = 2,        // skipped between attributes: blank, tab, CR, LF
  kAttributeEnd = 4,    // ends an attribute name: '=', blank, CR, LF
  kAttributeBlank = 8,  // skipped around '=': blank, CR, LF
  kSlashOrClose = 16,   // '/' and '>'
  kTextStop = 32,       // ends a run of plain text: '<' and '&'
  kHigh = 64,           // bytes from 0x80, parts of longer UTF-8 characters
  kZero = 128,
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
  add("<&", kTextStop);
  for (int c = 0x80; c < 0x100; ++c) classes[c] |= kHigh;
  classes[0] = kZero;
  return classes;
}
constexpr std::array<unsigned char, 256> kClasses = MakeClasses();

[[gnu::always_inline]] inline unsigned char ClassOf(const char* p) {
  return kClasses[static_cast<unsigned char>(*p)];
}

#if defined(__SSE2__)
// Of the sixteen bytes of v, one byte of ones each for those equal to any
// of Cs.
template <char... Cs>
[[gnu::always_inline]] inline __m128i AnyOf(const __m128i v) {
  __m128i hits = _mm_setzero_si128();
  ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(Cs)))), ...);
  return hits;
}

// Of the sixteen bytes at p, one bit each for those that end a run of
// plain text ('<', '&', zero, and with high, bytes from 0x80).
template <bool kHighStops>
[[gnu::always_inline]] inline unsigned TextStopMask(const char* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i hits = AnyOf<'\0', '<', '&'>(v);
  // A byte from 0x80 has its top bit set.
  if constexpr (kHighStops) hits = _mm_or_si128(hits, v);
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

// The first byte from p of the class or zero; the closing zero stops the
// scan at end at the latest.
template <unsigned char kCls>
[[gnu::always_inline]] inline char* FirstStop(char* p, const char* end) {
  constexpr unsigned char stops = kCls | kZero;
#if defined(__SSE2__)
  // Text runs long: sixteen bytes a step while sixteen remain before the
  // end. Names and blanks are short, and the table is quicker for them.
  if constexpr (kCls == kTextStop || kCls == (kTextStop | kHigh)) {
    for (; end - p >= 16; p += 16)
      if (const unsigned mask = TextStopMask<(kCls & kHigh) != 0>(p); mask != 0)
        return p + std::countr_zero(mask);
  }
#endif
  // Four bytes a step, one loop branch for each four; the closing zero
  // stops every test, so no byte after it is read.
  for (;; p += 4) {
    if ((ClassOf(p) & stops) != 0) return p;
    if ((ClassOf(p + 1) & stops) != 0) return p + 1;
    if ((ClassOf(p + 2) & stops) != 0) return p + 2;
    if ((ClassOf(p + 3) & stops) != 0) return p + 3;
  }
}

// The first byte from p of the class, or end; the first zero byte passed
// over on the way goes into zero, when asked for and none was there yet.
template <unsigned char kCls>
[[gnu::always_inline]] inline char* SkipTo(char* p, const char* end, char** zero = nullptr) {
  for (;;) {
    p = FirstStop<kCls>(p, end);
    if (p >= end || *p != '\0') return p;
    if (zero != nullptr && *zero == nullptr) *zero = p;
    ++p;
  }
}

// The first byte from p outside the class (the closing zero is outside
// every class).
[[gnu::always_inline]] inline char* SkipOver(char* p, unsigned char cls) {
  while ((ClassOf(p) & cls) != 0) ++p;
  return p;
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

// The first byte from p equal to byte, or end. Most runs are short (the
// indentation before a tag, a value), so a few vectors of sixteen bytes
// (where the processor has them) and words are looked at before the
// library's search takes over.
[[gnu::always_inline]] inline char* Find(char* p, const char* end, char byte) {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(byte);
  for (const char* near = end - p > 32 ? p + 32 : end; near - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto marks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)));
    if (marks != 0) return p + std::countr_zero(marks);
  }
#endif
  if constexpr (kWordScans) {
    for (const char* near = end - p > 32 ? p + 32 : end; near - p >= 8; p += 8) {
      const std::uint64_t marks = BytesEqual(WordAt(p), byte);
      if (marks != 0) return p + std::countr_zero(marks) / 8;
    }
  }
  for (const char* near = end - p > 8 ? p + 8 : end; p < near; ++p)
    if (*p == byte) return p;
  if (p >= end) return const_cast<char*>(end);
  void* found = std::memchr(p, byte, static_cast<std::size_t>(end - p));
  return found == nullptr ? const_cast<char*>(end) : static_cast<char*>(found);
}

// The byte after the "-->" that ends a comment or declaration whose text
// starts at p, matched as the reader's SkipPastBytes matches it: a broken
// partial match starts over after the byte that broke it, so of a run of
// dashes before a '>' the match ends there only when the run's length is
// 2 more than a multiple of 3 ("--->" is passed over). Null when none
// comes before end.
char* PastCommentEnd(char* p, const char* end) {
  for (char* scan = p;;) {
    char* const close = Find(scan, end, '>');
    if (close >= end) return nullptr;
    const char* dash = close;
    while (dash > p && dash[-1] == '-') --dash;
    if ((close - dash) % 3 == 2) return close + 1;
    scan = close + 1;
  }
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

void XMLParser::Cut(char* byte) {
  if (*byte == '\n') ++mCutLineFeeds;
  *byte = '\0';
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
  const char* const end = bytes + mReader.GetBufferSize();
  char* p = bytes + mReader.GetPosition();
  for (;;) {
    p = Find(p, end, '<') + 1;
    if (p >= end) return AtEnd(false);
    const char c = *p++;
    if (c == '?') {
      p = Find(p, end, '>') + 1;
      if (p > end) return AtEnd(false);
    } else if (c == '!') {
      p = PastCommentEnd(p, end);
      if (p == nullptr) return AtEnd(true);
    } else if (c == '/') {
      mReader.SetPosition(static_cast<int>(p - bytes));
      return ReadEndTag(element);
    } else {
      return ReadStartTag(element, p - 1);
    }
  }
}

bool XMLParser::ReadStartTag(XMLElement& element, char* p) {
  char* const bytes = mReader.GetWritableBuffer();
  const char* const end = bytes + mReader.GetBufferSize();
  element.mType = XMLElement::TYPE_START;
  element.mName = p;
  // A file that ends inside a tag is cut short.
  p = SkipTo<kNameEnd>(p, end);
  if (p >= end) return AtEnd(true);
  const char stop = *p;
  Cut(p++);
  bool empty = stop == '/';
  const bool ignoreAttributes = mIgnoreAttributes;
  if (stop != '>') {
    while (!empty) {
      if (ignoreAttributes) {
        p = SkipTo<kSlashOrClose>(p, end);
        if (p >= end) return AtEnd(true);
        if (*p++ == '/') {
          if (p >= end) return AtEnd(true);
          // A '/' not followed by '>' is part of a value; the byte after it
          // has been read.
          if (*p++ != '>') continue;
          --p;
          empty = true;
          break;
        }
      } else {
        p = SkipOver(p, kTagBlank);
        if (p >= end) return AtEnd(true);
        const char b = *p;
        if (b == '/') {
          ++p;
          empty = true;
          break;
        }
        if (b != '>') {
          if (!ReadAttribute(element, p, end)) {
            mReader.SetPosition(static_cast<int>(p - bytes));
            return Fail();
          }
          continue;
        }
        ++p;
      }
      break;
    }
  }
  element.SortAttributes();
  mReader.SetPosition(static_cast<int>(p - bytes));
  if (!empty) {
    mState = READ_TEXT;
    return true;
  }
  mLastEmptyName = element.mName;
  mState = EMPTY_TAG_END;
  return true;
}

bool XMLParser::ReadAttribute(XMLElement& element, char*& p, const char* end) {
  const char* name = p;
  // A zero byte inside the data is passed over by the scan, but ends the
  // name.
  char* zero = nullptr;
  p = SkipTo<kAttributeEnd>(p, end, &zero);
  if (p >= end) return false;
  const auto length = static_cast<std::size_t>((zero != nullptr ? zero : p) - name);
  char b = *p;
  Cut(p++);
  if (b != '=') {
    p = SkipOver(p, kAttributeBlank);
    if (p >= end || *p++ != '=') return false;
  }
  p = SkipOver(p, kAttributeBlank);
  if (p >= end) return false;
  b = *p++;
  if (b != '"' && b != '\'') return false;
  const char* value = p;
  p = Find(p, end, b);
  if (p < end) {
    *p++ = '\0';
  } else {
    // An unclosed value runs to the end of the data; the copy keeps a zero
    // byte after its end, so the value stays terminated.
    mReader.PutByte(mReader.GetBufferSize() - 1, '\0');
  }
  element.AddAttributeIfNew(name, length, value);
  return true;
}

bool XMLParser::ReadEndTag(XMLElement& element) {
  char* const bytes = mReader.GetWritableBuffer();
  const char* const end = bytes + mReader.GetBufferSize();
  char* const name = bytes + mReader.GetPosition();
  char* const close = Find(name, end, '>');
  if (close >= end) return AtEnd(true);
  *close = '\0';
  mReader.SetPosition(static_cast<int>(close + 1 - bytes));
  element.mType = XMLElement::TYPE_END;
  element.mName = (*name == '\0' && mLastEmptyName != nullptr) ? mLastEmptyName : name;
  mState = READ_TAG;
  return true;
}

bool XMLParser::ReadText(XMLElement& element) {
  const int encoding = mReader.GetEncoding();
  // Blanks are single bytes in every 8-bit and UTF-8 text, so the common
  // run of indentation is skipped without decoding, and so are texts of
  // single-byte characters: they are kept as the bytes they are, to be
  // widened if the text is asked for.
  if (encoding == UTFReader::Ansi || encoding == UTFReader::Utf8 ||
      encoding == UTFReader::Unknown) {
    char* const bytes = mReader.GetWritableBuffer();
    const char* const end = bytes + mReader.GetBufferSize();
    char* const start = SkipOver(bytes + mReader.GetPosition(), kTagBlank);
    mState = READ_TAG;
    if (start >= end) {
      mReader.SetPosition(mReader.GetBufferSize());
      return false;
    }
    if (*start == '<') {
      mReader.SetPosition(static_cast<int>(start - bytes));
      return ReadTag(element);
    }
    // In UTF-8 a byte from 0x80 is part of a longer character.
    const bool ansi = encoding == UTFReader::Ansi;
    char* p = start;
    for (;;) {
      p = ansi ? SkipTo<kTextStop>(p, end) : SkipTo<kTextStop | kHigh>(p, end);
      if (p >= end || *p == '<') break;
      if (*p != '&') {
        mReader.SetPosition(static_cast<int>(start - bytes));
        return ReadDecodedText(element);
      }
      // An entity runs to its ';', whatever comes before that; with no
      // ';' the text ends before the '&' and the data with it.
      auto* semicolon =
          static_cast<char*>(std::memchr(p + 1, ';', static_cast<std::size_t>(end - p - 1)));
      if (semicolon == nullptr) {
        element.mType = XMLElement::TYPE_TEXT;
        element.SetTextBytes(start, static_cast<std::size_t>(p - start));
        mReader.SetPosition(mReader.GetBufferSize());
        return true;
      }
      p = semicolon + 1;
    }
    element.mType = XMLElement::TYPE_TEXT;
    element.SetTextBytes(start, static_cast<std::size_t>(p - start));
    mReader.SetPosition(static_cast<int>(p - bytes));
    return true;
  }
  return ReadDecodedText(element);
}

bool XMLParser::ReadDecodedText(XMLElement& element) {
  wchar_t c = 0;
  bool error = false;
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
      XMLElement::AppendEntity(element.mValue, name);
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

}  // namespace Kit
