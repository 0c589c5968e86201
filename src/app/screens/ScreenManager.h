#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "app/core/IApplication.h"

namespace Kit {

class IResourceGroup;
class Widget;
class WidgetManager;

// The stack of full-size screens, of which the top one is shown and takes
// the input. Every change of the stack is queued and made by Update between
// frames, so a screen may ask for its own removal from inside its own
// update or input handler. Also the main thread's half of the hand-over
// with the background loader: the loading screen and the completion.
class ScreenManager : public IApplication {
 public:
  ScreenManager() = default;
  ~ScreenManager() override;

  void Shutdown() override;
  void TrimScreenResources() override;
  bool IsTrimming() override { return mTrimming; }

  virtual void AddScreen(const std::shared_ptr<Widget>& screen, bool removePrevious);
  virtual void RemoveScreen(Widget* screen);
  virtual void PopScreen();
  virtual void PopToFirstScreen();
  virtual void ReplaceScreen(Widget* oldScreen, const std::shared_ptr<Widget>& newScreen);
  virtual std::shared_ptr<Widget> GetTopScreen();
  virtual bool StartBackgroundLoad(int count);
  // The loader thread's one call: the load has ended.
  virtual void OnLoaderFinished();
  virtual void FinishBackgroundLoad();
  virtual void MarkLoadingScreenDirty();
  virtual bool HasLoadingScreen() { return mLoadingScreen != nullptr; }
  virtual std::shared_ptr<WidgetManager> GetWidgetManager() = 0;
  // Queued stack changes, the end of a background load, the loading
  // screen's departure.
  virtual void Update(float dt);
  virtual int GetScreenCount() { return static_cast<int>(mScreens.size()); }
  virtual void OnResourcesLoaded() = 0;
  virtual std::shared_ptr<Widget> CreateLoadingScreen(bool startup) = 0;
  virtual bool ManagesLoadingScreen() { return true; }
  virtual void GetInitialResourceGroups(std::vector<std::string>& groups,
                                        std::vector<std::string>& atlases) = 0;
  virtual void GetStartupResourceGroups(std::vector<std::string>& groups,
                                        std::vector<std::string>& atlases) = 0;
  virtual std::vector<std::shared_ptr<Widget>>& GetScreens() { return mScreens; }

 protected:
  std::vector<std::shared_ptr<Widget>> mScreens;
  std::list<std::function<void()>> mDeferredCalls;
  bool mTrimming = false;
  std::vector<std::shared_ptr<IResourceGroup>> mStartupGroups;
  bool mFirstLoad = true;
  std::vector<std::shared_ptr<IResourceGroup>> mInitialGroups;
  std::shared_ptr<Widget> mLoadingScreen;
  bool mLoadCompleted = false;
  std::atomic<std::int32_t> mLoaderDone{0};

 private:
  void DoAddScreen(const std::shared_ptr<Widget>& screen, bool removePrevious);
  void DoRemoveScreen(Widget* screen);
  void DoPopScreen();
  void DoPopToFirstScreen();
  void ActivateTopScreen();
};

}  // namespace Kit
