/*
 * Gives the window layer and the game a shared Win32-style vocabulary: handle and parameter types,
 * message numbers, flags and key codes. A WindowMessage carries a number and two parameters whose
 * meaning depends on that number. Points and sizes travel as two 16-bit halves of one LPARAM,
 * packed by MakeLParam and taken apart by the word helpers. The numbers are those of Win32, so
 * code written against them compares equal.
 */
#pragma once

#include <cstdint>

namespace Kit {

// Declared only, because NativeWindow.h includes this header and a handle needs no more than the
// pointer type.
class NativeWindow;

// The window handle the game's code passes around.
using HWND = NativeWindow*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// One window message: the window, the message number and its two
// parameters, with the values the game's window procedure expects.
struct WindowMessage {
  HWND hwnd = nullptr;
  std::uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

constexpr std::uint32_t WM_MOVE = 0x0003;
constexpr std::uint32_t WM_SIZE = 0x0005;
constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
constexpr std::uint32_t WM_ENABLE = 0x000A;
constexpr std::uint32_t WM_PAINT = 0x000F;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUERYOPEN = 0x0013;
constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
constexpr std::uint32_t WM_SYSCOLORCHANGE = 0x0015;
constexpr std::uint32_t WM_ENDSESSION = 0x0016;
constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr std::uint32_t WM_SETCURSOR = 0x0020;
constexpr std::uint32_t WM_DISPLAYCHANGE = 0x007E;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
// In Win32 the SYS variants report keys pressed while Alt is held, so a handler of WM_KEYDOWN
// alone misses those.
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_SYSCHAR = 0x0106;
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint32_t WM_TIMER = 0x0113;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
// In Win32 a double click arrives as down, up, double-click, up: this message replaces the second
// down, so code that counts presses must handle both.
constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
constexpr std::uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
constexpr std::uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
// Messages from here up are the program's own, handed out by
// RegisterWindowMessage.
constexpr std::uint32_t WM_APP_FIRST = 0xC000;

// The SIZE_ values are the wParam of WM_SIZE.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// The SC_ values arrive in the wParam of WM_SYSCOMMAND. Win32 uses its low four bits internally,
// so a comparison there masks with 0xFFF0 first.
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// Button and modifier flags of mouse messages' wParam.
constexpr WPARAM MK_LBUTTON = 0x0001;
// Each flag is a bit of its own and they combine: left button with Control is 0x0001 | 0x0008 =
// 0x0009. Test with &, not ==.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// One notch of the wheel in Win32 units; two notches make 240.
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes.
constexpr int VK_BACK = 0x08;
// Letters and digits have no constants here; in Win32 their codes equal the ASCII capitals and
// digits, such as 0x41 for A.
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
// Digits of the number pad follow in order, so 5 is VK_NUMPAD0 + 5 = 0x65.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
// Function keys are consecutive: Fn is VK_F1 + n - 1, which gives 0x73 for F4.
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
// In Win32 the characters on several OEM keys vary with the keyboard layout, so these codes name
// keys, not characters.
constexpr int VK_OEM_1 = 0xBA;
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;
constexpr int VK_OEM_3 = 0xC0;
constexpr int VK_OEM_4 = 0xDB;
constexpr int VK_OEM_5 = 0xDC;
constexpr int VK_OEM_6 = 0xDD;
constexpr int VK_OEM_7 = 0xDE;

// Packs two signed 16-bit words as Win32 does for points and sizes.
constexpr LPARAM MakeLParam(int low, int high) {
  // The mask stops a negative low word from spilling into the high one: (-5, 20) packs to
  // 0x0014FFFB. Passing through int32 sign-extends the result where LPARAM has 64 bits, so a
  // negative high word makes the whole value negative.
  return static_cast<LPARAM>(static_cast<std::int32_t>((static_cast<std::uint32_t>(low) & 0xFFFFu) |
                                                       (static_cast<std::uint32_t>(high) << 16)));
}
// Zero-extends, so a packed -5 reads as 65531. That suits sizes; coordinates that can be negative
// need SignedLowWord.
constexpr int LowWord(LPARAM value) {
  return static_cast<int>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}
constexpr int HighWord(LPARAM value) {
  return static_cast<int>((static_cast<std::uint32_t>(value) >> 16) & 0xFFFFu);
}
// The cast to 16 bits brings the sign back: 0xFFFB becomes -5.
constexpr int SignedLowWord(LPARAM value) { return static_cast<std::int16_t>(LowWord(value)); }
constexpr int SignedHighWord(LPARAM value) { return static_cast<std::int16_t>(HighWord(value)); }

}  // namespace Kit
