#pragma once

#include <string>

namespace KitTest {

// The bytes of a text in each encoding the text reader knows, for fixture
// files made on the fly. Characters are taken as 16-bit units.
std::string Utf8Bytes(const std::wstring& text, bool withMark);
std::string Utf16LEBytes(const std::wstring& text, bool withMark);
std::string Utf16BEBytes(const std::wstring& text, bool withMark);
// One byte per character, the low byte (8-bit "ANSI" text).
std::string AnsiBytes(const std::wstring& text);

bool WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

}  // namespace KitTest
