#include "app/core/XMLParser.h"

#include "app/core/StringConversion.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Kit {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\n' || c == L'\t' || c == L'\r'; }

using ByteSet = UTFReader::ByteSet;
constexpr ByteSet kTagNameEnd("/> \t\r\n");
constexpr ByteSet kTagBlanks(" \t\r\n");
constexpr ByteSet kSlashOrClose("/>");
constexpr ByteSet kAttributeNameEnd("= \r\n");
constexpr ByteSet kAttributeBlanks(" \r\n");
constexpr ByteSet kTextStops("<&");

}  // namespace

XMLParser::XMLParser() = default;

// The reader lets go of the file before the file closes.
XMLParser::~XMLParser() { mReader.Close(); }

bool XMLParser::OpenFile(const std::string& path, int encoding, bool forceEncoding) {
  mReader.Close();
  mFile = PakFile(path.c_str(), "rb");
  if (!mFile) {
    mFailed = true;
    return false;
  }
  mReader.Open(mFile.Get(), encoding);
  if (forceEncoding) mReader.SetEncoding(encoding);
  mReader.LoadWholeFile();
  mReader.ConvertToUtf8();
  Restart(path);
  return true;
}

void XMLParser::OpenBuffer(const std::string& name, std::vector<char> bytes, int encoding) {
  mReader.Close();
  mFile.Close();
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

bool XMLParser::NextElement(XMLElement& element) {
  element.Clear();
  if (mReader.GetBuffer() == nullptr) return false;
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

bool XMLParser::ReadTag(XMLElement& element) {
  for (;;) {
    if (!mReader.SkipToByte('<')) return false;
    char c;
    bool error;
    if (!mReader.ReadByte(c, error)) return false;
    if (c == '?') {
      if (!mReader.SkipToByte('>')) return false;
    } else if (c == '!') {
      if (!mReader.SkipPastBytes("-->")) return Fail();
    } else if (c == '/') {
      return ReadEndTag(element);
    } else {
      mReader.Seek(-1, SEEK_CUR);
      const bool read = ReadStartTag(element);
      element.SortAttributes();
      return read;
    }
  }
}

bool XMLParser::ReadStartTag(XMLElement& element) {
  element.mType = XMLElement::TYPE_START;
  element.mName = At(mReader.GetPosition());
  char end;
  // A file that ends inside a tag is cut short.
  if (!mReader.SkipToAnyOfBytes(kTagNameEnd, end)) return Fail();
  CutBeforePosition();
  if (end == '>') {
    mState = READ_TEXT;
    return true;
  }
  bool empty = end == '/';
  while (!empty) {
    char b;
    if (mIgnoreAttributes) {
      if (!mReader.SkipToAnyOfBytes(kSlashOrClose, b)) return Fail();
      if (b == '/') {
        char next;
        bool error;
        if (!mReader.ReadByte(next, error)) return Fail();
        if (next != '>') continue;
        mReader.Seek(-1, SEEK_CUR);
        empty = true;
        break;
      }
    } else {
      if (!mReader.SkipAnyOfBytes(kTagBlanks, b)) return Fail();
      if (b == '/') {
        empty = true;
        break;
      }
      if (b != '>') {
        mReader.Seek(-1, SEEK_CUR);
        if (!ReadAttribute(element)) return Fail();
        continue;
      }
    }
    mState = READ_TEXT;
    return true;
  }
  mLastEmptyName = element.mName;
  mState = EMPTY_TAG_END;
  return true;
}

bool XMLParser::ReadAttribute(XMLElement& element) {
  const char* name = At(mReader.GetPosition());
  char b;
  if (!mReader.SkipToAnyOfBytes(kAttributeNameEnd, b)) return false;
  CutBeforePosition();
  if (b != '=' && (!mReader.SkipAnyOfBytes(kAttributeBlanks, b) || b != '=')) return false;
  if (!mReader.SkipAnyOfBytes(kAttributeBlanks, b) || (b != '"' && b != '\'')) return false;
  const char* value = At(mReader.GetPosition());
  if (mReader.SkipToByte(b)) {
    CutBeforePosition();
  } else {
    // An unclosed value runs to the end of the data; the copy keeps a zero
    // byte after its end, so the value stays terminated.
    mReader.PutByte(mReader.GetBufferSize() - 1, '\0');
  }
  element.AddAttributeIfNew(name, value);
  return true;
}

bool XMLParser::ReadEndTag(XMLElement& element) {
  const char* name = At(mReader.GetPosition());
  if (!mReader.SkipToByte('>')) return Fail();
  CutBeforePosition();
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
  if (mReader.GetEncoding() == UTFReader::Ansi || mReader.GetEncoding() == UTFReader::Utf8 ||
      mReader.GetEncoding() == UTFReader::Unknown) {
    char b;
    if (mReader.SkipAnyOfBytes(kTagBlanks, b)) mReader.Seek(-1, SEEK_CUR);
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
