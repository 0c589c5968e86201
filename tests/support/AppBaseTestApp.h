/*
 * Stands in for the surroundings of a KitAppBase, so a test can drive the base by hand and check
 * what it calls and in which order. TestApp answers the base's questions from fields the test
 * fills and writes the hooks it is called through into mTrace as short strings. TraceScreen and
 * FakeZoom can write into that same vector, which puts screen, zoom and application steps in one
 * sequence. Time, screen size and zoom rectangles stay as they are until the test changes them,
 * and a group becomes ready through LoadResGroupNow or by setting its flag.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/application/KitAppBase.h"
#include "app/system/WinServices.h"
#include "app/zoom/WinZoomManager.h"
#include "widgets/IWidgetHost.h"
#include "widgets/Widget.h"

namespace KitTest {

// Platform services with a clock and a screen the test sets.
class FakeServices : public Kit::WinServices {
 public:
  std::uint32_t GetMilliseconds() override { return mNow; }
  int GetScreenWidth() override { return mScreenWidth; }
  int GetScreenHeight() override { return mScreenHeight; }
  std::string GetSystemLanguage() override { return mLanguage; }

  std::uint32_t mNow = 0;
  int mScreenWidth = 1024;
  int mScreenHeight = 768;
  std::string mLanguage = "en";
};

// A zoom manager whose rectangles the test sets and whose calls it can see.
class FakeZoom : public Kit::WinZoomManager {
 public:
  Kit::TRect<double> GetSourceRect() const override { return mSource; }
  Kit::TRect<double> GetDestRect() const override { return mDest; }
  Kit::TRect<double> GetRotatedDestRect() const override { return mRotated; }
  // The base class's Update is not run, so a frame changes no zoom state here; the seconds are
  // kept even when no trace is attached.
  void Update(float seconds) override {
    if (mTrace) mTrace->push_back("zoom");
    mUpdates.push_back(seconds);
  }
  // Unlike Update, this still hands the view to the real manager after recording it.
  void SetView(const Kit::ZoomView& view) override {
    mViews.push_back(view);
    Kit::WinZoomManager::SetView(view);
  }

  // The three rectangles are independent: a test that moves mDest must also set mRotated if the
  // two are to agree.
  Kit::TRect<double> mSource{0, 0, 1024, 768};
  Kit::TRect<double> mDest{0, 0, 1024, 768};
  Kit::TRect<double> mRotated{0, 0, 1024, 768};
  std::vector<float> mUpdates;
  std::vector<Kit::ZoomView> mViews;
  // Not owned. Null leaves the zoom out of the trace; pointing it at the application's vector
  // shows where the zoom update falls among the other steps.
  std::vector<std::string>* mTrace = nullptr;
};

// A group that the test marks loaded.
class FakeGroup : public Kit::IResourceGroup {
 public:
  explicit FakeGroup(std::string name) : mName(std::move(name)) {}
  bool IsReady() const override { return mReady; }
  std::string mName;
  bool mReady = false;
};

// A screen that writes what happens to it into a trace.
class TraceScreen : public Kit::Widget {
 public:
  // The trace is held by reference and so must outlive the screen.
  TraceScreen(std::string name, std::vector<std::string>& trace)
      : mName(std::move(name)), mTrace(trace) {}
  void ScreenPushedOver(Kit::Widget* newScreen) override {
    // A null pointer or a screen of another type fails the cast and is written as "?", so A
    // covered by B gives "A.pushedOver(B)" and otherwise "A.pushedOver(?)".
    const auto* other = dynamic_cast<TraceScreen*>(newScreen);
    mTrace.push_back(mName + ".pushedOver(" + (other ? other->mName : "?") + ")");
  }
  void ScreenActivated() override { mTrace.push_back(mName + ".activated"); }
  void Update() override {
    mTrace.push_back(mName + ".update");
    // The entry is written before the callback runs, so whatever the callback traces follows it.
    // The check matters because calling an empty std::function throws.
    if (mOnUpdate) mOnUpdate();
  }
  void UpdateF(float) override { mTrace.push_back(mName + ".updateF"); }
  // Appends to the caller's list, so names already collected from elsewhere are kept; the second
  // list is left untouched.
  void GetResourceGroups(std::vector<std::string>& groups, std::vector<std::string>&) override {
    groups.insert(groups.end(), mGroups.begin(), mGroups.end());
  }

  std::string mName;
  std::vector<std::string>& mTrace;
  std::vector<std::string> mGroups;
  std::function<void()> mOnUpdate;
};

// The application base with the game's part and the loader's part faked:
// groups come from a table, and every call the base makes is traced.
class TestApp : public Kit::KitAppBase {
 public:
  std::string GetProjectFolderName() override { return "Proj"; }
  std::string GetDataFolderName() override { return "dat"; }
  void GetWindowTitle(std::wstring& title) override {
    mTrace.push_back("title");
    title = L"Test Title";
  }
  void LoadTextTables() override { mTrace.push_back("textTables"); }
  void LoadResourceManifests() override { mTrace.push_back("manifests"); }
  void ShowFirstScreen() override { mTrace.push_back("firstScreen"); }
  std::string GetAtlasTexturesFolder() override { return "atlas/tex/"; }
  std::string GetAtlasFolder() override { return "atlas/"; }
  void OnResourcesLoaded() override { mTrace.push_back("resourcesLoaded"); }
  std::shared_ptr<Kit::Widget> CreateLoadingScreen(bool startup) override {
    mTrace.push_back(std::string("createLoading(") + (startup ? "startup" : "later") + ")");
    // Hands out the same screen each time, and null unless the test has set one.
    return mLoadingScreen;
  }
  bool ManagesLoadingScreen() override { return mManagesLoading; }
  // Assigns rather than appends, so anything the caller had in either list is replaced.
  void GetInitialResourceGroups(std::vector<std::string>& groups,
                                std::vector<std::string>& atlases) override {
    groups = mInitialNames;
    atlases = mInitialAtlases;
  }
  void GetStartupResourceGroups(std::vector<std::string>& groups,
                                std::vector<std::string>& atlases) override {
    groups = mStartupNames;
    atlases = mStartupAtlases;
  }
  void Update(float dt) override {
    mTrace.push_back("app.update");
    // The entry above comes first, so what the base traces during the frame stands after
    // "app.update"; the time is stored only once the base has returned.
    Kit::KitAppBase::Update(dt);
    mUpdateTimes.push_back(dt);
  }

  // Neither this nor the two queries below leave a trace entry.
  void SetCursor(int) override {}
  Kit::IFont* GetDefaultFont() override { return nullptr; }
  std::shared_ptr<Kit::IResourceGroup> GetResGroup(const std::string& name) override {
    // Looked up with find because operator[] would add an empty entry for an unknown name; such a
    // name yields null.
    const auto found = mGroups.find(name);
    return found == mGroups.end() ? nullptr : found->second;
  }
  void LoadMetaAtlas(const std::string& name) override { mTrace.push_back("atlas " + name); }
  void QueueResGroup(const std::shared_ptr<Kit::IResourceGroup>& group) override {
    // The cast is unchecked, so the group must be a non-null FakeGroup, as AddGroup makes them.
    // Queuing does not make it ready: the test sets mReady to play the loader finishing.
    mTrace.push_back("queue " + static_cast<FakeGroup&>(*group).mName);
  }
  void StartResourceLoader() override { mTrace.push_back("startLoader"); }
  void LoadResGroupNow(const std::shared_ptr<Kit::IResourceGroup>& group) override {
    mTrace.push_back("loadNow " + static_cast<FakeGroup&>(*group).mName);
    // Ready as soon as the call returns, in contrast to a queued group.
    static_cast<FakeGroup&>(*group).mReady = true;
  }

  // The table and the caller share one object, so setting mReady on the returned pointer is seen
  // by the base too. Adding a name again replaces the entry in the table.
  std::shared_ptr<FakeGroup> AddGroup(const std::string& name) {
    auto group = std::make_shared<FakeGroup>(name);
    mGroups[name] = group;
    return group;
  }

  // What the tests read of the protected state.
  int FrameCount() const { return mFrameCount; }
  float FpsTime() const { return mFPSTime; }
  std::size_t InitialGroupCount() const { return mInitialGroups.size(); }
  std::size_t StartupGroupCount() const { return mStartupGroups.size(); }
  bool UsingBackBuffer() const { return mUseBackBuffer; }
  // Changes the flag alone; the image is set separately with SetBackBuffer.
  void SetUseBackBuffer(bool on) { mUseBackBuffer = on; }
  void SetBackBuffer(std::shared_ptr<Kit::Image> image) { mBackBuffer = std::move(image); }
  void SetTimeScale(float scale) { mTimeScale = scale; }
  void SetGameSize(int width, int height) {
    mWidth = width;
    mHeight = height;
  }
  void SetLoadCounts(int total, int done) {
    mLoadTotal = total;
    mLoadDone = done;
  }
  std::size_t DeferredCallCount() const { return mDeferredCalls.size(); }

  std::vector<std::string> mTrace;
  std::vector<float> mUpdateTimes;
  std::map<std::string, std::shared_ptr<FakeGroup>> mGroups;
  std::vector<std::string> mInitialNames;
  std::vector<std::string> mInitialAtlases;
  std::vector<std::string> mStartupNames;
  std::vector<std::string> mStartupAtlases;
  std::shared_ptr<Kit::Widget> mLoadingScreen;
  bool mManagesLoading = true;
};

}  // namespace KitTest
