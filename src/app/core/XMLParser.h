#pragma once

#include "app/core/PakInterfaceBase.h"
#include "app/core/UTFReader.h"
#include "app/core/XMLElement.h"

#include <string>
#include <vector>

namespace Kit {

// The program's one XML reader: a forgiving pull parser that hands out one
// start tag, end tag or text at a time. The whole file is read into memory
// and names and attribute texts are cut in place there with zero bytes;
// only text is decoded, with the reader's encoding (8-bit text, and UTF-8 text
// of single bytes, when it is asked for). A file that starts with
// a UTF-16 mark (and whose encoding is not forced) is converted to UTF-8
// when it is loaded, so its names and attributes come out as UTF-8 bytes.
class XMLParser {
 public:
  XMLParser();
  virtual ~XMLParser();
  XMLParser(const XMLParser&) = delete;
  XMLParser& operator=(const XMLParser&) = delete;

  // encoding is one of UTFReader::Encoding; a byte-order mark may change it
  // unless forceEncoding is set.
  bool OpenFile(const std::string& path, int encoding, bool forceEncoding);
  // Parses bytes already in memory; name stands for the file in messages.
  void OpenBuffer(const std::string& name, std::vector<char> bytes, int encoding);
  // False at the end of the data, and on a syntax error, which sets failed.
  bool NextElement(XMLElement& element);
  // Reads up to the first end tag of that name, without counting nesting.
  bool SkipToEnd(const char* name);
  bool HasFailed() const { return mFailed; }
  std::string GetFileName() const { return mFileName; }
  int GetCurrentLineNum() const;
  void SetIgnoreAttributes(bool ignore) { mIgnoreAttributes = ignore; }

 private:
  enum State : int { READ_TAG = 0, EMPTY_TAG_END = 1, READ_TEXT = 2 };

  bool ReadTag(XMLElement& element);
  // Reads the start tag whose name begins at p, in the memory copy.
  bool ReadStartTag(XMLElement& element, char* p);
  // Reads one attribute at p, in the memory copy, and moves p past it;
  // false when it cannot be read.
  [[gnu::always_inline]] inline bool ReadAttribute(XMLElement& element, char*& p, const char* end);
  bool ReadEndTag(XMLElement& element);
  bool ReadText(XMLElement& element);
  // Reads text character by character in the reader's encoding.
  bool ReadDecodedText(XMLElement& element);
  bool Fail();
  // A fresh reading position, after the reader got its data.
  void Restart(const std::string& name);
  // Where the memory copy's byte at position lies, as a name pointer.
  const char* At(int position) const { return mReader.GetBuffer() + position; }
  // Ends the text that started before the byte just read. A line feed cut
  // this way still counts for the line numbers of later messages.
  void CutBeforePosition();
  // Ends a name at byte of the memory copy, the same way.
  void Cut(char* byte);
  // Moves to the end of the data: answers false, and fails when asked to.
  bool AtEnd(bool failed);

  UTFReader mReader;
  std::string mFileName;
  bool mFailed = false;
  const char* mLastEmptyName = nullptr;
  int mCutLineFeeds = 0;
  bool mIgnoreAttributes = false;
  int mState = READ_TAG;
};

}  // namespace Kit
