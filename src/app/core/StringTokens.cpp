#include "app/core/StringTokens.h"

namespace Kit {

namespace {

constexpr const char* kBlanks = " \t\r\n";

// Trims text where it stands, without copying what is kept.
void TrimInPlace(std::string& text) {
  const std::size_t last = text.find_last_not_of(kBlanks);
  if (last == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(last + 1);
  text.erase(0, text.find_first_not_of(kBlanks));
}

}  // namespace

std::string TrimRight(const std::string& text) {
  const std::size_t last = text.find_last_not_of(kBlanks);
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TrimLeft(const std::string& text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimString(const std::string& text) { return TrimLeft(TrimRight(text)); }

std::string NextStringToken(const std::string& delimiter, const bool trim, std::string& text) {
  const std::size_t at = text.find(delimiter);
  std::string token;
  if (at == std::string::npos) {
    token.swap(text);
  } else {
    token.assign(text, 0, at);
    text.erase(0, at + delimiter.size());
  }
  if (trim) {
    TrimInPlace(token);
    TrimInPlace(text);
  }
  return token;
}

// One pass over the text: each entry is cut where it stands, so a list of
// any length costs time in proportion to its size. Blanks after a
// delimiter are skipped before the next one is looked for, as trimming
// what is left would.
void SplitStringTrimmed(const char* delimiter, const std::string& text,
                        std::vector<std::string>& out) {
  out.clear();
  const std::string list = TrimString(text);
  if (list.empty()) return;
  const std::string separator = delimiter;
  if (separator.empty()) {
    out.push_back(list);
    return;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = list.find(separator, start);
    if (at == std::string::npos) {
      out.push_back(list.substr(start));
      return;
    }
    std::string entry = list.substr(start, at - start);
    TrimInPlace(entry);
    out.push_back(std::move(entry));
    start = list.find_first_not_of(kBlanks, at + separator.size());
    if (start == std::string::npos) {
      out.emplace_back();
      return;
    }
  }
}

}  // namespace Kit
