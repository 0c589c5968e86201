#pragma once

#include <string>

namespace Kit {

// UTF-8 at the boundary to the desktop (clipboard, file names). A character
// that is not a Unicode scalar value is written as U+FFFD; so is, on
// reading, every byte that does not start a well-formed sequence (a stray
// continuation byte, an overlong form, a surrogate, a value beyond
// U+10FFFF or a sequence cut short).
std::string WideToUtf8(const std::wstring& text);
std::wstring Utf8ToWide(const std::string& text);

}  // namespace Kit
