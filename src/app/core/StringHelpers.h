#pragma once

#include <string>

namespace Kit {

// Byte-wise case copies with the C library's toupper/tolower.
std::string ToUpperCopy(const std::string& s);
std::string ToLowerCopy(const std::string& s);

// Byte b becomes character b; no code page is involved.
std::wstring StringToWString(const std::string& s);

// Keeps the low byte of each character.
std::string WStringToString(const std::wstring& w);

// printf-style formatting with no fixed limit below 1,310,720 characters;
// longer output is cut to that size.
std::string FormatStringV(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Compares two paths ignoring letter case and every '/' and '\', so
// "Data\Game" equals "data/game/" and also "datagame".
bool PathsEqualNoCase(const std::string& a, const std::string& b);

std::wstring AppendChar(const std::wstring& w, wchar_t c);

}  // namespace Kit
