#pragma once

#include <string>

namespace Kit {

// What a text field reports to its owner and lets it refuse, under the
// field's id.
class EditListener {
 public:
  virtual ~EditListener() = default;

  // Enter was pressed.
  virtual void TextEntered(int /*id*/, const std::wstring& /*text*/) {}
  virtual bool AllowKey(int /*id*/, int /*key*/) { return true; }
  virtual bool AllowChar(int /*id*/, wchar_t /*ch*/) { return true; }
  // A typed or pasted character was left out because the field's font
  // has no glyph for it, so that the owner can say so.
  virtual void CharNotShown(int /*id*/, wchar_t /*ch*/) {}
  // Refusing undoes the whole keystroke; the field never reads the flag.
  virtual bool AllowText(int /*id*/, const std::wstring& /*text*/, bool& flag) {
    flag = true;
    return true;
  }
};

}  // namespace Kit
