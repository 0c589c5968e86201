#include "clip/TClipVar.h"

#include <cstdint>

#include "app/core/StringConversion.h"

namespace Kit {

namespace {

// Truncated toward zero; values past the int range (and NaN) are held at
// its ends instead of being undefined.
std::int32_t TruncateToInt(float value) {
  if (!(value > -2147483648.0f)) return value != value ? 0 : INT32_MIN;
  if (value >= 2147483648.0f) return INT32_MAX;
  return static_cast<std::int32_t>(value);
}

}  // namespace

TClipVar::TClipVar(int value)
    : mText(FormatString("%d", value)), miValue(value), mfValue(static_cast<float>(value)) {}

TClipVar::TClipVar(float value)
    : mText(FormatString("%f", static_cast<double>(value))),
      miValue(TruncateToInt(value)),
      mfValue(value) {}

TClipVar::TClipVar(bool value)
    : mText(value ? "true" : "false"), miValue(value ? 1 : 0), mfValue(value ? 1.0f : 0.0f) {}

TClipVar::TClipVar(std::string text) : mText(std::move(text)) {}

}  // namespace Kit
