/*
 * Formats a message into one shared buffer and appends it, stamped with the time since the first
 * line, to a log file. FormatLogMessage fills the buffer and calls WriteGameplayLogLine, which
 * starts the clock if needed, rotates a full log and then writes; calling the latter alone repeats
 * the last message.
 */
#include "hotel/core/GameplayLog.h"

#include "app/core/AppDataFolder.h"
#include "hotel/core/TShiftScreen.h"
#include "platform/files/DiskPath.h"
#include "platform/files/FileOpen.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::size_t kBufferSize = 2048;

// Process-wide, main thread only.
char gMessage[kBufferSize] = {};
std::uint32_t gStartTime = 0;

std::string InDataFolder(const char* name) {
  // Before start-up has set the folder the name is taken relative to the
  // working folder, and never in the file-system root.
  std::string folder = Kit::WidePathToNarrow(Kit::GetAppDataFolder());
  // A folder made only of slashes counts as unset, just like an empty one.
  if (folder.find_first_not_of("/\\") == std::string::npos) folder.clear();
  return Kit::ResolveDiskPath(folder + name);
}

// A full log is kept once as the previous log and a new one begun.
void RotateWhenFull(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // An error here usually means there is no log yet, so there is nothing to move.
  if (error || size < kGameplayLogLimit) return;
  const std::string previous = PreviousGameplayLogPath();
  std::filesystem::rename(path, previous, error);
  Kit::ClearDiskPathCache();
}

}  // namespace

std::string GameplayLogPath() { return InDataFolder("GameplayLog.txt"); }

std::string PreviousGameplayLogPath() { return InDataFolder("GameplayLog.previous.txt"); }

std::string GameplayLogLine(const std::uint32_t e, const std::string& message) {
  char stamp[64];
  // 83456 ms gives minute 1, second 23 and hundredth 45, printed as "[  1:23.45]: : " before the
  // message.
  std::snprintf(stamp, sizeof stamp, "[%3u:%02u.%02u]:%s: ", e / 60000u, e / 1000u % 60u,
                e / 10u % 100u, " ");
  return stamp + message + "\n";
}

void FormatLogMessage(const char* format, ...) {
  if (!format) return;
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(gMessage, kBufferSize, format, arguments);
  va_end(arguments);
  gMessage[kBufferSize - 1] = '\0';
  WriteGameplayLogLine();
}

void WriteGameplayLogLine() {
  const std::uint32_t now = TShiftScreen::Milliseconds();
  // Zero marks a clock not yet started. The unsigned subtraction below stays right even if the
  // millisecond counter wraps past zero.
  if (gStartTime == 0) gStartTime = now;
  const std::uint32_t elapsed = now - gStartTime;
  const std::string path = GameplayLogPath();
  RotateWhenFull(path);
  std::FILE* file = Kit::NarrowFOpen(path, "a");
  if (!file) return;
  const std::string line = GameplayLogLine(elapsed, gMessage);
  std::fwrite(line.data(), 1, line.size(), file);
  std::fflush(file);
  std::fclose(file);
}
