/*
 * Turns text from data files into numbers and bools, formats text, and splits and tidies strings
 * and paths. The number and bool parsers report success in their return value and put the result
 * in out; StringToInt tries ParseHex before it reads decimal. NormalizePath cuts its path with
 * SplitString and joins again the pieces it keeps. The only state held between calls is each
 * thread's set of format buffers.
 */
#include "app/core/StringConversion.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Kit {

namespace {

constexpr int kFormatBufferSize = 2048;
constexpr int kFormatBufferCount = 4;

// Each thread formats into its own buffers: the loader thread formats too.
thread_local char tFormatBuffers[kFormatBufferCount][kFormatBufferSize];
thread_local int tFormatIndex = 0;

bool EqualsNoCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  // At least one string has ended here, so this holds only when both have: "tru" does not equal
  // "true".
  return *a == *b;
}

}  // namespace

// On false, out is left untouched. The digits stop at the first other character, and bits shifted
// past the top are lost: "0xFFFFFFFF" gives -1, and "0x" alone gives 0.
bool ParseHex(const char* text, int& out) {
  if (text == nullptr || text[0] != '0' || text[1] != 'x') return false;
  unsigned value = 0;
  for (const char* p = text + 2;; ++p) {
    const char c = *p;
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = unsigned(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = unsigned(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = unsigned(c - 'A' + 10);
    } else {
      break;
    }
    value = value << 4 | digit;
  }
  out = static_cast<int>(value);
  return true;
}

bool StringToInt(const char* text, int& out, int defaultValue) {
  if (text == nullptr) {
    out = defaultValue;
    return false;
  }
  // Hexadecimal has to be tried first, because the decimal reading of "0x1F" would stop at the 'x'
  // and give 0.
  if (ParseHex(text, out)) return true;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make a
  // good number fail.
  errno = 0;
  const long long value = std::strtoll(text, nullptr, 10);
  if (errno == ERANGE || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max()) {
    out = defaultValue;
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool StringToBool(const char* text, bool& out, bool defaultValue) {
  if (text != nullptr) {
    if (EqualsNoCase(text, "true") || std::strcmp(text, "1") == 0) {
      out = true;
      return true;
    }
    if (EqualsNoCase(text, "false") || std::strcmp(text, "0") == 0) {
      out = false;
      return true;
    }
  }
  out = defaultValue;
  return false;
}

bool StringToFloat(const char* text, float& out, float defaultValue) {
  if (text == nullptr) {
    out = defaultValue;
    return false;
  }
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  // from_chars accepts no leading plus, so it is skipped here. In "+-5" it is left in place, so
  // the parse fails and the result is 0 rather than -5.
  if (*p == '+' && p[1] != '-') ++p;
  // from_chars reads in the C locale whatever the process locale is.
  double value = 0.0;
  const auto result = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
  // A float holds less than a double, and "nan" and "inf" are no numbers
  // for a data file: all of them give the default, like a value beyond the
  // double's range.
  const bool parsed = result.ec == std::errc();
  // The comparison is negated so that nan, for which every ordering test is false, is caught too.
  // 1e39 fits a double but not a float and also lands here.
  if (result.ec == std::errc::result_out_of_range ||
      (parsed && !(std::fabs(value) <= std::numeric_limits<float>::max()))) {
    out = defaultValue;
    return false;
  }
  out = parsed ? static_cast<float>(value) : 0.0f;
  return true;
}

std::string FormatString(const char* format, ...) {
  tFormatIndex = (tFormatIndex + 1) % kFormatBufferCount;
  char* buffer = tFormatBuffers[tFormatIndex];
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, kFormatBufferSize, format, args);
  va_end(args);
  // A negative count is a formatting error, after which the buffer's content can't be relied on,
  // so the result is empty.
  if (written < 0) buffer[0] = '\0';
  return buffer;
}

// Three blanks become two, since the merged blank is not compared again; four also become two. Two
// backslashes and an 'n' end as one backslash and the 'n', not as a line break.
void UnescapeWString(std::wstring& text) {
  // After a replacement the scan moves on, so the character that slides
  // into the freed place is not paired with the replaced one.
  for (std::size_t i = 1; i < text.size(); ++i) {
    const wchar_t before = text[i - 1];
    const wchar_t c = text[i];
    wchar_t replacement = 0;
    if (before == L'\\' && c == L'\\') {
      replacement = L'\\';
    } else if (before == L'\\' && (c == L'n' || c == L'N')) {
      replacement = L'\n';
    } else if (before == L' ' && c == L' ') {
      replacement = L' ';
    } else {
      continue;
    }
    text[i - 1] = replacement;
    text.erase(i, 1);
  }
}

// Earlier contents of out are kept. Text that is empty or all delimiters adds nothing, and ",a,,b"
// split at "," adds "a" and "b".
void SplitString(const std::string& text, std::vector<std::string>& out,
                 const std::string& delimiters) {
  std::size_t start = text.find_first_not_of(delimiters);
  while (start != std::string::npos) {
    const std::size_t end = text.find_first_of(delimiters, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = text.find_first_not_of(delimiters, end);
  }
}

void NormalizePath(std::string& path) {
  if (path.find("./") == std::string::npos && path.find(".\\") == std::string::npos) return;
  std::vector<std::string> pieces;
  SplitString(path, pieces, "\\/");
  std::vector<std::string> kept;
  for (const std::string& piece : pieces) {
    if (piece == ".") continue;
    // A ".." removes the folder kept before it, so "a\b\..\c" becomes "a\c". With nothing left to
    // remove, or only another "..", it is kept: "..\..\x" stays as it is.
    if (piece == ".." && !kept.empty() && kept.back() != "..") {
      kept.pop_back();
      continue;
    }
    kept.push_back(piece);
  }
  std::string joined;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) joined += '\\';
    joined += kept[i];
  }
  path = joined;
}

}  // namespace Kit
