/*
 * Turns ints, bools and floats into the wide text a profile stores, and back. The number
 * formatters write ASCII into a stack buffer and widen it; the parsers go the other way through
 * ParseWhole, which wants ASCII that one number fills from end to end. Text that fails gives
 * nothing instead of throwing, so the caller picks the default.
 */
#include "profile/ProfileValueText.h"

#include <charconv>
#include <system_error>

namespace Kit {

namespace {

// Numbers are plain ASCII; anything wider cannot be part of one.
std::optional<std::string> AsciiOf(const std::wstring& text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (const wchar_t c : text) {
    // wchar_t is signed on some platforms, so negative values are refused along with those above
    // 0x7F.
    if (c < 0 || c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  return ascii;
}

template <class T, class... Format>
std::optional<T> ParseWhole(const std::wstring& text, Format... format) {
  const std::optional<std::string> ascii = AsciiOf(text);
  if (!ascii || ascii->empty()) return std::nullopt;
  const char* const first = ascii->data();
  const char* const last = first + ascii->size();
  T value{};
  const std::from_chars_result result = std::from_chars(first, last, value, format...);
  // A number too large for T sets ec, while "12a" parses as 12 but leaves ptr one short of last.
  if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
  return value;
}

std::string DescribeValue(const std::string& key, const std::wstring& value) {
  return "Profile value of \"" + key + "\" is not of the requested type: \"" +
         NarrowProfileText(value) + "\"";
}

}  // namespace

BadProfileValue::BadProfileValue(const std::string& key, const std::wstring& value)
    : std::runtime_error(DescribeValue(key, value)) {}

std::wstring WidenProfileText(const std::string& text) {
  std::wstring wide;
  wide.reserve(text.size());
  // The step through unsigned char keeps byte 0xE9 as 0x00E9; a signed char would be
  // sign-extended.
  for (const char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

std::string NarrowProfileText(const std::wstring& text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (const wchar_t c : text)
    narrow.push_back(static_cast<char>(static_cast<unsigned int>(c) & 0xFFu));
  return narrow;
}

std::wstring FormatProfileInt(int value) {
  char buffer[16];
  // to_chars writes no terminator, so the length comes from ptr. The longest int, -2147483648,
  // takes 11 of the 16 chars.
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return WidenProfileText(std::string(buffer, result.ptr));
}

std::wstring FormatProfileBool(bool value) { return value ? L"1" : L"0"; }

std::wstring FormatProfileFloat(float value) {
  char buffer[32];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
  return WidenProfileText(std::string(buffer, result.ptr));
}

std::optional<int> ParseProfileInt(const std::wstring& text) { return ParseWhole<int>(text); }

std::optional<bool> ParseProfileBool(const std::wstring& text) {
  const std::optional<int> number = ParseProfileInt(text);
  // The test is on the number, not the text: "01" reads as true, while "2" and "true" give
  // nothing.
  if (!number || (*number != 0 && *number != 1)) return std::nullopt;
  return *number == 1;
}

std::optional<float> ParseProfileFloat(const std::wstring& text) {
  return ParseWhole<float>(text, std::chars_format::general);
}

}  // namespace Kit
