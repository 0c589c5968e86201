#include "hotel/core/GameplayLog.h"

#include "app/core/AppDataFolder.h"
#include "support/MemoryServices.h"
#include "support/TempAppData.h"
#include "support/TestRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The log in a user data folder of its own, on a clock the test steps. The
// log's clock starts at the first line the process writes, so every case
// reads times relative to a line of its own.
struct GameplayLogTest : testing::Test {
  void SetUp() override {
    services->mNow = 1000;
    registry.SetServices(services);
  }

  KitTest::TempAppData appData;
  KitTest::TestRegistry registry;
  std::shared_ptr<KitTest::MemoryServices> services = std::make_shared<KitTest::MemoryServices>();
};

}  // namespace

TEST(GameplayLogLineTest, StampsMinutesSecondsAndHundredthsBeforeTheMessage) {
  const struct {
    std::uint32_t ms;
    const char* line;
  } cases[] = {
      {0, "[  0:00.00]: : msg\n"},
      {125370, "[  2:05.37]: : msg\n"},
      {59999, "[  0:59.99]: : msg\n"},
      {60000000, "[1000:00.00]: : msg\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameplayLogLine(c.ms, "msg"), c.line) << c.ms;
}

TEST_F(GameplayLogTest, LinesAreAppendedToTheFileInTheUserDataFolderFromTheFirstLinesClock) {
  EXPECT_EQ(GameplayLogPath(), appData.File("GameplayLog.txt"));
  std::ofstream(appData.File("GameplayLog.txt")) << "an earlier run\n";
  FormatLogMessage(" \tGoal Reached!");
  services->mNow += 125370;
  FormatLogMessage(" \tUPGRADE: %s", "Elevator");
  FormatLogMessage(nullptr);
  const std::vector<std::string> lines = Lines(appData.File("GameplayLog.txt"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "an earlier run") << "the log is appended to, never truncated";
  // The first line of the process may have been written by an earlier
  // case, so only the step between the two lines is known.
  const auto stamp = [](const std::string& line) {
    unsigned minutes = 0, seconds = 0, hundredths = 0;
    std::sscanf(line.c_str(), "[%u:%u.%u]", &minutes, &seconds, &hundredths);
    return minutes * 60000u + seconds * 1000u + hundredths * 10u;
  };
  EXPECT_EQ(lines[1].substr(lines[1].find(']')), "]: :  \tGoal Reached!");
  EXPECT_EQ(lines[2].substr(lines[2].find(']')), "]: :  \tUPGRADE: Elevator");
  EXPECT_EQ(stamp(lines[2]) - stamp(lines[1]), 125370u);
}

TEST_F(GameplayLogTest, AMessageIsCutAt2047Characters) {
  const std::string message(3000, 'x');
  FormatLogMessage("%s", message.c_str());
  const std::vector<std::string> lines = Lines(appData.File("GameplayLog.txt"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(lines[0].find(": : ") + 4), std::string(2047, 'x'));
}

TEST_F(GameplayLogTest, AFullLogIsKeptOnceAsThePreviousLogAndANewOneBegun) {
  const std::string path = appData.File("GameplayLog.txt");
  const std::string previous = appData.File("GameplayLog.previous.txt");
  EXPECT_EQ(PreviousGameplayLogPath(), previous);
  std::ofstream(previous) << "the oldest log\n";
  {
    std::ofstream full(path, std::ios::binary);
    full << std::string(kGameplayLogLimit - 1, '.') << "\n";
  }
  FormatLogMessage("first of the new log");
  ASSERT_EQ(Lines(path).size(), 1u);
  EXPECT_NE(Lines(path)[0].find("first of the new log"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(previous), kGameplayLogLimit)
      << "the full log replaced the one kept before";
  FormatLogMessage("second");
  EXPECT_EQ(Lines(path).size(), 2u) << "below the limit the log grows";
}

// A user data folder that is not a folder at all (a file stands at its
// path): no line can be written, and nothing fails.
TEST_F(GameplayLogTest, WhenTheFileCannotBeOpenedTheLineIsDropped) {
  std::ofstream(appData.File("blocked")) << "a file, not a folder";
  const std::string blocked = appData.File("blocked");
  Kit::SetAppDataFolder(std::wstring(blocked.begin(), blocked.end()));
  FormatLogMessage("lost");
  EXPECT_FALSE(std::filesystem::exists(appData.File("blocked/GameplayLog.txt")));
  EXPECT_FALSE(std::filesystem::exists(appData.File("GameplayLog.txt")));
}
