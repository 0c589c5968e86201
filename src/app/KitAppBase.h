#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/core/IApplication.h"

namespace Kit {

class Image;
class ResourceManager;

// The framework's application object: the logical screen size, the names
// of company and product, the string table, the frame clock and the fixed
// order in which a game starts and ends.
class KitAppBase : public IApplication {
 public:
  KitAppBase();
  ~KitAppBase() override;

  void Init() override;
  void Shutdown() override;
  float StepFrame() override;
  void Redraw() override;
  void Quit() override;
  void RequestClose() override { OnCloseRequest(); }
  void SetWindowClosed() override { mWindowClosed = true; }
  bool IsQuitting() override { return mQuitRequested || mWindowClosed; }
  bool WantsFullscreen() override { return !mWindowedAllowed || (mAllowWindowToggle && mFullscreenToggle); }
  bool IsActive() override { return mActive; }
  void SetActive(bool active) override;
  void SetMinimized(bool minimized) override;
  bool IsUpdating() override { return mUpdating; }
  std::wstring GetTitle() override { return mTitle; }
  // The text of an id, or the id itself when the table has no such text.
  std::wstring GetString(const std::string& id) override;
  int GetWidth() override { return mWidth; }
  int GetHeight() override { return mHeight; }
  void OnWindowModeChanged(bool) override { OnWindowModeHook(); }
  void SetAllowWindowToggle(bool allow) override { mAllowWindowToggle = allow; }
  void SetWindowedAllowed(bool allowed) override { mWindowedAllowed = allowed; }
  void SetFullscreenToggle(bool fullscreen) override { mFullscreenToggle = fullscreen; }
  void SetAppFlag(bool flag) override { mAppFlag = flag; }
  bool GetAppFlag() override { return mAppFlag; }
  bool IsLoadingGroup() override { return mLoadingGroup; }
  std::string GetCompanyName() override { return mCompanyName; }
  std::string GetProductFolderName() override { return mProductName; }
  bool UsesBackBuffer() override { return mUseBackBuffer; }
  std::shared_ptr<IZoomManager> CreateZoomManager() override;

  virtual void OnWindowModeHook() {}
  virtual void OnCloseRequest() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated();
  // One update of the game with the frame time in seconds.
  virtual void Update(float) {}
  // Before the window exists: archives and the window title.
  virtual void Startup();
  virtual void MountPaks();
  virtual std::string GetProjectFolderName() = 0;
  virtual std::string GetDataFolderName() { return "data"; }
  virtual void GetWindowTitle(std::wstring& title) = 0;
  // Hands each argument string to HandleSwitch; answers whether to run.
  virtual bool ParseCommandLine(int argc, char** argv);
  // One command-line word; no word has an effect in the base.
  virtual void HandleSwitch(const std::string&) {}

  std::shared_ptr<Image> GetBackBuffer() const { return mBackBuffer; }
  bool IsWindowedAllowed() const { return mWindowedAllowed; }
  const std::wstring& GetExeName() const { return mExeName; }

 protected:
  std::shared_ptr<Image> mBackBuffer;
  bool mUseBackBuffer = true;
  std::atomic<bool> mLoadingGroup{false};
  bool mActive = true;
  bool mMinimized = false;
  bool mUpdating = true;
  float mLastFrameTime = 0;
  std::wstring mTitle = L"KitApp";
  bool mAppFlag = true;
  std::uint32_t mInitTime = 0;
  std::uint32_t mLastFrameClock = 0;
  bool mFrameClockStarted = false;
  std::string mCompanyName;
  std::string mProductName = "Product";
  std::wstring mExeName;
  std::int32_t mWidth = 1024;
  std::int32_t mHeight = 768;
  bool mCommandLineParsed = false;
  std::atomic<std::uint32_t> mMainThreadId{0};
  bool mQuitRequested = false;
  float mTimeScale = 1.0f;
  std::atomic<bool> mLoadingAborted{false};
  std::map<std::string, std::wstring> mStrings;
  std::shared_ptr<ResourceManager> mResourceManager;
  bool mWindowClosed = false;
  bool mAllowWindowToggle = false;
  bool mWindowedAllowed = false;
  bool mFullscreenToggle = false;
};

// The one application object; set by its constructor.
extern KitAppBase* gKitAppBase;

}  // namespace Kit
