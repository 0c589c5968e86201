/*
 * Compares and parses the text of level files, narrows numbers to int and passes on messages about
 * problems. The readers write their result only on success. Messages go to one sink shared by the
 * whole program, or to the log while none is set.
 */
#include "hotel/core/config/ConfigText.h"
#include "platform/log/Log.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

ConfigMessageSink& Sink() {
  // Built at its first use, so it is ready even for a call made while other statics are being set
  // up.
  static ConfigMessageSink sink;
  return sink;
}

// from_chars takes a minus sign but no plus sign.
const char* SkipPlus(const std::string& text) {
  const char* begin = text.c_str();
  // "+5" is read from the 5; "+-5" keeps its plus, so that the parse fails instead of giving -5.
  if (text.size() > 1 && begin[0] == '+' && begin[1] != '-') ++begin;
  return begin;
}

}  // namespace

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool EndsWith(const std::string& text, const char* suffix) {
  const std::size_t length = std::strlen(suffix);
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

bool ReadWholeInt(const std::string& text, int& out) {
  const char* begin = SkipPlus(text);
  const char* end = text.c_str() + text.size();
  int value = 0;
  const auto result = std::from_chars(begin, end, value, 10);
  // "12a" stops before the a and "3000000000" overflows; both fail.
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return false;
  out = value;
  return true;
}

bool ReadWholeFloat(const std::string& text, float& out) {
  const char* begin = SkipPlus(text);
  const char* end = text.c_str() + text.size();
  float value = 0.0f;
  const auto result = std::from_chars(begin, end, value, std::chars_format::general);
  if (text.empty() || result.ec != std::errc() || result.ptr != end) return false;
  out = value;
  return true;
}

bool FitsWholeNumber(const double value) {
  // -2^31 and 2^31 are exact doubles; a value in between truncates to an int.
  return value > -2147483649.0 && value < 2147483648.0;
}

int SaturatedWholeNumber(const double value) {
  if (FitsWholeNumber(value)) return static_cast<int>(value);
  // Tested before the sign, since a NaN is not above 0 and would end as the lowest int.
  if (std::isnan(value)) return 0;
  return value > 0.0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

void ReportConfigMessage(const std::string& message) {
  if (Sink()) {
    Sink()(message);
    return;
  }
  Kit::Log(Kit::LogLevel::Warning, message);
}

ConfigMessageSink SetConfigMessageSink(ConfigMessageSink sink) {
  return std::exchange(Sink(), std::move(sink));
}
