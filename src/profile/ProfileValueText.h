#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace Kit {

// A present profile value whose text is not what the typed getter reads.
class BadProfileValue : public std::runtime_error {
 public:
  BadProfileValue(const std::string& key, const std::wstring& value);
};

// How typed values are kept as text in a profile's key store. Narrow text
// is widened byte by byte and narrowed back to the low byte; numbers use
// the C locale's forms whatever the user's locale is.
std::wstring WidenProfileText(const std::string& text);
std::string NarrowProfileText(const std::wstring& text);

std::wstring FormatProfileInt(int value);
std::wstring FormatProfileBool(bool value);
// General notation, at most 9 significant digits: enough to read back the
// same float.
std::wstring FormatProfileFloat(float value);

// Each parse must consume the whole text, else it gives nothing.
std::optional<int> ParseProfileInt(const std::wstring& text);
std::optional<bool> ParseProfileBool(const std::wstring& text);
std::optional<float> ParseProfileFloat(const std::wstring& text);

}  // namespace Kit
