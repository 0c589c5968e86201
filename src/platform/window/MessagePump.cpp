/*
 * Drives the windows: each pump delivers SDL's events, then a lost display connection, a desktop
 * mode change, posted messages and due timers, in that order. Messages reach a window through
 * Send, and those without a window go to all of them. Posted messages wait in one shared queue
 * that has no lock, so posting belongs on the pumping thread. Registering message numbers has its
 * own lock.
 */
#include "platform/window/MessagePump.h"

#include <SDL.h>

#include <deque>
#include <map>
#include <mutex>

#include "platform/system/Clock.h"
#include "platform/system/Desktop.h"
#include "platform/window/EventTranslator.h"
#include "platform/window/NativeWindow.h"
#include "platform/window/X11ConnectionWatch.h"

namespace Kit {
namespace {

std::deque<WindowMessage>& Posted() {
  static std::deque<WindowMessage> posted;
  return posted;
}

// Compares pointers only, so it can be asked about a window that has already been destroyed.
bool IsOurs(HWND hwnd) {
  for (NativeWindow* window : NativeWindow::All()) {
    if (window == hwnd) return true;
  }
  return false;
}

void Deliver(const WindowMessage& message) {
  if (message.hwnd) {
    // A window may be gone by the time its message comes up.
    if (IsOurs(message.hwnd)) message.hwnd->Send(message.message, message.wParam, message.lParam);
    return;
  }
  for (NativeWindow* window : NativeWindow::All())
    window->Send(message.message, message.wParam, message.lParam);
}

HWND TargetOf(const SDL_Event& event) {
  std::uint32_t id = 0;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      id = event.window.windowID;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      id = event.key.windowID;
      break;
    case SDL_TEXTINPUT:
      id = event.text.windowID;
      break;
    case SDL_MOUSEMOTION:
      id = event.motion.windowID;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      id = event.button.windowID;
      break;
    case SDL_MOUSEWHEEL:
      id = event.wheel.windowID;
      break;
    default:
      // Null makes the pump drop the event, except for SDL_QUIT, which is meant for every window.
      return nullptr;
  }
  if (HWND window = NativeWindow::FromId(id)) return window;
  // Keyboard events of a window without focus id land on the first window.
  const auto all = NativeWindow::All();
  return all.empty() ? nullptr : all.front();
}

DisplayModeWatch& DesktopWatch() {
  static DisplayModeWatch watch;
  return watch;
}

// SDL keeps the desktop's mode up to date from the video driver's display
// events; a change is passed on to every window.
void CheckDisplayMode() {
  const int width = GetDesktopWidth();
  const int height = GetDesktopHeight();
  // Without a known desktop size the last mode is kept, so a brief failure isn't reported as a
  // change.
  if (width <= 0 || height <= 0) return;
  WindowMessage message;
  if (!DesktopWatch().Update(width, height, GetDesktopBitsPerPixel(), message)) return;
  for (NativeWindow* window : NativeWindow::All())
    window->Send(message.message, message.wParam, message.lParam);
}

}  // namespace

bool DisplayModeWatch::Update(int width, int height, int bitsPerPixel, WindowMessage& message) {
  // The first call only records the mode, as there is nothing to compare it with. When nothing
  // changed, the caller's message is left untouched.
  const bool changed =
      mKnown && (width != mWidth || height != mHeight || bitsPerPixel != mBitsPerPixel);
  mKnown = true;
  mWidth = width;
  mHeight = height;
  mBitsPerPixel = bitsPerPixel;
  if (!changed) return false;
  // Width goes in the low word and height in the high word: 1920 by 1080 gives 0x04380780.
  message = {nullptr, WM_DISPLAYCHANGE, static_cast<WPARAM>(bitsPerPixel),
             static_cast<LPARAM>((static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
                                 static_cast<std::uint32_t>(width & 0xFFFF))};
  return true;
}

void PumpMessages() {
  if (!EnsureVideoStarted()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const HWND target = TargetOf(event);
    if (!target && event.type != SDL_QUIT) continue;
    for (const WindowMessage& message :
         TranslateEvent(event, event.type == SDL_QUIT ? nullptr : target,
                        static_cast<std::uint32_t>(SDL_GetModState()))) {
      Deliver(message);
    }
  }
  // A window destroyed from outside or a lost display connection ends the
  // session as the desktop's quit does: the game saves and shuts down.
  if (TakeX11ConnectionLoss()) Deliver({nullptr, WM_ENDSESSION, 1, 0});
  CheckDisplayMode();
  std::deque<WindowMessage> posted;
  // Taking the whole queue first means that messages posted by these handlers wait for the next
  // pump, so a handler that posts again can't keep this loop running forever.
  posted.swap(Posted());
  for (const WindowMessage& message : posted) Deliver(message);
  const std::uint32_t now = GetMillisecondClock();
  for (NativeWindow* window : NativeWindow::All()) {
    for (const std::uintptr_t id : window->TakeDueTimers(now)) {
      // An earlier timer's handler may have destroyed the window, so it is looked up again before
      // each send.
      if (IsOurs(window)) window->Send(WM_TIMER, id, 0);
    }
  }
}

void PostWindowMessage(HWND hwnd, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  Posted().push_back({hwnd, message, wParam, lParam});
}

LRESULT DefWindowProc(HWND hwnd, std::uint32_t message, WPARAM wParam, LPARAM) {
  if (message == WM_SYSKEYDOWN && wParam == static_cast<WPARAM>(VK_F4) && hwnd) {
    // Alt+F4 posts the close instead of sending it, so the key handler finishes before the window
    // handles WM_CLOSE.
    PostWindowMessage(hwnd, WM_CLOSE, 0, 0);
  }
  return 0;
}

std::uint32_t RegisterWindowMessage(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, std::uint32_t> numbers;
  const std::lock_guard<std::mutex> lock(mutex);
  const auto found = numbers.find(name);
  if (found != numbers.end()) return found->second;
  // Entries are never removed, so the map's size is the next free offset: the first name gets
  // WM_APP_FIRST, the second one more, and a known name keeps its number.
  const auto number = static_cast<std::uint32_t>(WM_APP_FIRST + numbers.size());
  numbers.emplace(name, number);
  return number;
}

}  // namespace Kit
