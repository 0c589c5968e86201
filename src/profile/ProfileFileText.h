#pragma once

#include <optional>
#include <string>

namespace Kit {

// Profile files are UTF-8 without a byte-order mark and end their lines
// with CR LF, as a text-mode stream writes them. The archive works on wide
// text with plain line feeds; these turn one form into the other.

// Nothing when the text holds a value that is no Unicode character.
std::optional<std::string> EncodeProfileFileText(const std::wstring& text);
// Nothing when the bytes are not well-formed UTF-8.
std::optional<std::wstring> DecodeProfileFileText(const std::string& bytes);

}  // namespace Kit
