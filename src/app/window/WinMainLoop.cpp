/*
 * Owns the main window and drives the game frame by frame. Init reads the saved window settings,
 * claims the single-instance lock, creates the window and binds the renderer to it; Run then
 * repeats RunPass until the application quits. Messages take two paths: WindowProc answers at once
 * what the system waits for and queues the rest, and HandleQueued works the queue off between
 * frames. Mode changes go through SetWindowMode, and mWindowed, mWindowCannotFit and the
 * application's full-screen wish must agree for a mode to last.
 */
#include "app/window/WinMainLoop.h"

#include "app/system/RunSystem.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Renderer/ImageFileReader.h"
#include "Renderer/Renderer.h"
#include "app/application/KitAppBase.h"
#include "app/input/Win32InputManager.h"
#include "app/system/WinServices.h"
#include "app/zoom/WinZoomInputListener.h"
#include "app/core/AppDataFolder.h"
#include "platform/files/AtomicFileWriter.h"
#include "app/core/ICursorManager.h"
#include "app/core/IZoomManager.h"
#include "app/core/OSServices.h"
#include "app/core/System.h"
#include "platform/system/Desktop.h"
#include "platform/system/Utf8Text.h"
#include "platform/window/MessagePump.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/ProfileManager.h"
#include "sound/SoundManager.h"

namespace Kit {

// The way from the window procedure, which captures nothing, to the loop object; set by the
// constructor.
WinMainLoop* gMainLoop = nullptr;

namespace {

// The time of the latest activation change in either direction, read by OnActivateApp to spot a
// deactivation that follows too quickly.
std::uint32_t gLastActivateTime = 0;

constexpr std::uintptr_t kTimerId = 100;
constexpr std::uint32_t kTimerPeriodMs = 1000;

std::uint32_t Now() {
  const auto services = System::GetServices();
  return services ? services->GetMilliseconds() : 0;
}

// Used on both sides of the queue, by WindowProc to put input in and by HandleQueued to recognise
// it again. The range from WM_MOUSEMOVE to WM_MOUSEWHEEL takes in the mouse button messages
// numbered between them.
bool IsQueuedInput(std::uint32_t message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR ||
         message == WM_SYSKEYDOWN || message == WM_SYSKEYUP ||
         (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
}

// Converts to UTF-8 and drops trailing slashes, so /data/Co/Game/ becomes /data/Co/Game. A lone
// slash is kept, because the root would otherwise turn into an empty path.
std::string NarrowFolder(const std::wstring& path) {
  std::string out;
  for (const wchar_t c : path) out += WideToUtf8(std::wstring(1, c));
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace

WinMainLoop::WinMainLoop() { gMainLoop = this; }

WinMainLoop::~WinMainLoop() {
  mApp.reset();
  mCursorManager.reset();
  mInputManager.reset();
  mMessageQueue.Clear();
  // A loop made later may have taken the pointer over; only the current owner clears it.
  if (gMainLoop == this) gMainLoop = nullptr;
}

// The zoom manager's game size comes first, then the application's own, then a fixed size, so that
// the window can be measured before either exists. GameHeight follows the same order.
int WinMainLoop::GameWidth() const {
  const auto zoom = System::GetZoomManager();
  return zoom ? zoom->GetGameSize().mWidth : (mApp ? mApp->GetWidth() : 1024);
}

int WinMainLoop::GameHeight() const {
  const auto zoom = System::GetZoomManager();
  return zoom ? zoom->GetGameSize().mHeight : (mApp ? mApp->GetHeight() : 768);
}

void WinMainLoop::ReadWindowSettings(KitAppBase& app) {
  const auto profiles = System::GetProfileManager();
  int screenMode = 0;
  // A stored ScreenMode of 0 means windowed and any other value full screen; when GetInt answers
  // false, the application's default decides.
  if (profiles && profiles->GetInt(profiles->MakeScopedKey("ScreenMode"), screenMode, 0)) {
    mWindowed = screenMode == 0;
  } else {
    mWindowed = !app.DefaultsToFullscreen();
  }
  if (profiles) {
    profiles->GetInt(profiles->MakeScopedKey("PreferredX"), mPreferredX, -1);
    profiles->GetInt(profiles->MakeScopedKey("PreferredY"), mPreferredY, -1);
  }
}

// Writes what ReadWindowSettings reads back at the next start. It finds the profile manager
// through the registry and saves nothing once that slot is empty.
void WinMainLoop::WriteWindowSettings() {
  const auto profiles = System::GetProfileManager();
  if (!profiles) return;
  profiles->SetInt(profiles->MakeScopedKey("ScreenMode"), mWindowed ? 0 : 1);
  profiles->SetInt(profiles->MakeScopedKey("PreferredX"), mPreferredX);
  profiles->SetInt(profiles->MakeScopedKey("PreferredY"), mPreferredY);
  profiles->Save();
}

// Answers whether this copy may go on. Owning the lock, having no data folder or failing to get a
// clear result all let it continue; only a copy already running, together with an application that
// wants a single instance, stops it, after the other copy has been notified.
bool WinMainLoop::TakeSingleInstance(KitAppBase& app) {
  const std::string name = "Notify" + app.GetProductFolderName();
  mNotifyMessage = RegisterWindowMessage(name);
  const std::string folder = NarrowFolder(GetAppDataFolder());
  if (folder.empty()) return true;
  const SingleInstance::Result result = mMutex.Acquire(folder, name);
  // The only copy running: what a kill left half written is nobody's now.
  if (result == SingleInstance::Result::Owner) RemoveStaleTempFiles(folder);
  if (result != SingleInstance::Result::AlreadyRunning) return true;
  if (!app.IsSingleInstance()) return true;
  mMutex.NotifyOwner();
  return false;
}

// Before the window exists its frame can only be estimated from the last known one;
// FitToShownFrame corrects the result once the real frame is there.
WindowFrame WinMainLoop::CurrentFrame() const {
  return mHwnd ? mHwnd->GetFrame() : NativeWindow::GetLastKnownFrame();
}

// Compares the outer size, client area plus frame. A 1024x768 game with a frame of 4 left, 4
// right, 30 top and 4 bottom needs 1032x802 of the work area.
bool WinMainLoop::ComputeWindowCannotFit(KitAppBase& app) const {
  const DesktopRect d = GetDesktopWorkArea();
  const WindowFrame f = CurrentFrame();
  return WindowCannotFit(app.GetWidth(), app.GetHeight(), mScreenWidth, mScreenHeight,
                         WorkArea{d.left, d.top, d.right, d.bottom}, GameWidth() + f.left + f.right,
                         GameHeight() + f.top + f.bottom);
}

// Places the window again when the frame it really got differs from the one it was placed with.
// CreateOrRestyleWindow records the frame it used in mPlacedFrame, so with an unchanged frame the
// next call stops at the comparison.
void WinMainLoop::FitToShownFrame() {
  if (!mWindowed || !mHwnd || !mApp) return;
  if (mHwnd->GetFrame() == mPlacedFrame) return;
  mWindowCannotFit = ComputeWindowCannotFit(*mApp);
  if (mWindowCannotFit) {
    // With its frame the window runs past the work area: full screen, as
    // on any desktop too small for the window.
    mApp->SetWindowedAllowed(false);
    mApp->SetFullscreenToggle(true);
    SetWindowMode(false);
    return;
  }
  CreateOrRestyleWindow();
}

// The picture is named after the resource id, so id 5 reads images/icon_5; if it can't be read,
// the window keeps the icon it has.
void WinMainLoop::SetWindowIcon() {
  if (!mHwnd || !mApp) return;
  std::vector<std::uint32_t> pixels;
  int w = 0, h = 0;
  if (ReadImageBits("images/icon_" + std::to_string(mApp->GetIconResourceId()), pixels, w, h,
                    false))
    mHwnd->SetIcon(pixels.data(), w, h);
}

// Prepares everything Run needs, in a fixed order: the window must exist before the renderer is
// bound to it, and the zoom manager must know the game's size before ApplyScreenSize asks for it.
// If the application is not a KitAppBase, mApp stays empty and Run returns at once.
void WinMainLoop::Init() {
  const auto app = std::dynamic_pointer_cast<KitAppBase>(System::GetApplication());
  if (!app) return;
  // Cached first: the fit check below measures the game through it.
  mApp = app;
  ReadWindowSettings(*app);

  const auto services = System::GetServices();
  // Measured before the fit check, which takes the screen size into account.
  mScreenWidth = services ? services->GetScreenWidth() : 0;
  mScreenHeight = services ? services->GetScreenHeight() : 0;
  mScreenBitsPerPixel = GetDesktopBitsPerPixel();

  // Checked before any window is created, so a second copy never shows one. RunSystem catches the
  // exception.
  if (!TakeSingleInstance(*app)) {
    // The first copy keeps its settings: this one leaves at once without
    // the shut-down, which would write them.
    throw AbandonedRun{0};
  }

  mWindowCannotFit = ComputeWindowCannotFit(*app);
  if (!mWindowCannotFit && mWindowed) {
    app->SetWindowedAllowed(true);
    app->SetAllowWindowToggle(true);
    app->SetFullscreenToggle(false);
  } else {
    // Reached by the player's setting or by a desktop too small. Only the second forbids the
    // window; after the first the player may still switch back.
    mWindowed = false;
    app->SetWindowedAllowed(!mWindowCannotFit);
    app->SetAllowWindowToggle(true);
    app->SetFullscreenToggle(true);
  }

  app->Startup();
  CreateOrRestyleWindow();
  BindRenderer(*app);

  if (const auto zoom = System::GetZoomManager()) {
    zoom->Init(app->GetWidth(), app->GetHeight());
    // Dividing by a float keeps the half pixel of an odd size: 1024 gives 512, 1025 gives 512.5.
    zoom->SetCenter(app->GetWidth() / 2.0f, app->GetHeight() / 2.0f);
    zoom->SetZoom(0.0);
  }
  ApplyScreenSize(!mWindowed);
  if (const auto zoom = System::GetZoomManager()) {
    zoom->ResetView();
    // The listener gets a plain pointer, so the zoom manager must outlive it; System::Shutdown
    // empties the input manager's slot before the zoom manager's.
    if (const auto input = System::GetInputManager())
      input->AddListener(std::make_shared<WinZoomInputListener>(zoom.get()));
  }

  if (const auto winServices = std::dynamic_pointer_cast<WinServices>(services))
    winServices->SetWindow(mHwnd.get());
  if (mHwnd) mHwnd->Raise();

  if (const auto sound = System::GetSoundManager()) sound->Init();
  app->Init();
  ShowMainWindow();
  // Only a shown window reports its true frame, so the placement made from the estimate is checked
  // here.
  FitToShownFrame();
  mCursorManager = System::GetCursorManager();
  mInputManager = System::GetInputManager();
}

// The window data is kept in a member because the renderer is given only a plain pointer to it.
void WinMainLoop::BindRenderer(KitAppBase& app) {
  const auto renderer = System::GetRenderer();
  if (!renderer) return;
  mOsData = std::make_unique<OsWinData>(mHwnd.get());
  renderer->Init(mOsData.get(), app.GetWidth(), app.GetHeight());
  renderer->SetVSync(true);
}

// Windowed, the screen is the game's size; full screen, the desktop's, with
// the picture expanded to fill it.
void WinMainLoop::ApplyScreenSize(bool fullscreen) {
  const auto services = System::GetServices();
  // For a 1024x768 game on a 1920x1080 desktop this gives 1024x768 windowed and 1920x1080 full
  // screen. Zoom, viewport and renderer must all get the same pair.
  const int w = fullscreen ? (services ? services->GetScreenWidth() : 0) : GameWidth();
  const int h = fullscreen ? (services ? services->GetScreenHeight() : 0) : GameHeight();
  if (const auto zoom = System::GetZoomManager()) zoom->SetWindowSize(w, h, fullscreen);
  if (const auto renderer = System::GetRenderer()) {
    renderer->SetViewport(0, 0, w, h);
    renderer->SetFullscreen(fullscreen, w, h);
  }
}

// Brings the window in line with mWindowed, creating it on the first call and restyling it
// afterwards. Either way the activity and minimised flags are then set afresh and the timer is
// started.
void WinMainLoop::CreateOrRestyleWindow() {
  const int width = GameWidth();
  const int height = GameHeight();
  const bool openGl = System::GetRenderer() && System::GetRenderer()->GetRendererKind() == 1;
  // Messages can arrive while there is no loop or no application, during creation or shut-down;
  // these get the system's default handling.
  const auto procedure = [](HWND hwnd, std::uint32_t message, WPARAM wParam,
                            LPARAM lParam) -> LRESULT {
    if (!gMainLoop || !System::GetApplication())
      return DefWindowProc(hwnd, message, wParam, lParam);
    return gMainLoop->WindowProc(hwnd, message, wParam, lParam);
  };
  const std::wstring title = mApp ? mApp->GetTitle() : L"";
  if (mWindowed) {
    // The placement is the framed window's; SDL places the client area
    // inside the frame.
    const WindowFrame f = CurrentFrame();
    // Remembered so that FitToShownFrame can tell whether the frame has changed since.
    mPlacedFrame = f;
    const DesktopRect d = GetDesktopWorkArea();
    const WindowPosition p =
        PlaceWindow(WorkArea{d.left, d.top, d.right, d.bottom}, width + f.left + f.right,
                    height + f.top + f.bottom, mPreferredX, mPreferredY);
    // Moves from the frame's corner to the client area's: a window placed at 100,50 with a frame
    // of 4 left and 30 top has its client area at 104,80. HandleQueued reverses this on WM_MOVE.
    const NativeWindow::Placement placement{p.x + f.left, p.y + f.top, width, height};
    if (mHwnd) {
      // Hiding and showing the window can bring activation messages; while this is set,
      // OnActivateApp doesn't pass them on to the application.
      mModeChanging = true;
      // Hiding a focused window costs it the focus, and WM_KILLFOCUS must not take that for the
      // player leaving. Without the focus there is no loss to expect, and a flag left set would
      // swallow the player's next real one.
      mOwnFocusLoss = mHwnd->HasFocus();
      mHwnd->Hide();
      mHwnd->SetFullscreenStyle(false);
      mHwnd->Move(placement);
      mHwnd->Show();
      mHwnd->Raise();
      mModeChanging = false;
    } else {
      mHwnd = NativeWindow::Create(title, placement, openGl, procedure);
      SetWindowIcon();
    }
  } else {
    const bool restyled = mHwnd != nullptr;
    if (!mHwnd) {
      mHwnd = NativeWindow::Create(title, NativeWindow::Placement{0, 0, 0, 0}, openGl, procedure);
      SetWindowIcon();
    }
    if (mHwnd) {
      mModeChanging = true;
      // A window created just above was not restyled, so no focus loss of its own making is
      // expected.
      mOwnFocusLoss = restyled && mHwnd->HasFocus();
      mHwnd->Hide();
      mHwnd->Move(NativeWindow::Placement{0, 0, mScreenWidth, mScreenHeight});
      mHwnd->SetFullscreenStyle(true);
      mHwnd->Show();
      mModeChanging = false;
    }
  }
  if (const auto services = std::dynamic_pointer_cast<WinServices>(System::GetServices())) {
    services->SetWindow(mHwnd.get());
  }
  if (!mHwnd) return;
  mHwnd->Show();
  // Taken from the window itself, since the activation messages of the switch may not tell the
  // final state.
  mActive = mHwnd->HasFocus();
  if (mApp) mApp->SetActive(mActive);
  mMinimized = false;
  mMinimizedReported = false;
  if (mApp) mApp->OnWindowModeChanged(!mWindowed);
  mHwnd->SetTimer(kTimerId, kTimerPeriodMs);
}

// Showing is unconditional, but the window comes to the front only if the application allows it to
// be activated.
void WinMainLoop::ShowMainWindow() {
  if (!mHwnd) return;
  mHwnd->Show();
  if (!mApp || mApp->MayActivateWindow()) mHwnd->Raise();
}

void WinMainLoop::SetWindowMode(bool windowed) {
  // While the window can't fit, a request for it turns into one for full screen, and the next line
  // drops it if that is already the mode.
  if (mWindowCannotFit) windowed = false;
  if (windowed == mWindowed) return;
  mWindowed = windowed;
  // The two directions mirror each other: the renderer leaves its full-screen size before the
  // window gets its frame back, and takes it on only after the window covers the desktop.
  if (windowed) {
    ApplyScreenSize(false);
    CreateOrRestyleWindow();
  } else {
    CreateOrRestyleWindow();
    ApplyScreenSize(true);
  }
  if (const auto zoom = System::GetZoomManager()) zoom->Refresh();
  ShowMainWindow();
  if (const auto input = System::GetInputManager()) input->ReleaseAll();
  // May call back into this method when the new frame makes the window too big; that inner call
  // goes to full screen, where FitToShownFrame returns at once.
  FitToShownFrame();
}

void WinMainLoop::Run(int, char**) {
  if (!mApp) return;
  while (!mApp->IsQuitting()) {
    // The application only states its wish; the switch is made here, between two passes, so the
    // window and renderer don't change in the middle of a frame.
    if (mWindowed && mApp->WantsFullscreen()) SetWindowMode(false);
    if (!mWindowed && !mApp->WantsFullscreen()) SetWindowMode(true);
    if (mApp->IsLoadingGroup()) {
      if (const auto services = System::GetServices()) services->Sleep(2);
    }
    if (!RunPass()) break;
  }
}

// One turn of the loop. Pumping fills the queue through WindowProc, and the queue is drained
// before the frame, so the frame sees all input that has arrived.
bool WinMainLoop::RunPass() {
  PumpMessages();
  // A second copy reports through the lock, not through a window message; OnNotify brings the
  // window forward only for the value 0.
  if (mMutex.TakeNotification()) OnNotify(0);
  DispatchQueuedMessages(false);
  // Nothing is drawn now, and the short sleep keeps the idle loop from using a whole processor
  // core. Messages are still pumped on each pass, so the one that ends this state gets through.
  if (mPaused || !mActive || mMinimized) {
    if (const auto services = System::GetServices()) services->Sleep(1);
    return true;
  }
  // Stays 0 when the application itself is inactive, so the cursors are ticked without any time
  // passing.
  float frameTime = 0;
  if (mApp && mApp->IsActive()) {
    if (mInputManager) mInputManager->UpdateMouseInside();
    frameTime = mApp->StepFrame();
  }
  if (mCursorManager) mCursorManager->Tick(frameTime);
  if (mApp) mApp->Redraw();
  return true;
}

// Leaving the switch with break hands the message on to the system as well, even if it was queued;
// returning inside it keeps the message from the default handling.
LRESULT WinMainLoop::WindowProc(HWND hwnd, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  const auto app = System::GetApplication();
  if (!app) return DefWindowProc(hwnd, message, wParam, lParam);
  const WindowMessage record{hwnd, message, wParam, lParam};
  switch (message) {
    case WM_MOVE:
    case WM_DISPLAYCHANGE:
    case WM_SYSCOLORCHANGE:
      mMessageQueue.Push(record);
      break;
    case WM_SIZE:
      // Set at once so that drawing stops in this very pass; the application hears of it later,
      // from HandleQueued.
      mMinimized = wParam == SIZE_MINIMIZED;
      mMessageQueue.Push(record);
      break;
    case WM_CLOSE:
      // The window stays; the application decides what a close means.
      mMessageQueue.Push(record);
      // On Windows the default handling would destroy the window, so the message must not reach
      // it.
      return -1;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      mMessageQueue.Push(record);
      // Alt combinations other than Alt+F4 don't reach the system.
      if (message == WM_SYSKEYDOWN && wParam != static_cast<WPARAM>(VK_F4)) return 0;
      break;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYUP:
      mMessageQueue.Push(record);
      break;
    case WM_TIMER:
      mMessageQueue.Push(record);
      break;
    case WM_SYSCHAR:
      if (wParam == 13 || wParam == 'r' || wParam == 'R') return 0;
      break;
    case WM_KILLFOCUS:
      // The flag covers a single loss and is used up here; the next one counts as the player's.
      if (mOwnFocusLoss) {
        mOwnFocusLoss = false;
        break;
      }
      // A full-screen window would go on covering the desktop after the player has switched away,
      // so it is minimised.
      if (const auto renderer = System::GetRenderer();
          renderer && renderer->IsFullscreen() && mHwnd) {
        mHwnd->Minimize();
      }
      break;
    case WM_ENABLE:
      app->SetActive(wParam != 0);
      mActive = wParam != 0;
      break;
    case WM_ACTIVATEAPP:
      if (hwnd == mHwnd.get()) OnActivateApp(wParam != 0);
      break;
    case WM_PAINT:
      // The desktop uncovered the window: the last frame is shown again.
      if (mHwnd && hwnd == mHwnd.get()) mHwnd->ShowLastFrame();
      return 0;
    case WM_ERASEBKGND:
    case WM_SETCURSOR:
      return 1;
    case WM_QUERYOPEN:
      // Answering 0 refuses to open the minimised window.
      return app->MayActivateWindow() ? DefWindowProc(hwnd, message, wParam, lParam) : 0;
    case WM_ENDSESSION:
      app->SetWindowClosed();
      break;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before
      // comparing. An lParam of -1 means the monitor is turning on, 1 that it goes to low power
      // and 2 that it goes off.
      if ((wParam & 0xFFF0u) == SC_MONITORPOWER && app->PausesOnMonitorPowerOff()) {
        if (lParam == -1) SetPaused(false);
        if (lParam == 1 || lParam == 2) SetPaused(true);
      }
      if ((wParam & 0xFFF0u) == SC_SCREENSAVE && !app->AllowsScreenSaver()) return 0;
      break;
    default:
      // Reached by the mouse messages; the keyboard ones have cases of their own above.
      if (IsQueuedInput(message)) {
        mMessageQueue.Push(record);
        break;
      }
      // The number is registered at run time and so can't be a case label. Zero stands for no
      // registration and must not match a message numbered 0.
      if (message == mNotifyMessage && mNotifyMessage != 0 && hwnd == mHwnd.get()) {
        OnNotify(wParam);
        return 0;
      }
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void WinMainLoop::OnActivateApp(bool active) {
  const std::uint32_t now = Now();
  // A deactivation right after an activation is the device switching modes,
  // not the player leaving: reset the device and stay active.
  if (!active && now - gLastActivateTime < 5) {
    if (const auto renderer = System::GetRenderer()) {
      renderer->ResetDevice();
      active = true;
    }
  }
  // Read again instead of reusing now, because the reset above may have taken some time.
  gLastActivateTime = Now();
  // The focus is back: a loss from now on is the player's.
  if (active) mOwnFocusLoss = false;
  // During a mode switch the application isn't told, but the loop's own flag below still follows.
  if (!mModeChanging && mApp) mApp->SetActive(active);
  mActive = active;
}

void WinMainLoop::OnNotify(WPARAM wParam) {
  if (wParam != 0 || !mHwnd) return;
  // Restored first, as raising alone doesn't bring back a minimised window.
  if (mHwnd->IsMinimized()) mHwnd->Restore();
  mHwnd->Raise();
}

// Handling a message can queue further ones, which the loop takes too unless justOne is set. The
// answer tells whether any are left.
bool WinMainLoop::DispatchQueuedMessages(bool justOne) {
  while (!mMessageQueue.Empty()) {
    HandleQueued(mMessageQueue.Pop());
    if (justOne) break;
  }
  return !mMessageQueue.Empty();
}

void WinMainLoop::HandleQueued(const WindowMessage& message) {
  const bool isMain = mHwnd && message.hwnd == mHwnd.get();
  switch (message.message) {
    case WM_MOVE:
      // Neither the full-screen position nor that of a minimised window may replace the one the
      // player chose.
      if (isMain && mWindowed && !mHwnd->IsMinimized()) {
        // The remembered position is the framed window's, as placed.
        const NativeWindow::Placement p = mHwnd->GetPlacement();
        const WindowFrame f = mHwnd->GetFrame();
        // A client area at 104,80 with a frame of 4 left and 30 top gives back 100,50; without the
        // subtraction the window would creep by its frame's size at each start.
        mPreferredX = p.x - f.left;
        mPreferredY = p.y - f.top;
      }
      break;
    case WM_SIZE:
      if (isMain) {
        const bool minimized = message.wParam == SIZE_MINIMIZED;
        // Resizing sends many WM_SIZE messages; the application is told only when the minimised
        // state changes.
        if (minimized != mMinimizedReported) {
          mMinimizedReported = minimized;
          if (mApp) mApp->SetMinimized(minimized);
        }
      }
      break;
    case WM_CLOSE:
      if (isMain) {
        // A close may lead to a question instead of an exit, so the pointer is freed before the
        // application is asked.
        if (const auto input = System::GetInputManager()) input->UnlockMouse();
        if (const auto app = System::GetApplication()) app->RequestClose();
      }
      break;
    case WM_DISPLAYCHANGE: {
      // The width is in the low half and the height in the high half: 0x04380780 gives 1920 and
      // 1080.
      const int width = LowWord(message.lParam);
      const int height = HighWord(message.lParam);
      if (!mWindowed && (width != mScreenWidth || height != mScreenHeight)) {
        // Cleared first, because SetWindowMode would otherwise turn the request for a window back
        // into full screen.
        mWindowCannotFit = false;
        SetWindowMode(true);
        if (mApp) mWindowCannotFit = ComputeWindowCannotFit(*mApp);
      }
      mScreenWidth = width;
      mScreenHeight = height;
      mScreenBitsPerPixel = static_cast<int>(message.wParam);
      break;
    }
    case WM_TIMER:
      if (const auto app = System::GetApplication()) app->OnTimer();
      break;
    default:
      if (IsQueuedInput(message.message)) {
        if (const auto input =
                std::dynamic_pointer_cast<Win32InputManager>(System::GetInputManager())) {
          // HandleMessage takes lParam before wParam, the reverse of WindowProc's order.
          input->HandleMessage(message.message, message.lParam, message.wParam, message.hwnd);
        }
      }
      break;
  }
}

// The window goes first and the settings are written afterwards, which works because mode and
// position are kept in members. The registry must still hold the profile manager at this point.
void WinMainLoop::Shutdown() {
  mMutex.Release();
  mApp.reset();
  mCursorManager.reset();
  mInputManager.reset();
  if (mHwnd) {
    mHwnd->Hide();
    mHwnd.reset();
  }
  WriteWindowSettings();
  ResetGlobalProfileState();
}

}  // namespace Kit
