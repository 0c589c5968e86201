#pragma once

#include <string>
#include <vector>

namespace Kit {

// Number conversions of the data loaders. Each stores the value and answers
// true, or stores the default and answers false when the text is out of
// range (or, for bools, not recognised). Always in the C locale.

// Hexadecimal after a lower-case "0x" (no range check), else decimal with
// leading blanks and a sign; text without digits gives 0 and true.
bool StringToInt(const char* text, int& out, int defaultValue);
// Only for text starting with "0x": the hexadecimal digits that follow.
bool ParseHex(const char* text, int& out);
// "true"/"false" in any case, or exactly "1"/"0".
bool StringToBool(const char* text, bool& out, bool defaultValue);
// Decimal floating point; text without a number gives 0 and true. A value
// beyond the float range, "nan" and "inf" give the default and false.
bool StringToFloat(const char* text, float& out, float defaultValue);

inline bool StringToInt(const std::string& text, int& out, int defaultValue) {
  return StringToInt(text.c_str(), out, defaultValue);
}
inline bool StringToBool(const std::string& text, bool& out, bool defaultValue) {
  return StringToBool(text.c_str(), out, defaultValue);
}
inline bool StringToFloat(const std::string& text, float& out, float defaultValue) {
  return StringToFloat(text.c_str(), out, defaultValue);
}

// printf-style formatting; the result is cut at 2047 characters.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// In place: "\\" becomes '\', "\n" or "\N" a line break, two blanks one.
void UnescapeWString(std::wstring& text);

// Appends the non-empty runs of text between delimiter characters.
void SplitString(const std::string& text, std::vector<std::string>& out,
                 const std::string& delimiters);

// In place, for paths holding "./" or ".\": "." and "dir\.." components
// are removed and the rest joined with '\'. Other paths stay as they are.
void NormalizePath(std::string& path);

}  // namespace Kit
