#pragma once

#include <string>

namespace Kit {

// The argument text of a whole process command line: what follows the first
// blank after the program name, which may be quoted. False when there is
// none (no blank, or an opening quote that never closes).
bool ArgumentTextOfCommandLine(const std::string& line, std::string& text);

}  // namespace Kit
