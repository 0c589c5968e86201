#pragma once

#include <cstdint>
#include <string>

#include "clip/transform/TClipContent.h"

namespace Kit {

// A clip content that holds one value as text, as an int and as a float. It
// draws and updates nothing.
class TClipVar : public TClipContent {
 public:
  // "%d"; the float is the int converted.
  explicit TClipVar(int value);
  // "%f"; the int is the float truncated toward zero.
  explicit TClipVar(float value);
  // "true" or "false", 1 or 0, 1.0 or 0.0.
  explicit TClipVar(bool value);
  // The text only; the int and the float stay 0.
  explicit TClipVar(std::string text);
  explicit TClipVar(const char* text) : TClipVar(std::string(text ? text : "")) {}
  ~TClipVar() override = default;

  TClipContent* Clone() override { return new TClipVar(*this); }

  std::string mText;
  std::int32_t miValue = 0;
  float mfValue = 0.0f;
};

}  // namespace Kit
