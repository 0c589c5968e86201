#pragma once

#include <string>
#include <vector>

namespace Kit {

// Trimming and splitting of narrow strings on one whitespace set: space,
// tab, carriage return and line feed.
std::string TrimRight(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimString(const std::string& text);

// The part before the first delimiter (all of it without one), erased from
// the front of text together with the delimiter; with trim, the token and
// what is left are trimmed.
std::string NextStringToken(const std::string& delimiter, bool trim, std::string& text);

// The trimmed entries between delimiters, keeping an empty last entry after
// a trailing delimiter; an empty (or blank) text gives none. Unlike
// SplitString, which drops every empty run, lists written in data files
// rely on this.
void SplitStringTrimmed(const char* delimiter, const std::string& text,
                        std::vector<std::string>& out);

}  // namespace Kit
