/*
 * Turns SDL events into Win32-style window messages, without sending them. One event can give
 * none, one or several messages, and their order in the returned list is the order of delivery.
 * Key presses yield key messages plus a few control characters, while ordinary characters come
 * from SDL's separate text events. Mouse button and wheel messages also read SDL's current mouse
 * state, so an event should be translated soon after it is polled.
 */
#include "platform/window/EventTranslator.h"

#include <SDL.h>

#include "platform/window/NativeWindow.h"

namespace Kit {
namespace {

struct KeyPair {
  SDL_Keycode sdl;
  int vk;
};

// Keys without a usable numeric range. Left and right variants share one generic code, as do
// Return and keypad Enter, so the mapping can't be reversed.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

// Listed one by one because SDL numbers keypad 0 after keypad 9, so adding an offset to SDLK_KP_0
// would not work.
constexpr SDL_Keycode kKeypadDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                         SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

// The control characters that a key press also delivers as a character:
// the editing keys, and Ctrl with a letter (Ctrl+A is 1 ... Ctrl+Z is 26),
// which text fields read as their copy, cut, paste and undo commands.
int ControlCharacterFor(int vk, bool control) {
  // Ctrl+C, for example, gives 'C' - 'A' + 1 = 3.
  if (control && vk >= 'A' && vk <= 'Z') return vk - 'A' + 1;
  switch (vk) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
      return vk;
    default:
      return 0;
  }
}

// Packs the key details as Win32 does: repeat count 1 in the low word, scan code from bit 16, Alt
// in bit 29, "was down before" in bit 30 and "being released" in bit 31. With SDL's scan code 4
// for the A key, a first press gives 0x00040001 and its release 0xC0040001. The scan code is SDL's
// own number, not a PC keyboard's.
LPARAM KeyLParam(const SDL_KeyboardEvent& key, bool alt) {
  std::uint32_t value = 1u | ((static_cast<std::uint32_t>(key.keysym.scancode) & 0xFFu) << 16);
  if (alt) value |= 1u << 29;
  if (key.repeat || key.type == SDL_KEYUP) value |= 1u << 30;
  if (key.type == SDL_KEYUP) value |= 1u << 31;
  return static_cast<LPARAM>(static_cast<std::int32_t>(value));
}

// Expects SDL's button mask and SDL's modifier bits; either Shift or either Ctrl key sets the
// flag.
WPARAM MouseFlags(std::uint32_t buttons, std::uint32_t modifiers) {
  WPARAM flags = 0;
  if (buttons & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
  if (buttons & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
  if (buttons & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
  if (modifiers & KMOD_SHIFT) flags |= MK_SHIFT;
  if (modifiers & KMOD_CTRL) flags |= MK_CONTROL;
  return flags;
}

// Decodes UTF-8 text input into UTF-16 units, one character message each.
std::vector<std::uint16_t> Utf16Units(const char* text) {
  std::vector<std::uint16_t> units;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    std::uint32_t cp = 0;
    int extra = 0;
    if (*p < 0x80) {
      cp = *p;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07;
      extra = 3;
    } else {
      // A byte that can't start a sequence is skipped and yields no unit.
      ++p;
      continue;
    }
    ++p;
    // The terminating zero is no continuation byte, so a sequence cut short ends the loop before
    // it can read past the text.
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
    // Values beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, which gives 0xD83D and
    // 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(cp));
    }
  }
  return units;
}

void AddButton(std::vector<WindowMessage>& out, HWND hwnd, const SDL_MouseButtonEvent& button,
               std::uint32_t modifiers) {
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  std::uint32_t message = 0;
  switch (button.button) {
    case SDL_BUTTON_LEFT:
      message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      break;
    case SDL_BUTTON_RIGHT:
      message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      break;
    case SDL_BUTTON_MIDDLE:
      message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      break;
    default:
      // Other buttons, such as the side buttons, produce no message.
      return;
  }
  const std::uint32_t buttons = SDL_GetMouseState(nullptr, nullptr);
  out.push_back({hwnd, message, MouseFlags(buttons, modifiers), MakeLParam(button.x, button.y)});
}

void AddWindowEvent(std::vector<WindowMessage>& out, HWND hwnd, const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_MOVED:
      out.push_back({hwnd, WM_MOVE, 0, MakeLParam(window.data1, window.data2)});
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      out.push_back({hwnd, WM_SIZE, SIZE_RESTORED, MakeLParam(window.data1, window.data2)});
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      out.push_back({hwnd, WM_SIZE, SIZE_MINIMIZED, 0});
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      // These SDL events carry no size, so it is asked of the window; without a window a default
      // placement stands in.
      const NativeWindow::Placement p = hwnd ? hwnd->GetPlacement() : NativeWindow::Placement{};
      const WPARAM kind =
          window.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED;
      out.push_back({hwnd, WM_SIZE, kind, MakeLParam(p.width, p.height)});
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      out.push_back({hwnd, WM_ACTIVATEAPP, 1, 0});
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Loss of focus is reported before the deactivation, so a handler sees WM_KILLFOCUS first.
      out.push_back({hwnd, WM_KILLFOCUS, 0, 0});
      out.push_back({hwnd, WM_ACTIVATEAPP, 0, 0});
      break;
    case SDL_WINDOWEVENT_CLOSE:
      out.push_back({hwnd, WM_CLOSE, 0, 0});
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      out.push_back({hwnd, WM_ERASEBKGND, 0, 0});
      out.push_back({hwnd, WM_PAINT, 0, 0});
      break;
    default:
      break;
  }
}

}  // namespace

int VirtualKeyFromSdl(std::int32_t keycode) {
  // SDL's letter key codes are the lowercase ASCII values, while virtual keys use uppercase: 'c'
  // (99) becomes 'C' (67). The ranges must be tested with their own offsets; F13 and up match
  // nothing and give 0.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return '0' + (keycode - SDLK_0);
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return VK_F1 + (keycode - SDLK_F1);
  for (int i = 0; i < 10; ++i) {
    if (keycode == kKeypadDigits[i]) return VK_NUMPAD0 + i;
  }
  for (const KeyPair& pair : kKeys) {
    if (pair.sdl == keycode) return pair.vk;
  }
  return 0;
}

std::vector<WindowMessage> TranslateEvent(const SDL_Event& event, HWND hwnd,
                                          std::uint32_t modifiers) {
  std::vector<WindowMessage> out;
  switch (event.type) {
    case SDL_QUIT:
      out.push_back({hwnd, WM_ENDSESSION, 1, 0});
      break;
    case SDL_WINDOWEVENT:
      AddWindowEvent(out, hwnd, event.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int vk = VirtualKeyFromSdl(event.key.keysym.sym);
      // A key without a code sends no key message, but text it types still arrives through
      // SDL_TEXTINPUT.
      if (vk == 0) break;
      const bool down = event.type == SDL_KEYDOWN;
      // Alt itself and keys pressed while it is held are system keys.
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0 || vk == VK_MENU;
      const std::uint32_t message =
          alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
      out.push_back({hwnd, message, static_cast<WPARAM>(vk), KeyLParam(event.key, alt)});
      // With Alt also held, Ctrl and a letter give no control character.
      const bool ctrlOnly = (event.key.keysym.mod & KMOD_CTRL) != 0 && !alt;
      const int control = ControlCharacterFor(vk, ctrlOnly);
      // Only presses, including repeats, deliver a character; a release sends just its key
      // message.
      if (down && control != 0) {
        out.push_back({hwnd, alt ? WM_SYSCHAR : WM_CHAR, static_cast<WPARAM>(control),
                       KeyLParam(event.key, alt)});
      }
      break;
    }
    case SDL_TEXTINPUT: {
      const bool alt = (modifiers & KMOD_ALT) != 0;
      // A character beyond U+FFFF arrives as two messages, high surrogate first, so a receiver has
      // to join them.
      for (const std::uint16_t unit : Utf16Units(event.text.text)) {
        out.push_back({hwnd, alt ? WM_SYSCHAR : WM_CHAR, unit, 1});
      }
      break;
    }
    case SDL_MOUSEMOTION:
      out.push_back({hwnd, WM_MOUSEMOVE, MouseFlags(event.motion.state, modifiers),
                     MakeLParam(event.motion.x, event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      AddButton(out, hwnd, event.button, modifiers);
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0;
      int y = 0;
      // The pointer position comes from SDL's current state and is relative to the window that has
      // mouse focus.
      const std::uint32_t buttons = SDL_GetMouseState(&x, &y);
      int steps = event.wheel.y;
      // A flipped wheel reports its direction reversed; negating it makes positive mean away from
      // the user again.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      // The signed distance sits in the high word and the flags in the low word. With Win32's
      // WHEEL_DELTA of 120, one step back is -120, stored as 0xFF88; the cast to 16 bits keeps its
      // sign from spilling over the rest.
      const WPARAM wParam =
          (MouseFlags(buttons, modifiers) & 0xFFFFu) |
          ((static_cast<WPARAM>(static_cast<std::uint16_t>(steps * WHEEL_DELTA))) << 16);
      out.push_back({hwnd, WM_MOUSEWHEEL, wParam, MakeLParam(x, y)});
      break;
    }
    default:
      break;
  }
  return out;
}

}  // namespace Kit
