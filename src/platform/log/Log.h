#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace Kit {

// How much a message matters: a sink may sort or filter by it. The default
// sink writes every message to standard error, one line each, in its own
// words.
enum class LogLevel { Info, Warning, Error };

// Where messages go. A sink is called under the log's lock, one message at a
// time from whichever thread logged it, so it must not log itself.
using LogSink = std::function<void(LogLevel, std::string_view)>;

// Hands a message to the sink.
void Log(LogLevel level, std::string_view message);

// Puts a sink in place and answers the one it replaces; an empty sink
// brings back standard error.
LogSink SetLogSink(LogSink sink);

// Remembers the messages it has logged, so that a fault met on every frame
// or every load is said once, not thousands of times.
class ReportOnce {
 public:
  // Logs the message the first time it is given; true when it was logged.
  bool Report(LogLevel level, const std::string& message);

 private:
  std::mutex mLock;
  std::set<std::string> mReported;
};

}  // namespace Kit
