/*
 * Converts between the archive's wide text and a profile file's UTF-8 bytes with CR LF line ends.
 * Both directions work one code point at a time and refuse the whole input at the first bad value,
 * so a caller gets no partial text.
 */
#include "profile/ProfileFileText.h"

#include <cstdint>

namespace Kit {

namespace {

// Surrogates, 0xD800 to 0xDFFF, are halves of UTF-16 pairs and have no valid UTF-8 form.
bool IsCharacter(std::uint32_t code) {
  return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// Expects a code that IsCharacter accepts. For example, U+20AC takes the three-byte branch and
// gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The length of the sequence a lead byte opens, and the bits it carries;
// 0 for a byte that cannot open one.
int SequenceLength(unsigned char lead, std::uint32_t& bits) {
  if (lead < 0x80) {
    bits = lead;
    return 1;
  }
  // 0xC0 and 0xC1 are left out because they could only open overlong forms of codes below 0x80.
  if (lead >= 0xC2 && lead <= 0xDF) {
    bits = lead & 0x1Fu;
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    bits = lead & 0x0Fu;
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    bits = lead & 0x07u;
    return 4;
  }
  return 0;
}

// Indexed by sequence length; a smaller code was written in more bytes than it needs.
constexpr std::uint32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

}  // namespace

std::optional<std::string> EncodeProfileFileText(const std::wstring& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const wchar_t c : text) {
    const std::uint32_t code = static_cast<std::uint32_t>(c);
    if (!IsCharacter(code)) return std::nullopt;
    if (code == '\n') out.push_back('\r');
    AppendUtf8(out, code);
  }
  return out;
}

std::optional<std::wstring> DecodeProfileFileText(const std::string& bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    std::uint32_t code = 0;
    const int length = SequenceLength(static_cast<unsigned char>(bytes[i]), code);
    if (length == 0 || i + static_cast<size_t>(length) > bytes.size()) return std::nullopt;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // C3 A9 starts with bits 3, and (3 << 6) | 0x29 gives 0xE9.
      code = (code << 6) | (next & 0x3Fu);
    }
    // E0 80 80 has a valid shape but decodes to 0, below 0x800, so it is refused.
    if (code < kSmallestOfLength[length] || !IsCharacter(code)) return std::nullopt;
    i += static_cast<size_t>(length);
    // A text-mode read gives CR LF back as a line feed.
    if (code == '\r' && i < bytes.size() && bytes[i] == '\n') continue;
    out.push_back(static_cast<wchar_t>(code));
  }
  return out;
}

}  // namespace Kit
