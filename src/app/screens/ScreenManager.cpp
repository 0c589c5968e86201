/*
 * Keeps a stack of screens and applies changes to it from a queue. The public calls only append to
 * mDeferredCalls; Update runs the queue, and each change ends in ActivateTopScreen, which acts
 * only when no further change is waiting. Background loading crosses threads through mLoaderDone
 * alone: the loader sets it, and Update notices it, finishes the load and takes the loading screen
 * away. Screens are owned by shared pointers here, while the widget manager is handed raw ones, so
 * a screen leaves the widget tree before its stack entry is dropped.
 */
#include "app/screens/ScreenManager.h"

#include "app/core/IZoomManager.h"
#include "app/core/System.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Kit {

ScreenManager::~ScreenManager() {
  mLoadingScreen.reset();
  mInitialGroups.clear();
  mStartupGroups.clear();
  mDeferredCalls.clear();
  mScreens.clear();
}

void ScreenManager::AddScreen(const std::shared_ptr<Widget>& screen, bool removePrevious) {
  // The queued call holds its own shared pointer, so the screen lives until the call has run.
  mDeferredCalls.push_back([this, screen, removePrevious] { DoAddScreen(screen, removePrevious); });
}

void ScreenManager::RemoveScreen(Widget* screen) {
  mDeferredCalls.push_back([this, screen] { DoRemoveScreen(screen); });
}

void ScreenManager::PopScreen() {
  mDeferredCalls.push_back([this] { DoPopScreen(); });
}

void ScreenManager::PopToFirstScreen() {
  mDeferredCalls.push_back([this] { DoPopToFirstScreen(); });
}

void ScreenManager::ReplaceScreen(Widget* oldScreen, const std::shared_ptr<Widget>& newScreen) {
  // Both calls are queued back to back, so after the removal ActivateTopScreen finds the addition
  // still waiting and doesn't show the screen underneath for a moment.
  RemoveScreen(oldScreen);
  AddScreen(newScreen, true);
}

std::shared_ptr<Widget> ScreenManager::GetTopScreen() {
  if (mScreens.empty()) return nullptr;
  return mScreens.back();
}

void ScreenManager::Update(float) {
  while (!mDeferredCalls.empty()) {
    // The call is taken off the queue before it runs because it may queue more; those run in this
    // same loop.
    const std::function<void()> call = std::move(mDeferredCalls.front());
    mDeferredCalls.pop_front();
    call();
  }
  // Tested only after the queue has drained, so a stack that is empty between a removal and an
  // addition doesn't end the application.
  if (mScreens.empty()) Quit();

  std::int32_t finished = 1;
  // Swapping 1 for 1 only tests the flag; FinishBackgroundLoad is what sets it back to 0.
  if (mLoaderDone.compare_exchange_strong(finished, 1)) FinishBackgroundLoad();

  if (mLoadCompleted && mLoadingScreen) {
    // Removed directly instead of through the queue, because the next line may drop the last
    // reference to the screen. If OnResourcesLoaded has queued a new screen, activation waits for
    // the next Update.
    if (ManagesLoadingScreen()) DoRemoveScreen(mLoadingScreen.get());
    mLoadingScreen.reset();
    mLoadCompleted = false;
    if (mFirstLoad) {
      // The initial groups are held until the first load is over and released just that once.
      for (auto& group : mInitialGroups) group.reset();
      mInitialGroups.clear();
      mFirstLoad = false;
    }
  }
}

void ScreenManager::DoAddScreen(const std::shared_ptr<Widget>& screen, bool removePrevious) {
  const auto widgets = GetWidgetManager();
  if (!mScreens.empty()) {
    const std::shared_ptr<Widget> top = mScreens.back();
    if (top) {
      // A screen covered by the loading screen isn't told that it was pushed over.
      if (screen != mLoadingScreen) top->ScreenPushedOver(screen.get());
      if (removePrevious) {
        if (widgets) widgets->RemoveWidget(top.get());
      } else {
        // The covered screen stays in the widget tree, hidden and disabled; ActivateTopScreen
        // reverses both when it's on top again.
        top->SetVisible(false);
        top->SetDisabled(true);
      }
    }
  }
  if (screen) screen->mSelf = screen;
  mScreens.push_back(screen);
  if (const auto& newTop = mScreens.back()) newTop->Resize(0.0f, 0.0f, GetWidth(), GetHeight());
  ActivateTopScreen();
}

void ScreenManager::DoRemoveScreen(Widget* screen) {
  if (const auto widgets = GetWidgetManager(); widgets && screen) widgets->RemoveWidget(screen);
  if (mScreens.empty()) return;
  // Going from the top down, an erase doesn't shift the entries still to be visited, and a screen
  // listed twice loses both entries. For three entries i runs 2, 1, 0.
  for (std::size_t i = mScreens.size(); i-- > 0;) {
    if (mScreens[i].get() != screen) continue;
    // The entry is kept alive across the release: it may be the last owner.
    const std::shared_ptr<Widget> entry = mScreens[i];
    if (entry) entry->ReleaseResourceGroups();
    mScreens.erase(mScreens.begin() + static_cast<std::ptrdiff_t>(i));
  }
  ActivateTopScreen();
}

void ScreenManager::DoPopScreen() {
  if (mScreens.empty()) return;
  const std::shared_ptr<Widget> top = mScreens.back();
  if (top) {
    if (const auto widgets = GetWidgetManager()) widgets->RemoveWidget(top.get());
    top->ReleaseResourceGroups();
    top->UnloadResourceGroups();
  }
  mScreens.pop_back();
  ActivateTopScreen();
}

// Hidden screens below the top stay children of the widget manager; taking
// them off the stack without taking them out of the tree would leave
// orphans there that are still walked, drawn and hit-tested.
void ScreenManager::DoPopToFirstScreen() {
  const auto widgets = GetWidgetManager();
  while (mScreens.size() > 1) {
    const std::shared_ptr<Widget> entry = mScreens.back();
    if (entry) {
      if (widgets) widgets->RemoveWidget(entry.get());
      entry->ReleaseResourceGroups();
    }
    mScreens.pop_back();
  }
  ActivateTopScreen();
}

void ScreenManager::ActivateTopScreen() {
  // With A and B queued for adding, A's turn ends here, so only B loads its resources and is
  // shown.
  if (mScreens.empty() || !mDeferredCalls.empty()) return;
  const std::shared_ptr<Widget> top = mScreens.back();
  if (!top) return;
  ZoomView view;
  top->GetTransformMatrix(view);
  if (const auto zoom = System::GetZoomManager()) {
    zoom->SetView(view);
    zoom->Refresh();
  }
  if (top != mLoadingScreen) top->LoadResourceGroups();
  // Loading may itself have queued a stack change; the activation at the end of that change then
  // takes over.
  if (!mDeferredCalls.empty()) return;
  top->SetDisabled(false);
  top->SetVisible(true);
  if (const auto widgets = GetWidgetManager()) {
    widgets->AddWidget(top.get());
    widgets->SetFocus(top.get());
  }
  top->ScreenActivated();
}

bool ScreenManager::StartBackgroundLoad(int) {
  // A load already under way has its loading screen, so a second request simply succeeds.
  if (mLoadingScreen) return true;
  mLoadingScreen = CreateLoadingScreen(mFirstLoad);
  if (!mLoadingScreen) return false;
  if (ManagesLoadingScreen()) AddScreen(mLoadingScreen, false);
  return true;
}

// Runs on the loader thread and so touches nothing but the atomic flag.
void ScreenManager::OnLoaderFinished() { mLoaderDone.exchange(1); }

void ScreenManager::FinishBackgroundLoad() {
  mLoaderDone.exchange(0);
  if (mFirstLoad || !ManagesLoadingScreen()) OnResourcesLoaded();
  mLoadCompleted = true;
}

void ScreenManager::MarkLoadingScreenDirty() {
  if (mLoadingScreen) mLoadingScreen->MarkDirty();
}

void ScreenManager::TrimScreenResources() {
  if (mScreens.empty()) return;
  mTrimming = true;
  int n = static_cast<int>(mScreens.size()) - 1;
  // n is the screen in use, not counting a loading screen on top. For A, B and the loading screen
  // it drops from 2 to 1: A may be released in the loop, and B is handled after it.
  if (mScreens.back() && mScreens.back() == mLoadingScreen) --n;
  for (int i = 0; i < n; ++i) {
    const std::shared_ptr<Widget>& screen = mScreens[static_cast<std::size_t>(i)];
    // One success is enough for a call, so repeated calls free hidden screens one at a time from
    // the bottom up.
    if (screen && !screen->mVisible && screen->ReleaseResourceGroups()) {
      mTrimming = false;
      return;
    }
  }
  // n is -1 when the loading screen is alone on the stack.
  if (n >= 0 && mScreens[static_cast<std::size_t>(n)])
    mScreens[static_cast<std::size_t>(n)]->UnloadResourceGroups();
  mTrimming = false;
}

void ScreenManager::Shutdown() {
  if (const auto widgets = GetWidgetManager()) {
    for (const auto& screen : mScreens) {
      if (screen) widgets->RemoveWidget(screen.get());
    }
  }
  mScreens.clear();
  for (auto& group : mStartupGroups) group.reset();
  mStartupGroups.clear();
}

}  // namespace Kit
