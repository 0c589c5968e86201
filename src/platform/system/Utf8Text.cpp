#include "platform/system/Utf8Text.h"

#include <cstdint>

namespace Kit {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsScalarValue(const std::uint32_t cp) {
  return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

void AppendUtf8(std::string& out, const std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The length of the sequence a lead byte starts, 0 for a byte that starts
// none (a continuation byte, 0xC0, 0xC1 and 0xF5 to 0xFF).
int SequenceLength(const unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF5) return 4;
  return 0;
}

// The smallest value each length may encode; anything below is overlong.
std::uint32_t SmallestOfLength(const int length) {
  return length == 2 ? 0x80u : (length == 3 ? 0x800u : 0x10000u);
}

// Decodes the sequence at text[i]; answers its length, or 0 when it is
// malformed (then nothing is stored).
std::size_t DecodeOne(const std::string& text, const std::size_t i, std::uint32_t& cp) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const int length = SequenceLength(lead);
  if (length == 0 || text.size() - i < static_cast<std::size_t>(length)) return 0;
  if (length == 1) {
    cp = lead;
    return 1;
  }
  std::uint32_t value = lead & (0x7Fu >> length);
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3Fu);
  }
  if (value < SmallestOfLength(length) || !IsScalarValue(value)) return 0;
  cp = value;
  return static_cast<std::size_t>(length);
}

}  // namespace

std::string WideToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    const auto cp = static_cast<std::uint32_t>(c);
    AppendUtf8(out, IsScalarValue(cp) ? cp : kReplacement);
  }
  return out;
}

std::wstring Utf8ToWide(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = kReplacement;
    const std::size_t length = DecodeOne(text, i, cp);
    out += static_cast<wchar_t>(length == 0 ? kReplacement : cp);
    i += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace Kit
