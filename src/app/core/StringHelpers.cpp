/*
 * Holds byte-wise string helpers: case copies, conversion between narrow and wide text,
 * printf-style formatting and path comparison. They work one character at a time, keep no state
 * and return new strings, leaving their arguments unchanged.
 */
#include "app/core/StringHelpers.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace Kit {

namespace {

constexpr int kFirstBufferSize = 160;
// Tested before each doubling, so the last buffer is larger than this: 160 doubled 13 times is
// 1,310,720.
constexpr int kGrowthLimit = 1000000;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// tolower is defined only for unsigned char values and EOF, so a negative char must be cast first.
char LowerByte(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::string ToUpperCopy(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string ToLowerCopy(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    c = LowerByte(c);
  }
  return out;
}

std::wstring StringToWString(const std::string& s) {
  std::wstring out;
  out.reserve(s.size());
  for (const char c : s) {
    // Without the step through unsigned char, byte 0xE9 could be sign-extended instead of becoming
    // character 0xE9.
    out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string WStringToString(const std::wstring& w) {
  std::string out;
  out.reserve(w.size());
  for (const wchar_t c : w) {
    out.push_back(static_cast<char>(static_cast<uint32_t>(c) & 0xFF));
  }
  return out;
}

std::string FormatStringV(const char* format, ...) {
  if (format == nullptr) {
    return std::string();
  }
  int size = kFirstBufferSize;
  std::vector<char> buffer;
  for (;;) {
    buffer.assign(static_cast<size_t>(size) + 1, '\0');
    va_list args;
    // vsnprintf uses up the argument list, so each try with a larger buffer has to start it
    // afresh.
    va_start(args, format);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (written < 0) {
      return std::string();
    }
    if (written <= size) {
      return std::string(buffer.data(), static_cast<size_t>(written));
    }
    if (size >= kGrowthLimit) {
      // The largest buffer is full: the text is cut to it.
      return std::string(buffer.data(), static_cast<size_t>(size));
    }
    size *= 2;
  }
}

bool PathsEqualNoCase(const std::string& a, const std::string& b) {
  size_t i = 0;
  size_t j = 0;
  for (;;) {
    while (i < a.size() && IsSeparator(a[i])) {
      ++i;
    }
    while (j < b.size() && IsSeparator(b[j])) {
      ++j;
    }
    // Separators are skipped before this test, so a trailing one does not make "a/" differ from
    // "a".
    if (i == a.size() || j == b.size()) {
      return i == a.size() && j == b.size();
    }
    if (LowerByte(a[i]) != LowerByte(b[j])) {
      return false;
    }
    ++i;
    ++j;
  }
}

std::wstring AppendChar(const std::wstring& w, wchar_t c) {
  std::wstring out = w;
  out.push_back(c);
  return out;
}

}  // namespace Kit
