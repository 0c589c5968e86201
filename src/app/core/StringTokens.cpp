#include "app/core/StringTokens.h"

namespace Kit {

namespace {

constexpr const char* kBlanks = " \t\r\n";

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
    token = text.substr(0, at);
    text.erase(0, at + delimiter.size());
  }
  if (trim) {
    token = TrimString(token);
    text = TrimString(text);
  }
  return token;
}

void SplitStringTrimmed(const char* delimiter, const std::string& text,
                        std::vector<std::string>& out) {
  out.clear();
  std::string rest = TrimString(text);
  if (rest.empty()) return;
  const std::string separator = delimiter;
  while (!rest.empty() && rest.find(separator) != std::string::npos) {
    out.push_back(NextStringToken(separator, true, rest));
  }
  out.push_back(rest);
}

}  // namespace Kit
