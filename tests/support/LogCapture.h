#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace KitTest {

// Takes the log's messages for the length of a test and gives the sink
// before it back afterwards.
class LogCapture {
 public:
  struct Entry {
    Kit::LogLevel level;
    std::string message;
    bool operator==(const Entry&) const = default;
  };

  LogCapture()
      : mPrevious(Kit::SetLogSink([this](Kit::LogLevel level, std::string_view message) {
          mEntries.push_back({level, std::string(message)});
        })) {}
  ~LogCapture() { Kit::SetLogSink(std::move(mPrevious)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return mEntries; }

  // The messages alone, in the order they came.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const Entry& entry : mEntries) out.push_back(entry.message);
    return out;
  }

 private:
  std::vector<Entry> mEntries;
  Kit::LogSink mPrevious;
};

}  // namespace KitTest
