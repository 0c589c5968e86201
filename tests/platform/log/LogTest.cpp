/*
 * Checks that logged messages reach whichever sink is installed, and that the once-only helper
 * holds repeats back before they get there. Apart from the standard error test, which swaps the
 * sink by hand, the tests hold a LogCapture and compare what it collected. The sink is shared
 * state, so a capture must be alive before the first call it is meant to see.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"

namespace {

using Kit::Log;
using Kit::LogLevel;
using KitTest::LogCapture;

TEST(LogTest, TheSinkTakesEachMessageWithItsLevelInOrder) {
  const LogCapture capture;
  Log(LogLevel::Info, "Renderer: Direct3D 9");
  Log(LogLevel::Warning, "Music: can't open music\\gone");
  Log(LogLevel::Error, "Saving the profile failed: a.prf");
  const std::vector<LogCapture::Entry> expected = {
      {LogLevel::Info, "Renderer: Direct3D 9"},
      {LogLevel::Warning, "Music: can't open music\\gone"},
      {LogLevel::Error, "Saving the profile failed: a.prf"},
  };
  EXPECT_EQ(capture.Entries(), expected);
}

TEST(LogTest, ACaptureGivesTheSinkBeforeItBack) {
  const LogCapture outer;
  {
    // The inner capture takes the messages while its block lasts. That outer ends up with "outer"
    // alone shows two things: the sink came back, and "inner" was not passed on to it.
    const LogCapture inner;
    Log(LogLevel::Warning, "inner");
    EXPECT_EQ(inner.Messages(), std::vector<std::string>{"inner"});
  }
  Log(LogLevel::Warning, "outer");
  EXPECT_EQ(outer.Messages(), std::vector<std::string>{"outer"});
}

// Without a sink of its own the log writes each message, every level alike,
// as one line of standard error in its own words.
TEST(LogTest, AnEmptySinkBringsBackStandardError) {
  // SetLogSink returns the sink it replaces. It is kept for the last line, since later tests in
  // this process would otherwise start with an empty sink.
  Kit::LogSink previous = Kit::SetLogSink({});
  testing::internal::CaptureStderr();
  Log(LogLevel::Info, "Renderer: null");
  Log(LogLevel::Error, "Resource group not found: Cutscene");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Renderer: null\nResource group not found: Cutscene\n");
  Kit::SetLogSink(std::move(previous));
}

TEST(LogTest, ReportOnceSaysEachMessageTheFirstTimeOnly) {
  const LogCapture capture;
  Kit::ReportOnce reports;
  EXPECT_TRUE(reports.Report(LogLevel::Warning, "Music: can't open a"));
  EXPECT_FALSE(reports.Report(LogLevel::Warning, "Music: can't open a"));
  EXPECT_TRUE(reports.Report(LogLevel::Warning, "Music: can't open b"));
  // The level is not part of what was said.
  EXPECT_FALSE(reports.Report(LogLevel::Error, "Music: can't open a"));
  EXPECT_EQ(capture.Messages(),
            (std::vector<std::string>{"Music: can't open a", "Music: can't open b"}));
}

TEST(LogTest, ReportOnceRemembersPerHelper) {
  const LogCapture capture;
  Kit::ReportOnce first, second;
  first.Report(LogLevel::Warning, "same");
  second.Report(LogLevel::Warning, "same");
  EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"same", "same"}));
}

// The loader thread and the main thread may meet the same fault at once.
TEST(LogTest, ReportOnceSaysAMessageOnceWhenThreadsRace) {
  const LogCapture capture;
  Kit::ReportOnce reports;
  std::vector<std::thread> threads;
  // 8 threads with 200 calls make 1600 reports of one text, and a single one may reach the sink.
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&reports] {
      for (int i = 0; i < 200; ++i) reports.Report(LogLevel::Error, "texture missing");
    });
  }
  // The threads use reports by reference, so they are joined before it goes out of scope and
  // before the capture is read.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(capture.Messages(), std::vector<std::string>{"texture missing"});
}

}  // namespace
