#pragma once

#include <cstdint>
#include <memory>

#include "app/window/MessageQueue.h"
#include "app/window/WindowPlacement.h"
#include "app/core/IMainLoop.h"
#include "app/core/OsData.h"
#include "platform/system/SingleInstance.h"
#include "platform/window/NativeWindow.h"

namespace Kit {

class ICursorManager;
class InputManager;
class KitAppBase;

// The main loop over one top-level window: the single-instance guard, the
// windowed and full-screen modes with the remembered window position, the
// window procedure with its queue of messages, and the frame loop.
class WinMainLoop : public IMainLoop {
 public:
  WinMainLoop();
  ~WinMainLoop() override;

  void Init() override;
  void Run(int argc, char** argv) override;
  void Shutdown() override;
  bool IsFullscreen() override { return !mWindowed; }

  // One pass of the frame loop; always true.
  bool RunPass();
  LRESULT WindowProc(HWND hwnd, std::uint32_t message, WPARAM wParam, LPARAM lParam);
  // Handles queued messages; with justOne, at most one. Answers whether any
  // remain.
  bool DispatchQueuedMessages(bool justOne);
  void SetWindowMode(bool windowed);

  HWND GetWindow() const { return mHwnd.get(); }
  bool IsWindowed() const { return mWindowed; }
  bool IsActiveWindow() const { return mActive; }
  int GetPreferredX() const { return mPreferredX; }
  int GetPreferredY() const { return mPreferredY; }
  const MessageQueue& GetMessageQueue() const { return mMessageQueue; }

 private:
  void ReadWindowSettings(KitAppBase& app);
  void WriteWindowSettings();
  // False when another copy runs (it has been told) and this one must end.
  bool TakeSingleInstance(KitAppBase& app);
  bool ComputeWindowCannotFit(KitAppBase& app) const;
  void CreateOrRestyleWindow();
  void BindRenderer(KitAppBase& app);
  void ApplyScreenSize(bool fullscreen);
  void ShowMainWindow();
  void OnActivateApp(bool active);
  void OnNotify(WPARAM wParam);
  void HandleQueued(const WindowMessage& message);
  int GameWidth() const;
  int GameHeight() const;
  // The frame the desktop draws around the windowed game: the window's own
  // once shown, else the last one seen.
  WindowFrame CurrentFrame() const;
  // Once the window is shown its real frame is known: when it differs from
  // the one the window was placed with, the fit is decided again and the
  // window placed again, or the game goes full screen.
  void FitToShownFrame();
  // The icon group's picture from the game's data, when there is one.
  void SetWindowIcon();

  std::unique_ptr<NativeWindow> mHwnd;
  int mScreenWidth = 0;
  int mScreenHeight = 0;
  int mScreenBitsPerPixel = 0;
  bool mModeChanging = false;
  // Hiding the focused window to restyle it takes its focus. On this
  // desktop the notice of that loss arrives only after the switch, when the
  // renderer may already be in full screen: it is not the player leaving,
  // and must not minimise the window the player just switched to.
  bool mOwnFocusLoss = false;
  bool mActive = true;
  bool mWindowed = false;
  bool mMinimizedReported = false;
  bool mMinimized = false;
  bool mWindowCannotFit = false;
  WindowFrame mPlacedFrame;
  int mPreferredX = -1;
  int mPreferredY = -1;
  std::uint32_t mNotifyMessage = 0;
  SingleInstance mMutex;
  MessageQueue mMessageQueue;
  std::unique_ptr<OsWinData> mOsData;
  std::shared_ptr<KitAppBase> mApp;
  std::shared_ptr<ICursorManager> mCursorManager;
  std::shared_ptr<InputManager> mInputManager;
};

// The one main loop; the window procedure reaches it through this.
extern WinMainLoop* gMainLoop;

}  // namespace Kit
