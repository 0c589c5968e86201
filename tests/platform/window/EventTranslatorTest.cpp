/*
 * Feeds hand-built SDL events to TranslateEvent and compares the Windows-style messages it
 * returns. One event can give several messages, and their order counts: a key message comes first
 * and its character after it. Keyboard tests build their events with Key, the others fill a zeroed
 * SDL_Event themselves. The last test covers the numbers handed out for registered message names.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/window/EventTranslator.h"
#include "platform/window/MessagePump.h"

namespace {

// Builds a keyboard event. The whole union is zeroed first, so fields the tests don't set read as
// 0 and not as leftover memory.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = type;
  e.key.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

TEST(EventTranslatorTest, KeysBecomeVirtualKeyMessages) {
  struct Case {
    Uint32 type;
    SDL_Keycode sym;
    Uint16 mod;
    std::uint32_t message;
    int vk;
  };
  // Letters give their upper-case code, and left and right modifiers share one virtual key. With
  // Alt held, the key messages change to their WM_SYS forms, for Alt itself as well.
  const Case cases[] = {
      {SDL_KEYDOWN, SDLK_a, 0, Kit::WM_KEYDOWN, 'A'},
      {SDL_KEYUP, SDLK_z, 0, Kit::WM_KEYUP, 'Z'},
      {SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT, Kit::WM_KEYDOWN, Kit::VK_SHIFT},
      {SDL_KEYDOWN, SDLK_RCTRL, KMOD_RCTRL, Kit::WM_KEYDOWN, Kit::VK_CONTROL},
      {SDL_KEYDOWN, SDLK_LALT, KMOD_LALT, Kit::WM_SYSKEYDOWN, Kit::VK_MENU},
      {SDL_KEYDOWN, SDLK_F4, KMOD_LALT, Kit::WM_SYSKEYDOWN, Kit::VK_F4},
      {SDL_KEYUP, SDLK_RETURN, KMOD_RALT, Kit::WM_SYSKEYUP, Kit::VK_RETURN},
      {SDL_KEYDOWN, SDLK_KP_7, 0, Kit::WM_KEYDOWN, Kit::VK_NUMPAD0 + 7},
      {SDL_KEYDOWN, SDLK_LEFT, 0, Kit::WM_KEYDOWN, Kit::VK_LEFT},
  };
  for (const Case& c : cases) {
    const auto messages = Kit::TranslateEvent(Key(c.type, c.sym, c.mod), nullptr, c.mod);
    // The key message is expected at the front, so the list must not be empty before index 0 is
    // read.
    ASSERT_FALSE(messages.empty()) << c.sym;
    EXPECT_EQ(messages[0].message, c.message) << c.sym;
    EXPECT_EQ(messages[0].wParam, static_cast<Kit::WPARAM>(c.vk)) << c.sym;
  }
}

TEST(EventTranslatorTest, AutoRepeatIsAnotherKeyDownAndControlKeysGiveCharacters) {
  const auto repeat = Kit::TranslateEvent(Key(SDL_KEYDOWN, SDLK_b, 0, 1), nullptr, 0);
  ASSERT_EQ(repeat.size(), 1u);
  EXPECT_EQ(repeat[0].message, Kit::WM_KEYDOWN);
  // In Windows key messages, bit 30 of lParam says the key was already down, which is how a repeat
  // differs from a first press.
  EXPECT_NE(static_cast<std::uint32_t>(repeat[0].lParam) & (1u << 30), 0u);

  // These keys give two messages, the key down and then a WM_CHAR with the ASCII control code.
  for (const auto& [sym, ch] :
       {std::pair{SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_RETURN, 13}, {SDLK_ESCAPE, 27}}) {
    const auto messages = Kit::TranslateEvent(Key(SDL_KEYDOWN, sym, 0), nullptr, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].message, Kit::WM_CHAR);
    EXPECT_EQ(messages[1].wParam, static_cast<Kit::WPARAM>(ch));
  }
}

TEST(EventTranslatorTest, CtrlWithALetterGivesItsControlCharacter) {
  // The character is the letter's place in the alphabet: C is 3 and V is 22.
  for (const auto& [sym, ch] : {std::pair{SDLK_a, 1}, {SDLK_c, 3}, {SDLK_v, 22}, {SDLK_z, 26}}) {
    // The last argument is 0, so Ctrl must be read from the event's own modifier field.
    const auto messages = Kit::TranslateEvent(Key(SDL_KEYDOWN, sym, KMOD_LCTRL), nullptr, 0);
    ASSERT_EQ(messages.size(), 2u) << sym;
    EXPECT_EQ(messages[1].message, Kit::WM_CHAR);
    EXPECT_EQ(messages[1].wParam, static_cast<Kit::WPARAM>(ch));
  }
  EXPECT_EQ(Kit::TranslateEvent(Key(SDL_KEYDOWN, SDLK_c, 0), nullptr, 0).size(), 1u)
      << "a plain letter arrives as text input, not from the key";
  // Releasing the key adds no character, even with Ctrl still held.
  EXPECT_EQ(Kit::TranslateEvent(Key(SDL_KEYUP, SDLK_c, KMOD_LCTRL), nullptr, 0).size(), 1u);
  EXPECT_EQ(
      Kit::TranslateEvent(Key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL | KMOD_LALT), nullptr, 0).size(), 1u)
      << "Ctrl+Alt is no control character";
}

TEST(EventTranslatorTest, TextIsOneCharacterPerUtf16Unit) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = SDL_TEXTINPUT;
  // U+0142 fits one unit. U+1F600 needs a surrogate pair: less 0x10000 it is 0xF600, whose upper
  // ten bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00. That makes three messages from
  // six bytes.
  std::strcpy(e.text.text, "\xC5\x82\xF0\x9F\x98\x80");  // "ł" and U+1F600
  const auto messages = Kit::TranslateEvent(e, nullptr, 0);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].wParam, 0x142u);
  EXPECT_EQ(messages[1].wParam, 0xD83Du);
  EXPECT_EQ(messages[2].wParam, 0xDE00u);
  for (const auto& m : messages) EXPECT_EQ(m.message, Kit::WM_CHAR);
}

TEST(EventTranslatorTest, MouseUsesSignedClientWordsAndWheelUnits) {
  SDL_Event e;
  std::memset(&e, 0, sizeof(e));
  e.type = SDL_MOUSEMOTION;
  e.motion.x = -5;
  e.motion.y = 700;
  e.motion.state = SDL_BUTTON_LMASK;
  // A motion event carries the buttons but no modifier keys, so here Ctrl comes from the last
  // argument.
  auto messages = Kit::TranslateEvent(e, nullptr, KMOD_LCTRL);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, Kit::WM_MOUSEMOVE);
  // x sits in the low word and y in the high word. They must be read as signed, since -5 is stored
  // as 0xFFFB and would otherwise come out as 65531 when the pointer is left of the window.
  EXPECT_EQ(Kit::SignedLowWord(messages[0].lParam), -5);
  EXPECT_EQ(Kit::SignedHighWord(messages[0].lParam), 700);
  EXPECT_EQ(messages[0].wParam, Kit::MK_LBUTTON | Kit::MK_CONTROL);

  for (const int notches : {1, -1, 3}) {
    std::memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    messages = Kit::TranslateEvent(e, nullptr, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, Kit::WM_MOUSEWHEEL);
    // The wheel amount is the signed high word of wParam, at 120 per notch: 3 gives 360 and -1
    // gives -120.
    EXPECT_EQ(Kit::SignedHighWord(static_cast<Kit::LPARAM>(messages[0].wParam)), notches * 120);
  }
}

TEST(EventTranslatorTest, WindowEventsAndSessionEnd) {
  struct Case {
    Uint8 event;
    std::uint32_t message;
    Kit::WPARAM wParam;
  };
  // The second field is what the window event turns into, the third its wParam: minimizing is a
  // WM_SIZE with its own code, and gaining focus passes 1.
  const Case cases[] = {
      {SDL_WINDOWEVENT_CLOSE, Kit::WM_CLOSE, 0},
      {SDL_WINDOWEVENT_MINIMIZED, Kit::WM_SIZE, Kit::SIZE_MINIMIZED},
      {SDL_WINDOWEVENT_FOCUS_GAINED, Kit::WM_ACTIVATEAPP, 1},
      {SDL_WINDOWEVENT_MOVED, Kit::WM_MOVE, 0},
  };
  for (const Case& c : cases) {
    SDL_Event e;
    std::memset(&e, 0, sizeof(e));
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.event;
    const auto messages = Kit::TranslateEvent(e, nullptr, 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].message, c.message);
    EXPECT_EQ(messages[0].wParam, c.wParam);
  }
  // SDL_QUIT is handled apart from a window's close event: it gives WM_ENDSESSION, not WM_CLOSE.
  SDL_Event quit;
  std::memset(&quit, 0, sizeof(quit));
  quit.type = SDL_QUIT;
  const auto messages = Kit::TranslateEvent(quit, nullptr, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, Kit::WM_ENDSESSION);
}

// The same name must give the same number again and another name a different one, with the number
// checked against the lower bound WM_APP_FIRST.
TEST(MessagePumpTest, RegisteredMessagesAreStablePerName) {
  const auto a = Kit::RegisterWindowMessage("NotifyGM");
  EXPECT_GE(a, Kit::WM_APP_FIRST);
  EXPECT_EQ(Kit::RegisterWindowMessage("NotifyGM"), a);
  EXPECT_NE(Kit::RegisterWindowMessage("NotifyOther"), a);
}

}  // namespace
