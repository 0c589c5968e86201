/*
 * Exercises a single-line text field by calling its key, character, mouse and focus methods
 * directly, without a widget manager. Modifier keys are set on the fake host around a call, the
 * clipboard lives in memory services held by the registry, and a font with fixed widths makes
 * caret and scroll positions computable by hand. Tests often write the anchor and the caret
 * straight into the widget, then compare text, selection, scroll position and what the listener
 * was told.
 */
#include "support/RecordingWidget.h"

#include "widgets/EditListener.h"
#include "widgets/EditWidget.h"

#include "resources/Font.h"
#include "support/MemoryServices.h"
#include "support/TestRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kit::EditWidget;
using WidgetTest::FakeHost;

namespace {

// Every character 10 wide except 'W' (100), with no glyph for the snowman.
class TestFont : public Kit::Font {
 public:
  // The metrics are set here because Load reads nothing.
  TestFont() {
    mFontHeight = 16;
    mAscent = 12;
  }
  bool Load(const std::string&, const std::string&) override { return true; }
  float CharWidth(wchar_t c) override { return c == L'W' ? 100.0f : 10.0f; }
  float StringWidth(const std::wstring& text) override {
    float w = 0.0f;
    for (const wchar_t c : text) w += CharWidth(c);
    return w;
  }
  bool HasChar(wchar_t c) override { return c != L'\u2603'; }
};

// Allows all keys but vetoes a text containing '!', and keeps what it was asked and told for later
// checks.
class Listener : public Kit::EditListener {
 public:
  bool AllowKey(int, int key) override {
    keys.push_back(key);
    return true;
  }
  bool AllowText(int, const std::wstring& text, bool& flag) override {
    flag = true;
    ++textChecks;
    return text.find(L'!') == std::wstring::npos;
  }
  void TextEntered(int, const std::wstring& text) override { entered = text; }
  void CharNotShown(int, const wchar_t ch) override { notShown.push_back(ch); }
  std::vector<int> keys;
  std::wstring notShown;
  int textChecks = 0;
  // Starts as a dash so that a test can tell an entered empty text from no call at all.
  std::wstring entered = L"-";
};

// A 200x20 field with the test font, fed the way the widget manager feeds
// it: key codes through KeyDown, characters through KeyChar.
struct EditFixture : ::testing::Test {
  void SetUp() override {
    registry.SetServices(std::make_shared<KitTest::MemoryServices>());
    edit.Resize(0, 0, 200, 20);
    edit.SetFont(&font);
  }
  void Type(const std::wstring& text) {
    for (const wchar_t c : text) edit.KeyChar(c);
  }
  void Key(int key, bool shift = false, bool control = false) {
    // KeyDown receives only the key code, so Shift and Ctrl have to be set on the host before it.
    // They are cleared afterwards so that they don't leak into the next key.
    host.mShift = shift;
    host.mControl = control;
    edit.KeyDown(key);
    host.mShift = false;
    host.mControl = false;
  }
  // Ctrl+letter arrives as its control character.
  void Command(wchar_t letter, bool shift = false) {
    host.mControl = true;
    host.mShift = shift;
    // Maps 'A' to 1, so 'C' becomes 3, 'V' 22, 'X' 24 and 'Z' 26.
    edit.KeyChar(static_cast<wchar_t>(letter - L'A' + 1));
    host.mControl = false;
    host.mShift = false;
  }
  // An anchor of -1 means no selection. Otherwise the selection runs between the two positions,
  // whichever is lower: (1, 3) on "abcd" covers "bc". Nothing is clamped here, so callers must
  // pass positions inside the text.
  void Select(int anchor, int cursor) {
    edit.mAnchorPos = anchor;
    edit.mCursorPos = cursor;
  }

  KitTest::TestRegistry registry;
  FakeHost host;
  TestFont font;
  Listener listener;
  EditWidget edit{0, &listener};
};

}  // namespace

TEST_F(EditFixture, TypingRunIsOneUndoStepAndASecondUndoRedoes) {
  Type(L"abc");
  EXPECT_EQ(edit.GetText(), L"abc");
  EXPECT_EQ(edit.mCursorPos, 3);
  Command(L'Z');
  EXPECT_EQ(edit.GetText(), L"");
  // The second undo brings back the whole run, not just its last character.
  Command(L'Z');
  EXPECT_EQ(edit.GetText(), L"abc");
}

TEST_F(EditFixture, KeystrokeTable) {
  struct Case {
    const wchar_t* start;
    int anchor, cursor;
    int key;
    bool shift, control;
    const wchar_t* text;
    int expectAnchor, expectCursor;
  };
  // The key codes are 37 Left, 39 Right, 36 Home, 35 End, 8 Backspace and 46 Delete. A plain arrow
  // on a selection only collapses it: Left on (1, 3) lands on 1, not on 2. Deleting with anchor 4
  // and caret 1 takes out the same "bcd" as with 1 and 4.
  const Case cases[] = {
      // Shift+Left from the end selects the last character; Left without
      // Shift then goes to the selection's lower end.
      {L"abcd", -1, 4, 37, true, false, L"abcd", 4, 3},
      {L"abcd", 4, 3, 37, false, false, L"abcd", -1, 3},
      {L"abcd", 1, 3, 37, false, false, L"abcd", -1, 1},
      {L"abcd", 1, 3, 39, false, false, L"abcd", -1, 3},
      // Word moves stop before the second word from either side.
      {L"ab cd", -1, 5, 37, false, true, L"ab cd", -1, 3},
      {L"ab cd", -1, 0, 39, false, true, L"ab cd", -1, 3},
      {L"abcd", -1, 2, 36, false, false, L"abcd", -1, 0},
      {L"abcd", -1, 2, 35, false, false, L"abcd", -1, 4},
      // Backspace and Delete, with and without a selection.
      {L"abcd", -1, 0, 8, false, false, L"abcd", -1, 0},
      {L"abcd", -1, 2, 8, false, false, L"acd", -1, 1},
      {L"abcdef", 1, 4, 8, false, false, L"aef", -1, 1},
      {L"abcd", -1, 1, 46, false, false, L"acd", -1, 1},
      {L"abcd", -1, 4, 46, false, false, L"abcd", -1, 4},
      {L"abcdef", 4, 1, 46, false, false, L"aef", -1, 1},
      // A key that is not an edit key leaves everything as it was.
      {L"abcd", 1, 3, 49, false, false, L"abcd", 1, 3},
  };
  for (const Case& c : cases) {
    // One widget serves all rows, so text, anchor and caret are set again for each.
    edit.SetText(c.start, true);
    Select(c.anchor, c.cursor);
    Key(c.key, c.shift, c.control);
    EXPECT_EQ(edit.GetText(), c.text) << "key " << c.key << " on " << c.cursor;
    EXPECT_EQ(edit.mAnchorPos, c.expectAnchor) << "key " << c.key << " on " << c.cursor;
    EXPECT_EQ(edit.mCursorPos, c.expectCursor) << "key " << c.key << " on " << c.cursor;
  }
}

TEST_F(EditFixture, LetterKeysSkipKeyDownAndADigitKeyStillAsksAboutTheText) {
  edit.SetText(L"abcd", true);
  Key('A');
  Key('Z');
  EXPECT_TRUE(listener.keys.empty()) << "letters arrive through KeyChar";
  // Counted from here, so that checks made by earlier calls don't matter.
  const int checks = listener.textChecks;
  Select(1, 3);
  Key(49);
  EXPECT_EQ(listener.keys, std::vector<int>{49});
  EXPECT_EQ(listener.textChecks, checks + 1);
  EXPECT_EQ(edit.GetText(), L"abcd");
  edit.KeyChar(L'1');
  EXPECT_EQ(edit.GetText(), L"a1d") << "the digit's character replaces the selection";
}

TEST_F(EditFixture, AVetoedTextUndoesTheWholeKeystroke) {
  edit.SetText(L"abcd", true);
  Select(1, 3);
  // The text would have become "a!d"; after the veto the selection is back too, not only the
  // letters.
  edit.KeyChar(L'!');
  EXPECT_EQ(edit.GetText(), L"abcd");
  EXPECT_EQ(edit.mAnchorPos, 1);
  EXPECT_EQ(edit.mCursorPos, 3);
  edit.KeyChar(L'\u2603');
  EXPECT_EQ(edit.GetText(), L"abcd") << "a character without a glyph is never typed";
  EXPECT_EQ(listener.notShown, L"\u2603") << "the owner hears of it, to say so";
  Key(13);
  EXPECT_EQ(listener.entered, L"abcd");
}

TEST_F(EditFixture, LengthLimitKeepsTheFirstCharacters) {
  edit.SetMaxChars(15);
  // Sixteen characters are typed, and the last one, 'f', is refused.
  Type(L"0123456789abcdef");
  EXPECT_EQ(edit.GetText(), L"0123456789abcde");
  EXPECT_EQ(edit.mCursorPos, 15);
}

TEST_F(EditFixture, ClipboardThroughTheServices) {
  edit.SetText(L"abcdef", true);
  Select(1, 4);
  Command(L'C');
  EXPECT_EQ(Kit::System::GetServices()->GetClipboardText(), L"bcd");
  EXPECT_EQ(edit.GetText(), L"abcdef");

  // Relies on the copy having left the selection in place. The cut removes "bcd" and puts the
  // caret at 1, and pasting three characters there moves it to 4.
  Command(L'X');
  EXPECT_EQ(edit.GetText(), L"aef");
  EXPECT_EQ(edit.mCursorPos, 1);
  Command(L'V');
  EXPECT_EQ(edit.GetText(), L"abcdef");
  EXPECT_EQ(edit.mCursorPos, 4);
  Command(L'Z');
  EXPECT_EQ(edit.GetText(), L"aef") << "a paste is one undo step";

  Kit::System::GetServices()->SetClipboardText("ab\r\ncd");
  edit.SetText(L"", true);
  Command(L'V');
  EXPECT_EQ(edit.GetText(), L"ab") << "only the first line is pasted";

  // The order matters: dropping the tab and the control character first leaves "xyz01234" within 8
  // characters, whereas cutting first would leave only "xyz012".
  Kit::System::GetServices()->SetClipboardText("x\ty\x01z0123456789012345");
  edit.SetText(L"", true);
  edit.SetMaxChars(8);
  Command(L'V');
  EXPECT_EQ(edit.GetText(), L"xyz01234") << "controls dropped, cut to the limit";
  EXPECT_EQ(edit.mCursorPos, 8);
}

// The desktop's clipboard takes UTF-8: the copy holds the letters beyond
// ASCII as such, not their low bytes ("Zół" would become "ZóB").
TEST_F(EditFixture, CopiedTextIsUtf8) {
  // The cast reaches the raw clipboard bytes, which the checks below compare.
  const auto services =
      std::dynamic_pointer_cast<KitTest::MemoryServices>(Kit::System::GetServices());
  ASSERT_NE(services, nullptr);
  edit.SetText(L"Z\u00F3\u0142 \u20AC", true);
  // Five characters, which take 1 + 2 + 2 + 1 + 3 = 9 bytes in UTF-8.
  Select(0, 5);
  Command(L'C');
  EXPECT_EQ(services->mClipboard, "Z\xC3\xB3\xC5\x82 \xE2\x82\xAC");
  Command(L'X');
  EXPECT_EQ(services->mClipboard, "Z\xC3\xB3\xC5\x82 \xE2\x82\xAC");
  EXPECT_EQ(edit.GetText(), L"");
}

TEST_F(EditFixture, MouseSelectsWordsAndAClickLeftOfTheTextScrollsBack) {
  edit.SetText(L"hello big world", true);
  // Character i spans [4 + 10 i, 14 + 10 i) on screen; its middle plus 5
  // decides where the caret lands.
  edit.MouseDown(78, 5, 0, 2);
  // x 78 falls on character 7, which spans 74 to 84 and is the 'i' of "big". The double click
  // takes the whole word, positions 6 up to but not including 9.
  EXPECT_EQ(edit.mAnchorPos, 6);
  EXPECT_EQ(edit.mCursorPos, 9);
  edit.MouseUp(78, 5, 0, 2);
  EXPECT_EQ(edit.mAnchorPos, 6) << "the selection stays after the release";
  EXPECT_EQ(edit.mCursorPos, 9);

  // The text needs 15 * 10 = 150 pixels, so in 60 the End key has to scroll. The check after it
  // makes sure there is a scroll for the click to undo.
  edit.Resize(0, 0, 60, 20);
  Key(35);
  ASSERT_GT(edit.mScrollPos, 0);
  edit.MouseDown(2, 5, 0, 1);
  EXPECT_EQ(edit.mCursorPos, 0);
  EXPECT_EQ(edit.mScrollPos, 0);
}

TEST_F(EditFixture, AGlyphWiderThanTheFieldEndsTheScrolling) {
  edit.Resize(0, 0, 50, 20);
  edit.SetText(L"abW", false);
  EXPECT_EQ(edit.mCursorPos, 3);
  // The 'W' is 100 wide in a field of 50, so no scroll position can show all of it. Scrolling has
  // to stop with 'W' as the first character instead of searching on for a fit.
  EXPECT_EQ(edit.mScrollPos, 2) << "scrolled as far as the text allows";
  Key(36);
  EXPECT_EQ(edit.mScrollPos, 0);
  Key(35);
  EXPECT_EQ(edit.mScrollPos, 2);
}

TEST_F(EditFixture, FocusShowsTheCaretAndTellsTheHost) {
  edit.GotFocus();
  EXPECT_TRUE(edit.mShowingCursor);
  // One more than the 40 updates for which the caret stays shown.
  for (int i = 0; i < 41; ++i) edit.Update();
  EXPECT_FALSE(edit.mShowingCursor) << "the caret blinks after 40 updates";
  edit.LostFocus();
  EXPECT_FALSE(edit.mShowingCursor);
  edit.MouseEnter();
  edit.MouseLeave();
  // The whole list is compared, so it also shows that blinking sends the host nothing.
  EXPECT_EQ(host.mCalls, (std::vector<std::string>{"text field focused", "text field released",
                                                   "cursor 3", "cursor 0"}));
}
