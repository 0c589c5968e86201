#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace Kit {

// The debug console: the window where the game's objects trace what they do,
// each line with a category (0 information, 2 a behaviour that cannot be
// carried out, 3 a configuration or logic error). Without a console the
// lines go nowhere: traces are for whoever opened one.
using DebugConsole = std::function<void(std::int32_t category, std::string_view line)>;

// Puts a console in place (empty: none) and answers the one it replaces.
// The console is called under a lock and must not show messages itself.
DebugConsole SetDebugConsole(DebugConsole console);

// Formats a line printf-style, at most 2047 characters, and hands it to the
// console with the category.
void ShowMessage(std::int32_t category, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace Kit
