/*
 * Keeps one process-wide console callback; a single mutex covers replacing and calling it, so a
 * replaced console is no longer running when SetDebugConsole returns.
 */
#include "app/core/DebugConsole.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace Kit {

namespace {

constexpr std::size_t kLineSize = 2048;

std::mutex& ConsoleLock() {
  static std::mutex lock;
  return lock;
}

DebugConsole& Console() {
  static DebugConsole console;
  return console;
}

}  // namespace

DebugConsole SetDebugConsole(DebugConsole console) {
  const std::lock_guard<std::mutex> guard(ConsoleLock());
  return std::exchange(Console(), std::move(console));
}

void ShowMessage(const std::int32_t category, const char* format, ...) {
  const std::lock_guard<std::mutex> guard(ConsoleLock());
  if (!Console()) return;
  char line[kLineSize];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  // The view points into this stack buffer, so a console that keeps the text must copy it.
  Console()(category, line);
}

}  // namespace Kit
