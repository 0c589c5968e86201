/*
 * Drops the program name from a command line: in "C:\My App\a.exe" /x the blank search starts
 * behind the closing quote, so /x remains.
 */
#include "app/application/CommandLineText.h"

namespace Kit {

bool ArgumentTextOfCommandLine(const std::string& line, std::string& text) {
  std::size_t start = 0;
  if (!line.empty() && line[0] == '"') {
    const std::size_t closing = line.find('"', 1);
    if (closing == std::string::npos) return false;
    start = closing + 1;
  }
  const std::size_t blank = line.find(' ', start);
  if (blank == std::string::npos) return false;
  text = line.substr(blank + 1);
  return true;
}

}  // namespace Kit
