/*
 * Drives the group loader between two fakes: the owner answers group sizes and records unloads,
 * while the host records starts, loads and the finish report. A queued load goes from a
 * cResManager instance through QueueGroup and StartGroupLoader to WaitForGroupLoader, after which
 * the recorded events and the loader's globals are compared. The pending list, the total and the
 * busy flag are process-wide, so each test has to leave the loader idle for the next one.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/core/GroupLoader.h"
#include "app/core/IGroupLoadHost.h"
#include "app/core/IResourceGroupOwner.h"
#include "app/core/ThreadTools.h"
#include "app/core/cResGroup.h"
#include "app/core/cResInstance.h"
#include "app/core/cResManager.h"

namespace {

using Kit::cResGroup;
using Kit::cResInstance;
using Kit::cResManager;

// The resource manager's side: group sizes and the unloads asked for.
class FakeOwner : public Kit::IResourceGroupOwner {
 public:
  // A group without an entry counts as zero, which is why tests that leave mSizes empty see "start
  // 0".
  int CountGroupResources(const std::string& group) override {
    const auto it = mSizes.find(group);
    return it == mSizes.end() ? 0 : it->second;
  }
  void UnloadGroup(const std::string& group) override {
    const std::lock_guard<std::mutex> lock(mLock);
    mUnloaded.push_back(group);
  }
  std::vector<std::string> Unloaded() {
    const std::lock_guard<std::mutex> lock(mLock);
    return mUnloaded;
  }

  std::map<std::string, int> mSizes;

 private:
  std::mutex mLock;
  std::vector<std::string> mUnloaded;
};

// The application's side. A group named in mHoldGroup keeps the loader
// thread inside LoadResourceGroup until the test lets it go.
class FakeHost : public Kit::IGroupLoadHost {
 public:
  bool LoadResourceGroup(const std::string& name) override {
    std::unique_lock<std::mutex> lock(mLock);
    mEvents.push_back("load " + name);
    mLoadThreads.push_back(std::this_thread::get_id());
    if (name == mHoldGroup) {
      mHolding = true;
      mChanged.notify_all();
      // The wait gives up mLock while it blocks, so the test thread can still enter
      // WaitUntilHolding and Release. Checking mReleased keeps a stray wake-up from ending the
      // hold.
      mChanged.wait(lock, [this] { return mReleased; });
    }
    return !mQuitting;
  }
  bool StartBackgroundLoad(int total) override {
    const std::lock_guard<std::mutex> lock(mLock);
    mEvents.push_back("start " + std::to_string(total));
    return true;
  }
  void OnLoaderFinished() override {
    const std::lock_guard<std::mutex> lock(mLock);
    mEvents.push_back("finished");
    // Both globals are sampled inside the callback; once WaitForGroupLoader has returned they read
    // zero and the order could no longer be seen.
    mBusyAtFinish = Kit::gLoaderBusy.load();
    mTotalAtFinish = Kit::gLoadTotal.load();
  }

  // Returns once the loader is inside LoadResourceGroup for mHoldGroup. It blocks for ever if that
  // group is never loaded.
  void WaitUntilHolding() {
    std::unique_lock<std::mutex> lock(mLock);
    mChanged.wait(lock, [this] { return mHolding; });
  }
  void Release() {
    const std::lock_guard<std::mutex> lock(mLock);
    mReleased = true;
    mChanged.notify_all();
  }
  std::vector<std::string> Events() {
    const std::lock_guard<std::mutex> lock(mLock);
    return mEvents;
  }

  std::string mHoldGroup;
  bool mQuitting = false;
  // Tests read this without the lock, so only after the loader has been waited for or the load ran
  // on their own thread.
  std::vector<std::thread::id> mLoadThreads;
  int mBusyAtFinish = -1;
  int mTotalAtFinish = -1;

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  bool mHolding = false;
  bool mReleased = false;
  std::vector<std::string> mEvents;
};

class GroupLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { Kit::SetGroupLoadHost(&mHost); }
  void TearDown() override {
    // The wait comes first because a running loader thread still calls mHost, which is destroyed
    // with the fixture.
    Kit::WaitForGroupLoader();
    Kit::SetLoaderThreadStarter(nullptr);
    Kit::SetGroupLoadHost(nullptr);
  }

  FakeOwner mOwner;
  FakeHost mHost;
};

TEST_F(GroupLoaderTest, QueuedGroupsLoadOnTheLoaderThreadInOrderAndTheHandOverEndsIdle) {
  mOwner.mSizes = {{"Menu", 3}, {"Game", 4}};
  cResManager groups(&mOwner);
  const auto menu = groups.GetInstance("Menu");
  const auto game = groups.GetInstance("Game");

  EXPECT_TRUE(menu->QueueGroup());
  EXPECT_TRUE(menu->QueueGroup());  // counted and queued once
  EXPECT_TRUE(game->QueueGroup());
  EXPECT_EQ(Kit::gLoadTotal.load(), 7);
  ASSERT_EQ(Kit::GetPendingGroups().size(), 2u);
  EXPECT_FALSE(menu->IsReady());

  Kit::StartGroupLoader();
  Kit::WaitForGroupLoader();

  EXPECT_EQ(mHost.Events(),
            (std::vector<std::string>{"start 7", "load Menu", "load Game", "finished"}));
  ASSERT_EQ(mHost.mLoadThreads.size(), 2u);
  EXPECT_NE(mHost.mLoadThreads[0], std::this_thread::get_id());
  // The finish report comes before the total and the busy flag are cleared.
  EXPECT_EQ(mHost.mBusyAtFinish, 1);
  EXPECT_EQ(mHost.mTotalAtFinish, 7);
  EXPECT_EQ(Kit::gLoaderBusy.load(), 0);
  EXPECT_EQ(Kit::gLoadTotal.load(), 0);
  EXPECT_TRUE(Kit::GetPendingGroups().empty());
  EXPECT_TRUE(Kit::GetGroupsInProgress().empty());
  EXPECT_TRUE(menu->IsReady());
  EXPECT_TRUE(game->IsReady());
  EXPECT_EQ(menu->mGroup->mQueued.load(), 0);
}

TEST_F(GroupLoaderTest, NothingPendingStartsNothingAndALoadedGroupIsNotQueuedAgain) {
  cResManager groups(&mOwner);
  // With nothing pending the host is not even asked to start, so no event appears.
  Kit::StartGroupLoader();
  EXPECT_TRUE(mHost.Events().empty());

  const auto menu = groups.GetInstance("Menu");
  // LoadNow goes straight to the host on the calling thread, with no start or finish report around
  // the load.
  menu->LoadNow();
  EXPECT_TRUE(menu->IsReady());
  EXPECT_EQ(mHost.Events(), (std::vector<std::string>{"load Menu"}));
  EXPECT_EQ(mHost.mLoadThreads[0], std::this_thread::get_id());

  // Queueing a loaded group still answers true but adds nothing to the pending list.
  EXPECT_TRUE(menu->QueueGroup());
  EXPECT_TRUE(Kit::GetPendingGroups().empty());
  Kit::StartGroupLoader();
  EXPECT_EQ(mHost.Events().size(), 1u);
}

TEST_F(GroupLoaderTest, AFailedThreadStartLoadsOnTheCallingThreadAndLeavesTheLoaderIdle) {
  // An empty thread pointer from the starter plays the part of a thread that could not be created.
  Kit::SetLoaderThreadStarter([](std::function<void()>) { return std::unique_ptr<Kit::Thread>(); });
  cResManager groups(&mOwner);
  const auto menu = groups.GetInstance("Menu");
  menu->QueueGroup();

  Kit::StartGroupLoader();

  // The events are complete without a wait, because the fallback loads the group before
  // StartGroupLoader returns.
  EXPECT_EQ(mHost.Events(), (std::vector<std::string>{"start 0", "load Menu", "finished"}));
  EXPECT_EQ(mHost.mLoadThreads[0], std::this_thread::get_id());
  EXPECT_EQ(Kit::gLoaderBusy.load(), 0);
  EXPECT_TRUE(menu->IsReady());

  // A later load is not blocked by the failed start.
  const auto game = groups.GetInstance("Game");
  game->QueueGroup();
  Kit::StartGroupLoader();
  EXPECT_TRUE(game->IsReady());
}

TEST_F(GroupLoaderTest, QuittingMidLoadStillMarksEveryGroupAndFinishes) {
  mHost.mQuitting = true;
  cResManager groups(&mOwner);
  const auto a = groups.GetInstance("A");
  const auto b = groups.GetInstance("B");
  a->QueueGroup();
  b->QueueGroup();

  Kit::StartGroupLoader();
  Kit::WaitForGroupLoader();

  // The host answered false for A, yet B is still asked for and both end up ready, so nobody
  // waiting on IsReady is left hanging.
  EXPECT_EQ(mHost.Events(), (std::vector<std::string>{"start 0", "load A", "load B", "finished"}));
  EXPECT_TRUE(a->IsReady());
  EXPECT_TRUE(b->IsReady());
  EXPECT_EQ(Kit::gLoaderBusy.load(), 0);
}

TEST_F(GroupLoaderTest, TheLastReleaseDuringALoadKeepsTheGroupAndAReleaseAfterwardsUnloadsIt) {
  mHost.mHoldGroup = "Menu";
  cResManager groups(&mOwner);
  auto menu = groups.GetInstance("Menu");
  menu->QueueGroup();
  Kit::StartGroupLoader();
  // Without this wait the release below could fall before or after the load instead of during it.
  mHost.WaitUntilHolding();

  EXPECT_EQ(Kit::GetGroupsInProgress(), (std::vector<std::string>{"Menu"}));
  // This extra pointer lets the test look at the group after its last instance is gone; it does
  // not count in mHolders.
  const std::shared_ptr<cResGroup> group = menu->mGroup;
  menu.reset();
  EXPECT_EQ(group->mHolders, 0);

  mHost.Release();
  Kit::WaitForGroupLoader();
  EXPECT_EQ(group->mLoaded.load(), 1);
  EXPECT_TRUE(mOwner.Unloaded().empty());

  // The group is found again already loaded. This instance is then the only holder, so its Release
  // brings the unload that the one during the load did not.
  auto again = groups.GetInstance("Menu");
  EXPECT_TRUE(again->IsReady());
  again->Release();
  EXPECT_EQ(mOwner.Unloaded(), (std::vector<std::string>{"Menu"}));
  EXPECT_EQ(group->mLoaded.load(), 0);
  EXPECT_FALSE(again->IsReady());
}

TEST_F(GroupLoaderTest, AGroupTwoScreensHoldStaysLoadedUntilBothRelease) {
  cResManager groups(&mOwner);
  auto first = groups.GetInstance("Menu");
  cResInstance second;
  // Assigning to an existing instance takes a hold just as GetInstance does, so the count goes 2,
  // 1, 0 and the unload comes at 0.
  groups.AssignInstance(second, "Menu");
  ASSERT_EQ(first->mGroup, second.mGroup);
  EXPECT_EQ(first->mGroup->mHolders, 2);
  first->LoadNow();

  first->Release();
  EXPECT_TRUE(second.IsReady());
  EXPECT_TRUE(mOwner.Unloaded().empty());
  second.Release();
  EXPECT_EQ(mOwner.Unloaded(), (std::vector<std::string>{"Menu"}));
}

TEST_F(GroupLoaderTest, GroupsAreFoundByExactNameAndNeverMadeTwice) {
  cResManager groups(&mOwner);
  ASSERT_TRUE(groups.CreateGroup("Menu"));
  EXPECT_FALSE(groups.CreateGroup("Menu"));
  EXPECT_FALSE(groups.FindGroup("menu"));
  EXPECT_EQ(groups.FindGroup("Menu"), groups.mGroups[0]);
  const auto instance = groups.GetInstance("Menu");
  EXPECT_EQ(instance->mGroup, groups.mGroups[0]);
  EXPECT_EQ(groups.mGroups.size(), 1u);

  const cResInstance empty;
  EXPECT_FALSE(empty.IsReady());
}

TEST_F(GroupLoaderTest, AGroupHeldPastItsManagerFreesNothingThroughIt) {
  std::shared_ptr<cResInstance> held;
  {
    // The inner scope destroys the manager while the instance still holds the group, so the later
    // Release must not reach the owner through it.
    cResManager groups(&mOwner);
    held = groups.GetInstance("Menu");
    held->LoadNow();
  }
  held->Release();
  EXPECT_TRUE(mOwner.Unloaded().empty());
}

TEST(ThreadToolsTest, InterlockedOperationsAnswerTheOldValue) {
  std::atomic<std::int32_t> flag{0};
  EXPECT_EQ(Kit::InterlockedSet(flag, 1), 0);
  // The answer is the old value whether or not the swap happened: 0 does not match the held 1, so
  // 1 stays; comparing with 1 then stores 5.
  EXPECT_EQ(Kit::InterlockedCompareSet(flag, 0, 5), 1);
  EXPECT_EQ(flag.load(), 1);
  EXPECT_EQ(Kit::InterlockedCompareSet(flag, 1, 5), 1);
  EXPECT_EQ(flag.load(), 5);
}

}  // namespace
