/*
 * Checks how the application loads resource groups: progress, failure, quitting midway, shutting
 * down under a running loader thread, and a manifest that cannot be read. Most tests replace the
 * resource manager by one that merely counts down, so a test decides how many resources a group
 * has, what happens before each and which one fails. Direct loads run on the test's own thread;
 * the shut-down test uses the real loader thread and so needs an atomic counter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/system/RunSystem.h"
#include "support/AppBaseTestApp.h"
#include "app/core/GroupLoader.h"
#include "app/core/System.h"
#include "resources/ResourceManager.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"

namespace {

using KitTest::TestApp;

// A resource manager whose groups are just counts of resources, with a
// hook run before each resource and an error it can be told to report.
class CountingResources : public Kit::ResourceManager {
 public:
  // Looking up a group that mSizes does not list adds it with size 0, so such a group loads
  // nothing and ends at once.
  void StartLoadGroup(const std::string& group) override {
    mStarted.push_back(group);
    mLeft = mSizes[group];
  }
  // The hook runs after the count has gone down but before any failure is set. A failing resource
  // still returns true, so the failure shows only in mFailed and the group can run on to its end.
  bool LoadNextResource() override {
    if (mLeft == 0) return false;
    --mLeft;
    if (mBeforeEach) mBeforeEach();
    if (mFailAfter >= 0 && --mFailAfter < 0) mFailed = true;
    return true;
  }

  int CountGroupResources(const std::string& group) override { return mSizes[group]; }

  std::map<std::string, int> mSizes;
  std::vector<std::string> mStarted;
  std::function<void()> mBeforeEach;
  // The number of resources that load before one fails; -1 means no failure. With 1, the first
  // call lowers it to 0 and the second to -1, which sets mFailed.
  int mFailAfter = -1;
  int mLeft = 0;
};

class LoadingTest : public testing::Test {
 protected:
  void SetUp() override {
    mRegistry.SetResourceManager(mResources);
    mRegistry.SetServices(std::make_shared<KitTest::FakeServices>());
    mApp = std::make_shared<TestApp>();
    mApp->Init();
  }

  KitTest::TestRegistry mRegistry;
  std::shared_ptr<CountingResources> mResources = std::make_shared<CountingResources>();
  std::shared_ptr<TestApp> mApp;
};

TEST_F(LoadingTest, AGroupCountsItsResources) {
  mResources->mSizes = {{"a", 3}, {"b", 2}};
  // The total covers both groups, 3 + 2, so progress stands at 3 / 5 = 0.6 after the first.
  mApp->StartBackgroundLoad(5);
  EXPECT_TRUE(mApp->LoadResourceGroup("a"));
  EXPECT_FLOAT_EQ(mApp->GetLoadingProgress(), 0.6f);
  EXPECT_TRUE(mApp->LoadResourceGroup("b"));
  EXPECT_FLOAT_EQ(mApp->GetLoadingProgress(), 1.0f);
  EXPECT_FALSE(mApp->IsLoadingGroup());
  EXPECT_EQ(mResources->mStarted, (std::vector<std::string>{"a", "b"}));
}

TEST_F(LoadingTest, AFailedGroupStopsEveryLaterLoad) {
  mResources->mSizes = {{"bad", 2}, {"good", 1}};
  mResources->mFailAfter = 1;
  EXPECT_FALSE(mApp->LoadResourceGroup("bad"));
  EXPECT_TRUE(mApp->IsLoadingAborted());
  EXPECT_FALSE(mApp->IsLoadingGroup()) << "the group ran to its end";
  EXPECT_FALSE(mApp->LoadResourceGroup("good"));
  EXPECT_EQ(mResources->mStarted, (std::vector<std::string>{"bad"})) << "not even started";
  EXPECT_FALSE(mApp->IsQuitting()) << "the game runs on with what it has";
}

TEST_F(LoadingTest, QuittingStopsAfterTheCurrentResource) {
  mResources->mSizes = {{"big", 10}};
  int loaded = 0;
  mResources->mBeforeEach = [&] {
    // Quits from within the second resource, which is still completed and counted: 2 / 10 = 0.2.
    if (++loaded == 2) mApp->Quit();
  };
  mApp->StartBackgroundLoad(10);
  EXPECT_FALSE(mApp->LoadResourceGroup("big"));
  EXPECT_EQ(loaded, 2);
  EXPECT_FLOAT_EQ(mApp->GetLoadingProgress(), 0.2f);
  EXPECT_TRUE(mApp->IsLoadingGroup()) << "left set, as the load never finished";
  EXPECT_TRUE(mApp->IsQuitting());
}

// The loader thread must be stopped and joined by the shut-down, before the
// application and the resource manager it works on go away (the sanitizer
// sees any later use).
TEST_F(LoadingTest, ShutdownDuringABackgroundLoadStopsAndJoinsTheLoader) {
  // At 50 microseconds or more each, the group takes at least 5 seconds, so it cannot finish
  // before the shut-down.
  mResources->mSizes = {{"big", 100000}};
  std::atomic<int> loaded{0};
  mResources->mBeforeEach = [&] {
    ++loaded;
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  };
  // The base's own group operations, not the test application's table.
  const std::shared_ptr<Kit::IResourceGroup> group = mApp->KitAppBase::GetResGroup("big");
  ASSERT_NE(group, nullptr);
  mApp->KitAppBase::QueueResGroup(group);
  mApp->KitAppBase::StartResourceLoader();
  while (loaded == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // At least one resource has begun by now, so the loader is certainly inside the group.
  EXPECT_TRUE(mApp->IsLoadingGroup());
  mApp->Quit();
  mApp->Shutdown();
  EXPECT_EQ(Kit::gLoaderBusy.load(), 0);
  const int atShutdown = loaded;
  EXPECT_LT(atShutdown, 100000);
  // Time enough for a loader still running to raise the count visibly.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(loaded.load(), atShutdown) << "nothing loads after the shut-down";
  mApp.reset();
  mRegistry.SetResourceManager(nullptr);
  mResources.reset();
}

TEST_F(LoadingTest, ABrokenManifestIsShownAndFailsTheRun) {
  KitTest::TempFolder temp(true);
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before it is read. The text breaks off inside an attribute.
  std::ofstream(temp.File("resources.xml"))
      << "<ResourceManifest>\n<Resources id=\"x\">\n<Image id=\"\n";
  // The run ends at once with exit code 1, saving nothing, after naming
  // the file.
  for (const char* file : {"resources.xml", "missing.xml"}) {
    testing::internal::CaptureStderr();
    // Stays 0 if nothing is thrown, so a load that simply returns fails the check below.
    int exitCode = 0;
    try {
      mApp->LoadResourceManifest(file);
    } catch (const Kit::AbandonedRun& abandoned) {
      exitCode = abandoned.exitCode;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 1) << file;
    EXPECT_NE(said.find(file), std::string::npos) << said;
  }
}

}  // namespace
