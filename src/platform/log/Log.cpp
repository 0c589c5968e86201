#include "platform/log/Log.h"

#include <cstdio>
#include <utility>

namespace Kit {
namespace {

void WriteToStandardError(LogLevel, std::string_view message) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

struct LogState {
  std::mutex lock;
  LogSink sink = WriteToStandardError;
};

// Made on first use and never destroyed, so a static of another file may
// log while it is built and while it is torn down at exit.
LogState& State() {
  static LogState& state = *new LogState;
  return state;
}

}  // namespace

void Log(LogLevel level, std::string_view message) {
  LogState& state = State();
  const std::lock_guard<std::mutex> guard(state.lock);
  state.sink(level, message);
}

LogSink SetLogSink(LogSink sink) {
  LogState& state = State();
  const std::lock_guard<std::mutex> guard(state.lock);
  LogSink previous = std::exchange(state.sink, sink ? std::move(sink) : WriteToStandardError);
  return previous;
}

bool ReportOnce::Report(LogLevel level, const std::string& message) {
  {
    const std::lock_guard<std::mutex> guard(mLock);
    if (!mReported.insert(message).second) return false;
  }
  Log(level, message);
  return true;
}

}  // namespace Kit
