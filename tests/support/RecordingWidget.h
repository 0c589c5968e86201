/*
 * Test doubles for both sides of a widget: RecordingWidget logs the events that reach it, and
 * FakeHost logs requests made to the application. Widgets given the same Trace write into one
 * list, which shows the order of events between them. FakeHost registers itself for its lifetime,
 * so it has to be alive while widgets use the host. Its answers come mostly from public fields
 * that a test sets beforehand.
 */
#pragma once

#include "widgets/IWidgetHost.h"
#include "widgets/Widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace WidgetTest {

using Trace = std::vector<std::string>;

// A widget that writes every call it receives into a shared trace as
// "<name>:<event>[ args]".
class RecordingWidget : public Kit::Widget {
 public:
  // The trace is held by reference and must outlive the widget.
  RecordingWidget(std::string name, Trace& trace, float x, float y, int width, int height)
      : mName(std::move(name)), mTrace(trace) {
    Resize(x, y, width, height);
  }

  using Widget::DrawOverlay;
  using Widget::MouseDown;
  using Widget::MouseUp;

  void Log(const std::string& event) { mTrace.push_back(mName + ":" + event); }
  static std::string Xy(const int x, const int y) {
    return std::to_string(x) + "," + std::to_string(y);
  }

  void Update() override {
    // The base class runs first, so entries it causes come before this widget's own. MouseDown and
    // KeyDown log first, so there they come after.
    Widget::Update();
    Log("update");
    // Runs after the entry is written. The check matters because calling an empty std::function
    // throws.
    if (mOnUpdate) mOnUpdate();
  }
  void Draw(Kit::Graphics& g) override {
    Widget::Draw(g);
    Log("draw");
  }
  void DrawOverlay(Kit::Graphics&, const int priority) override {
    Log("overlay " + std::to_string(priority));
  }
  void MouseEnter() override { Log("enter"); }
  void MouseLeave() override { Log("leave"); }
  void MouseMove(const int x, const int y) override { Log("move " + Xy(x, y)); }
  void MouseDrag(const int x, const int y) override { Log("drag " + Xy(x, y)); }
  void MouseDown(const int x, const int y, const int button, const int clicks) override {
    // For a widget named "a", a click at 3,4 with button 0 and one click gives "a:down 3,4 b0 c1".
    Log("down " + Xy(x, y) + " b" + std::to_string(button) + " c" + std::to_string(clicks));
    Widget::MouseDown(x, y, button, clicks);
  }
  void MouseUp(const int x, const int y, const int button, const int clicks) override {
    Log("up " + Xy(x, y) + " b" + std::to_string(button) + " c" + std::to_string(clicks));
  }
  void MouseWheel(const float delta) override {
    // The cast drops the fraction, so 1.5 is logged as 1 and 0.5 as 0.
    Log("wheel " + std::to_string(static_cast<int>(delta)));
  }
  void GotFocus() override {
    Widget::GotFocus();
    Log("gotfocus");
  }
  void LostFocus() override {
    Widget::LostFocus();
    Log("lostfocus");
  }
  void KeyDown(const int key) override {
    Log("keydown " + std::to_string(key));
    Widget::KeyDown(key);
  }
  void KeyUp(const int key) override { Log("keyup " + std::to_string(key)); }
  // Logged as a number because the trace holds narrow strings: L'A' gives "char 65".
  void KeyChar(const wchar_t ch) override { Log("char " + std::to_string(static_cast<int>(ch))); }
  void RightClickAnywhere() override { Log("rightclickanywhere"); }
  bool IsPointVisible(const int x, const int y) override {
    // With a width of 100, x = 49 is let through and x = 50 is caught. A negative y counts as
    // visible even in the left half.
    return !mSeeThrough || x >= mWidth / 2 || y < 0;
  }
  void GetResourceGroups(std::vector<std::string>& groups,
                         std::vector<std::string>& atlases) override {
    // Appends, so names already gathered in the caller's lists stay.
    groups.insert(groups.end(), mGroups.begin(), mGroups.end());
    atlases.insert(atlases.end(), mAtlases.begin(), mAtlases.end());
  }
  void GetFirstLoadResourceGroups(std::vector<std::string>& groups,
                                  std::vector<std::string>&) override {
    groups.insert(groups.end(), mFirstGroups.begin(), mFirstGroups.end());
  }

  std::string mName;
  Trace& mTrace;
  std::function<void()> mOnUpdate;
  // The left half of a see-through widget lets the mouse through.
  bool mSeeThrough = false;
  std::vector<std::string> mGroups;
  std::vector<std::string> mFirstGroups;
  std::vector<std::string> mAtlases;
};

// A resource group whose readiness is whatever the test says; the field is public, so it can be
// switched after construction.
class FakeGroup : public Kit::IResourceGroup {
 public:
  explicit FakeGroup(const bool ready) : mReady(ready) {}
  bool IsReady() const override { return mReady; }
  bool mReady;
};

// The application side, recording what widgets ask of it.
class FakeHost : public Kit::IWidgetHost {
 public:
  FakeHost() { Kit::SetWidgetHost(this); }
  // Hosts do not nest: destroying one clears the registration even if another was created after
  // it.
  ~FakeHost() override { Kit::SetWidgetHost(nullptr); }

  bool IsActive() override { return mActive; }
  bool IsShiftDown() const override { return mShift; }
  bool IsControlDown() const override { return mControl; }
  void SetCursor(const int cursorId) override {
    // Logged without touching mCursor, so GetCursor goes on answering the value the test chose.
    mCalls.push_back("cursor " + std::to_string(cursorId));
  }
  int GetCursor() const override { return mCursor; }
  bool UsesImageCursors() const override { return mImageCursors; }
  void ApplyWidgetView(Kit::Widget&) override { mCalls.push_back("view"); }
  Kit::IFont* GetDefaultFont() override { return nullptr; }
  bool SkipsFirstLoadGroups() const override { return mSkipFirstLoad; }
  std::shared_ptr<Kit::IResourceGroup> GetResGroup(const std::string& name) override {
    // Logged before the lookup, so a request for an unknown name, which gets null, shows up as
    // well.
    mCalls.push_back("group " + name);
    const auto it = mGroups.find(name);
    return it == mGroups.end() ? nullptr : it->second;
  }
  void LoadMetaAtlas(const std::string& name) override { mCalls.push_back("atlas " + name); }
  void QueueResGroup(const std::shared_ptr<Kit::IResourceGroup>& group) override {
    for (const auto& [name, held] : mGroups) {
      // The group arrives without its name, so it is found by pointer. One held under two names is
      // logged twice, and one not in mGroups leaves no entry.
      if (held == group) mCalls.push_back("queue " + name);
    }
  }
  void StartResourceLoader() override { mCalls.push_back("start"); }
  void TextFieldFocused(Kit::Widget&) override { mCalls.push_back("text field focused"); }
  void TextFieldReleased() override { mCalls.push_back("text field released"); }

  bool mActive = true;
  bool mShift = false;
  bool mControl = false;
  bool mSkipFirstLoad = false;
  int mCursor = 0;
  bool mImageCursors = false;
  // Fill this before a widget asks for its groups; names missing here are answered with null.
  std::map<std::string, std::shared_ptr<FakeGroup>> mGroups;
  std::vector<std::string> mCalls;
};

}  // namespace WidgetTest
