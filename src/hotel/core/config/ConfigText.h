#pragma once

#include <functional>
#include <string>

// Text helpers of the configuration classes. Names and prefixes are
// compared byte for byte, case-sensitively.
bool StartsWith(const std::string& text, const char* prefix);
bool EndsWith(const std::string& text, const char* suffix);

// The whole text as one decimal number (an optional sign, no blanks, no
// other characters), in the C locale; false, with out untouched, otherwise.
// Used where a level file's text must be exactly a number (variable-name
// numbers, list entries), unlike the leading-number reads of the typed
// getters.
bool ReadWholeInt(const std::string& text, int& out);
bool ReadWholeFloat(const std::string& text, float& out);

// Whether a number fits a signed 32-bit whole number once its fraction is
// cut off; never true for a NaN.
bool FitsWholeNumber(double value);
// A value, such as a sum of whole numbers that each fit, as a whole number
// that fits: its fraction cut off, the nearest end of the range when it is
// beyond it, and 0 for a NaN.
int SaturatedWholeNumber(double value);

// A problem of a level file that keeps a stage from being played; the
// default writes it to the standard error stream, tests redirect it.
using ConfigMessageSink = std::function<void(const std::string&)>;
void ReportConfigMessage(const std::string& message);
// Installs a sink (null restores the default) and returns the previous one.
ConfigMessageSink SetConfigMessageSink(ConfigMessageSink sink);
