/*
 * Runs small Lua trophy scripts through TTrophyManager and checks which trophies become trackers,
 * what their fields hold and which errors reach the log. The two Recording hooks stand at the ends
 * of that path: the index hook is asked about an ID first, and its answer decides whether the rest
 * of the trophy is read, then the tracker hook receives the finished TTrophyInfo. Hooks have to be
 * handed over by Init or Create before a script runs, or nothing is kept. The lambdas point back
 * into their Recording, so each test declares it ahead of the manager and lets it live longer.
 */
#include "profile/TTrophyManager.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixed answers are enough here, because the tracker hook in Recording ignores the owner it is
// handed. The tests after the first pass an empty owner instead.
class Owner : public IProfileOwner {
 public:
  int GetCurrentLevel() const override { return 0; }
  bool IsEndlessStage() const override { return false; }
  std::shared_ptr<TTrophyManager> GetTrophyManager() const override { return nullptr; }
};

// Counts the load and save calls that reach it and shares ownership of the info, so a test can
// still read the fields after the script has finished.
class Tracker : public ITrophyTracker {
 public:
  explicit Tracker(std::shared_ptr<TTrophyInfo> info) : mInfo(std::move(info)) {}
  void LoadState() override { ++loads; }
  void SaveState() override { ++saves; }
  std::shared_ptr<TTrophyInfo> mInfo;
  int loads = 0;
  int saves = 0;
};

// Hooks that accept every ID and track every trophy.
struct Recording {
  // IDs in the order they were asked about, including those the hook then refuses.
  std::vector<std::string> ids;
  // Kept as the concrete type, so tests reach the counters and the info without casting what the
  // manager holds.
  std::vector<std::shared_ptr<Tracker>> trackers;
  // The answer is the same for any ID: -1 makes the manager drop the trophy, while 0, 1 and 5 let
  // it through and end up in mIndex. The lambda holds this, so the Recording must not be copied or
  // destroyed while a manager may still call it.
  TTrophyManager::IndexHook IndexOf(int answer) {
    return [this, answer](const std::string& id) {
      ids.push_back(id);
      return answer;
    };
  }
  TTrophyManager::TrackerHook Make() {
    return [this](const std::weak_ptr<IProfileOwner>&, const std::shared_ptr<TTrophyInfo>& info) {
      // The same object goes into the list and back to the manager, so calls made through the
      // manager show up in the counters here.
      trackers.push_back(std::make_shared<Tracker>(info));
      return trackers.back();
    };
  }
};

// One trophy for each progress type, with odd values mixed in: a fractional Points, a numeric ID,
// a missing Points and an empty table among the list items.
const char* const kValidScript = R"lua(
Trophy{ ID = "first_guest", Name = "First", GainedDescription = "g", NotGainedDescription = "n",
        Kind = "Normal", Points = 10.7, Hidden = false, Progress = { Type = "Simple" } }
Trophy{ ID = 42, Name = "Counter", GainedDescription = "g", NotGainedDescription = "n",
        Kind = "Facebook", Hidden = true, Progress = { Type = "Number", Min = 1, Max = 10 } }
Trophy{ ID = "list", Name = "List", GainedDescription = "g", NotGainedDescription = "n",
        Kind = "Normal", Hidden = false, Progress = { Type = "List", "a", 3, {} } }
)lua";

TEST(TTrophyManagerTest, ValidScriptIsReadIntoTrackers) {
  auto owner = std::make_shared<Owner>();
  Recording hooks;
  TTrophyManager manager;
  ASSERT_TRUE(manager.RunScript(kValidScript, "trophy.lua"));
  // RunScript of a manager without hooks drops everything.
  EXPECT_TRUE(manager.GetTrackers().empty());

  manager.Init({}, owner, hooks.IndexOf(5), hooks.Make());
  ASSERT_TRUE(manager.RunScript(kValidScript, "trophy.lua"));
  // The ID written as the number 42 arrives as the text "42".
  EXPECT_EQ(hooks.ids, (std::vector<std::string>{"first_guest", "42", "list"}));
  ASSERT_EQ(manager.GetTrackers().size(), 3u);
  const TTrophyInfo& simple = *hooks.trackers[0]->mInfo;
  EXPECT_EQ(simple.mId, "first_guest");
  EXPECT_EQ(simple.mIndex, 5);
  // The fraction is cut off, not rounded: 10.7 becomes 10.
  EXPECT_EQ(simple.mPoints, 10);
  EXPECT_EQ(simple.mKind, eTrophyKind_Normal);
  EXPECT_FALSE(simple.mHidden);
  EXPECT_EQ(simple.mProgressType, eTrophyProgress_Simple);
  // The Simple trophy gives no Max in the script, and 100 is what it gets.
  EXPECT_EQ(simple.mMax, 100);
  const TTrophyInfo& number = *hooks.trackers[1]->mInfo;
  EXPECT_EQ(number.mKind, eTrophyKind_Facebook);
  EXPECT_TRUE(number.mHidden);
  // Points is left out of this trophy and reads as 0.
  EXPECT_EQ(number.mPoints, 0);
  EXPECT_EQ(number.mMin, 1);
  EXPECT_EQ(number.mMax, 10);
  const TTrophyInfo& list = *hooks.trackers[2]->mInfo;
  // Of the entries "a", 3 and {}, the empty table is skipped and the number is kept as text.
  ASSERT_EQ(list.mListItems.size(), 2u);
  EXPECT_EQ(list.mListItems[0].text, "a");
  EXPECT_EQ(list.mListItems[1].text, "3");
  EXPECT_FALSE(list.mListItems[1].reached);

  manager.LoadTrophyStates();
  manager.SaveTrophyStates();
  // The second save makes the expected counts differ, one load against two saves, so swapped calls
  // would show.
  manager.SaveTrophyStates();
  EXPECT_EQ(hooks.trackers[0]->loads, 1);
  EXPECT_EQ(hooks.trackers[2]->saves, 2);
}

TEST(TTrophyManagerTest, TheGamesHooksDropEveryTrophyAfterItsId) {
  Recording hooks;
  TTrophyManager manager;
  manager.Init({}, {}, hooks.IndexOf(-1), hooks.Make());
  // A bad kind is never looked at: the trophy is gone after its ID.
  EXPECT_TRUE(manager.RunScript(std::string(kValidScript) + "Trophy{ ID = 'x', Kind = 'Gold' }",
                                "trophy.lua"));
  // Three IDs from kValidScript and then 'x': dropping a trophy does not stop the script.
  EXPECT_EQ(hooks.ids.size(), 4u);
  EXPECT_TRUE(manager.GetTrackers().empty());
  EXPECT_TRUE(hooks.trackers.empty());
}

TEST(TTrophyManagerTest, NumbersBeyondAnIntAreHeldAtItsEnds) {
  Recording hooks;
  TTrophyManager manager;
  manager.Init({}, {}, hooks.IndexOf(0), hooks.Make());
  // 1e10 lies above the largest int, 0/0 is not a number in Lua and becomes 0, and -1e300 lies
  // below the smallest int.
  ASSERT_TRUE(manager.RunScript(
      "Trophy{ ID='a', Name='n', GainedDescription='g', NotGainedDescription='n', Kind='Normal', "
      "Points=1e10, Hidden=true, Progress={ Type='Number', Min=0/0, Max=-1e300 } }",
      "trophy.lua"));
  ASSERT_EQ(hooks.trackers.size(), 1u);
  const TTrophyInfo& info = *hooks.trackers[0]->mInfo;
  EXPECT_EQ(info.mPoints, std::numeric_limits<int>::max());
  EXPECT_EQ(info.mMin, 0);
  EXPECT_EQ(info.mMax, std::numeric_limits<int>::min());
}

TEST(TTrophyManagerTest, ScriptErrorsAreLoggedNeverFatal) {
  struct Case {
    const char* what;
    const char* script;
    // What the index hook answers. With -1 the row shows that the error comes even when no trophy
    // would be accepted.
    int index;
    const char* message;
    // Trophies completed before the error stay in the manager.
    std::size_t trackersKept;
  };
  // The rows also pin the order of the checks. The "Gold" trophy has neither Hidden nor Progress,
  // yet the kind is reported, and the nil Hidden is reported although its Progress table is empty
  // too. The two endless scripts need limits on running time and on memory, since s doubles in
  // length with each pass.
  const Case cases[] = {
      {"syntax error", "Trophy{ ID = 'a', \n Name = }", 1, "trophy.lua:2:", 0},
      {"argument not a table", "Trophy('a')", -1, "Trophy expect table as argument.", 0},
      {"no argument", "Trophy()", -1, "Trophy expect table as argument.", 0},
      {"unknown kind",
       "Trophy{ ID='a', Name='n', GainedDescription='g', NotGainedDescription='n', Kind='Gold' }",
       1, "Unknown Trophy kind. \"Gold\" is not valid kind name.", 0},
      {"nil Hidden",
       "Trophy{ ID='a', Name='n', GainedDescription='g', NotGainedDescription='n', Kind='Normal', "
       "Progress={} }",
       1, "\"Hidden\" is expected to be a boolean value, but is \"nil\".", 0},
      {"Progress not a table",
       "Trophy{ ID='a', Name='n', GainedDescription='g', NotGainedDescription='n', Kind='Normal', "
       "Hidden=true, "
       "Progress='x' }",
       1, "\"Progress\" is expected to be a table, but is \"string\".", 0},
      {"unknown progress",
       "Trophy{ ID='a', Name='n', GainedDescription='g', NotGainedDescription='n', Kind='Normal', "
       "Hidden=true, "
       "Progress={ Type='Bar' } }",
       1, "Unknown Trophy progress. \"Bar\" is not valid progress name.", 0},
      {"no library is open", "print('hello')", 1, "attempt to call global 'print'", 0},
      {"endless loop", "while true do end", -1, "trophy.lua:1: script runs too long, stopped", 0},
      {"endless growth", "local s = 'x' while true do s = s .. s end", -1, "not enough memory", 0},
      {"error after a good trophy",
       "Trophy{ ID='a', Name='n', GainedDescription='g', NotGainedDescription='n', Kind='Normal', "
       "Hidden=true, "
       "Progress={ Type='Simple' } }\nTrophy(7)",
       1, "trophy.lua:2: Trophy expect table as argument.", 1},
  };
  for (const Case& c : cases) {
    Recording hooks;
    TTrophyManager manager;
    manager.Init({}, {}, hooks.IndexOf(c.index), hooks.Make());
    // Only one capture may be open at a time in GoogleTest, so it is closed by GetCapturedStderr
    // before the next row begins.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.RunScript(c.script, "trophy.lua")) << c.what;
    const std::string log = testing::internal::GetCapturedStderr();
    // The message may stand anywhere in the log, as a script position can come before it.
    EXPECT_NE(log.find(c.message), std::string::npos) << c.what << ": " << log;
    EXPECT_EQ(manager.GetTrackers().size(), c.trackersKept) << c.what;
  }
}

TEST(TTrophyManagerTest, ScriptFileIsReadFromTheDataFolder) {
  KitTest::TempFolder folder(true);
  Recording hooks;
  // No file: no trophies, no error.
  EXPECT_TRUE(TTrophyManager::Create({}, hooks.IndexOf(0), hooks.Make())->GetTrackers().empty());

  std::filesystem::create_directories(folder.File("properties"));
  // The script ends at its first zero byte.
  std::string text =
      "Trophy{ ID='a', Name='n', GainedDescription='g', NotGainedDescription='n', Kind='Normal', "
      "Hidden=false, Progress={ Type='Simple' } }";
  // Appended as a single character, because a string literal with a zero inside would be cut there
  // when appended.
  text += '\0';
  text += "Trophy(1)";
  // The temporary stream closes at the end of the statement, so the text is on disk before Create
  // reads it.
  std::ofstream(folder.File("properties/trophy.lua"), std::ios::binary) << text;
  const auto manager = TTrophyManager::Create({}, hooks.IndexOf(0), hooks.Make());
  EXPECT_EQ(manager->GetTrackers().size(), 1u);

  // Opening with trunc and writing nothing leaves an empty file, which counts as a script without
  // trophies.
  std::ofstream(folder.File("properties/trophy.lua"), std::ios::binary | std::ios::trunc);
  EXPECT_TRUE(TTrophyManager::Create({}, hooks.IndexOf(0), hooks.Make())->GetTrackers().empty());
}

}  // namespace
