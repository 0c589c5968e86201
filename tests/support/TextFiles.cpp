/*
 * Turns wide text into the bytes of several encodings, with an optional byte order mark for the
 * Unicode ones, and moves raw bytes to and from files.
 */
#include "support/TextFiles.h"

#include <fstream>
#include <iterator>

namespace KitTest {

std::string Utf8Bytes(const std::wstring& text, bool withMark) {
  std::string out = withMark ? "\xEF\xBB\xBF" : "";
  for (const wchar_t wc : text) {
    // Keeps 16 bits per character, so three bytes are the longest form: 0x20AC becomes E2 82 AC.
    const unsigned c = static_cast<unsigned>(wc) & 0xFFFF;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf16LEBytes(const std::wstring& text, bool withMark) {
  std::string out = withMark ? "\xFF\xFE" : "";
  for (const wchar_t wc : text) {
    // Low byte first: 0x20AC becomes AC 20.
    out += static_cast<char>(wc & 0xFF);
    out += static_cast<char>((wc >> 8) & 0xFF);
  }
  return out;
}

std::string Utf16BEBytes(const std::wstring& text, bool withMark) {
  std::string out = withMark ? "\xFE\xFF" : "";
  for (const wchar_t wc : text) {
    out += static_cast<char>((wc >> 8) & 0xFF);
    out += static_cast<char>(wc & 0xFF);
  }
  return out;
}

std::string AnsiBytes(const std::wstring& text) {
  std::string out;
  // Keeps just the low byte, so only characters up to 0xFF retain their value.
  for (const wchar_t wc : text) out += static_cast<char>(wc & 0xFF);
  return out;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // If the file did not open, this writes nothing and the result is false.
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened reads as an empty string, just like an empty file.
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace KitTest
