#pragma once

#include <cstdint>
#include <string>

// The gameplay log: "GameplayLog.txt" in the user's data folder, one
// time-stamped line per milestone of play (goals reached, an upgrade
// bought, the tutorial skipped). The clock starts at the first line the
// process writes. Each line opens and closes the file, so nothing is lost
// when the game dies; a line that cannot be written is dropped.
//
// The file grows across every shift ever played; once it holds
// kGameplayLogLimit bytes or more, the next line first moves it aside as
// "GameplayLog.previous.txt" (replacing the one kept before) and starts a
// new file.

constexpr std::uintmax_t kGameplayLogLimit = 4u * 1024u * 1024u;

// printf-style; the message is cut at 2047 characters. A null format
// writes nothing.
void FormatLogMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Appends the message last formatted as one line.
void WriteGameplayLogLine();

// The line as written for a message at e milliseconds after the first line.
std::string GameplayLogLine(std::uint32_t elapsedMs, const std::string& message);

// The full path of the log and of the previous log.
std::string GameplayLogPath();
std::string PreviousGameplayLogPath();
