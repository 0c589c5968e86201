/*
 * Edits one line of text from keyboard and mouse input and draws it with its caret and selection.
 * KeyDown and KeyChar filter input through the listener and pass it to ProcessKey, which takes a
 * snapshot, lets ApplyCharacter or ApplyKey change the text, repairs length, caret and scroll, and
 * then lets the listener refuse the result. The edit helpers count on that frame: they may leave
 * the caret one step outside the text, and they use mFont without a check. The mouse handlers
 * share mCursorPos and mAnchorPos with them, where an anchor of -1 means no selection.
 */
#include "widgets/EditWidget.h"

#include "widgets/EditListener.h"
#include "widgets/IWidgetHost.h"
#include "graphics/Graphics.h"
#include "resources/Font.h"
#include "app/core/CharacterLocale.h"
#include "app/core/OSServices.h"
#include "app/core/System.h"
#include "platform/system/Utf8Text.h"

#include <algorithm>
#include <cwctype>

namespace Kit {

namespace {

constexpr int kColors[][3] = {
    {255, 255, 255},  // background
    {0, 0, 0},        // border
    {0, 0, 0},        // text
    {0, 0, 0},        // selection
    {255, 255, 255},  // selected text
};

constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyEnd = 35;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKeyDelete = 46;
constexpr wchar_t kCtrlC = 3;
constexpr wchar_t kCtrlV = 22;
constexpr wchar_t kCtrlX = 24;
constexpr wchar_t kCtrlZ = 26;
// Text starts this far in from the left edge and keeps as much room on the
// right.
constexpr float kInset = 4.0f;

}  // namespace

EditWidget::EditWidget(const int id, EditListener* listener) : mId(id), mEditListener(listener) {
  SetColors(kColors, 5);
}

void EditWidget::SetFont(Font* font, std::unique_ptr<Font> widthCheck) {
  mFont = font;
  mWidthCheckFonts.clear();
  if (widthCheck) mWidthCheckFonts.emplace_back(std::move(widthCheck), -1);
}

void EditWidget::SetText(const std::wstring& text, const bool scrollToStart) {
  mText = text;
  mCursorPos = Length();
  // Anchor 0 with the caret at the end selects the whole new text, so the next typed character
  // replaces it; with empty text the two are equal and nothing is selected.
  mAnchorPos = 0;
  if (scrollToStart) {
    mScrollPos = 0;
  } else {
    FocusCursor(true);
  }
  MarkDirty();
}

bool EditWidget::IsPartOfWord(const wchar_t ch) {
  const std::shared_ptr<OSServices> services = System::GetServices();
  const CharacterLocale locale(services ? services->GetLocaleName() : std::string());
  return std::iswalnum(static_cast<wint_t>(ch)) != 0 || ch == L'_';
}

float EditWidget::Measure(const int first, const int count) const {
  if (mFont == nullptr || count <= 0) return 0.0f;
  return mFont->StringWidth(
      mText.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

float EditWidget::VisibleX(const int index) const {
  return Measure(0, index) - Measure(0, mScrollPos);
}

// Picks a gap between characters, not a character: once x reaches a glyph's middle, shifted by 5,
// the caret goes after it. With three glyphs 10 wide, no scrolling and x = 20, the thresholds are
// 10, 20 and 30, so the result is 2.
int EditWidget::GetCharAt(const int x, int) {
  int index = 0;
  for (int i = mScrollPos; i < Length(); ++i) {
    const float before = Measure(mScrollPos, i - mScrollPos);
    const float after = Measure(mScrollPos, i - mScrollPos + 1);
    if ((before + after) / 2.0f + 5.0f <= static_cast<float>(x)) index = i + 1;
  }
  return index;
}

void EditWidget::Resize(const int x, const int y, const int width, const int height) {
  Widget::Resize(static_cast<float>(x), static_cast<float>(y), width, height);
  FocusCursor(false);
}

void EditWidget::FocusCursor(const bool bigJump) {
  const int jump = bigJump ? 10 : 1;
  // Needs a caret of at least 0: mScrollPos stops at 0, so a negative caret would keep this loop
  // running for ever. ProcessKey therefore clamps the caret before it calls here.
  while (mCursorPos < mScrollPos) {
    mScrollPos = std::max(0, mScrollPos - jump);
    MarkDirty();
  }
  if (mFont == nullptr) return;
  const float limit = static_cast<float>(mWidth - 8);
  while (mWidth >= 9 && VisibleX(mCursorPos) >= limit) {
    const int next = std::min(Length() - 1, mScrollPos + jump);
    // A glyph wider than the field can never fit: scroll as far as the
    // text allows and stop.
    if (next <= mScrollPos) break;
    mScrollPos = next;
    MarkDirty();
  }
}

void EditWidget::SelectWord() {
  if (mCursorPos >= Length()) return;
  mAnchorPos = mCursorPos;
  while (mAnchorPos > 0 && IsPartOfWord(mText[mAnchorPos - 1])) --mAnchorPos;
  while (mCursorPos < Length() - 1 && IsPartOfWord(mText[mCursorPos + 1])) ++mCursorPos;
  // The loop above stops on the word's last character, and this step moves past it, since a
  // selection excludes its end. In "ab cd" with the caret at 1, the anchor goes to 0 and the caret
  // to 2, selecting "ab".
  if (mCursorPos < Length()) ++mCursorPos;
}

void EditWidget::MarkDirty() {
  if (GetColor(0).mAlpha == 255) {
    Widget::MarkDirty();
  } else {
    Widget::MarkDirtyFull();
  }
}

void EditWidget::Update() {
  Widget::Update();
  if (!mHasFocus) return;
  if (++mBlinkCounter > mBlinkDelay) {
    MarkDirty();
    mBlinkCounter = 0;
    mShowingCursor = !mShowingCursor;
  }
}

void EditWidget::GotFocus() {
  Widget::GotFocus();
  mShowingCursor = true;
  mBlinkCounter = 0;
  MarkDirty();
  if (IWidgetHost* const host = GetWidgetHost()) host->TextFieldFocused(*this);
}

void EditWidget::LostFocus() {
  Widget::LostFocus();
  mShowingCursor = false;
  MarkDirty();
  if (IWidgetHost* const host = GetWidgetHost()) host->TextFieldReleased();
}

void EditWidget::KeyDown(const int key) {
  // Letters arrive as characters through KeyChar.
  const bool letter = key >= 65 && key <= 90;
  if (!letter && (mEditListener == nullptr || mEditListener->AllowKey(mId, key))) {
    ProcessKey(key, 0);
  }
  // Runs even for a letter or a refused key, because the base class moves the focus on Tab.
  Widget::KeyDown(key);
}

void EditWidget::KeyChar(const wchar_t ch) {
  if (mFont == nullptr) return;
  // Control characters are commands (Ctrl+C, Ctrl+V, ...) that no font
  // draws; only printable characters need a glyph.
  if (ch >= 32 && !mFont->HasChar(ch)) {
    if (mEditListener != nullptr) mEditListener->CharNotShown(mId, ch);
    return;
  }
  if (mEditListener != nullptr && !mEditListener->AllowChar(mId, ch)) return;
  ProcessKey(0, ch);
}

void EditWidget::MouseEnter() {
  Widget::MouseEnter();
  if (IWidgetHost* const host = GetWidgetHost()) host->SetCursor(3);
}

void EditWidget::MouseLeave() {
  Widget::MouseLeave();
  if (IWidgetHost* const host = GetWidgetHost()) host->SetCursor(0);
}

void EditWidget::MouseDown(const int x, const int y, const int button, const int clicks) {
  Widget::MouseDown(x, y, button, clicks);
  // Dropping the anchor clears the old selection; MouseDrag sets it again at the pressed position,
  // so a plain single click selects nothing.
  mAnchorPos = -1;
  mCursorPos = GetCharAt(x, y);
  if (clicks > 1) {
    mWordSelecting = true;
    SelectWord();
  }
  MarkDirty();
  FocusCursor(false);
}

void EditWidget::MouseDrag(const int x, const int y) {
  Widget::MouseDrag(x, y);
  if (mAnchorPos == -1) mAnchorPos = mCursorPos;
  mCursorPos = GetCharAt(x, y);
  MarkDirty();
  FocusCursor(false);
}

void EditWidget::MouseUp(const int x, const int y, int, int) {
  if (mAnchorPos == mCursorPos) mAnchorPos = -1;
  if (mWordSelecting) {
    mAnchorPos = -1;
    mCursorPos = GetCharAt(x, y);
    mWordSelecting = false;
    SelectWord();
  }
  MarkDirty();
}

// Needs mAnchorPos other than -1; otherwise start would be -1, and the cast would turn it into a
// huge position that replace rejects with an exception. The caret stays in front of s, so a caller
// that inserts text adds its length itself.
void EditWidget::ReplaceSelection(const std::wstring& s) {
  const int start = SelectionStart();
  mText.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelectionEnd() - start),
                s);
  mCursorPos = start;
  mAnchorPos = -1;
}

void EditWidget::CopySelection() {
  if (!HasSelection()) return;
  const std::wstring selected =
      mText.substr(static_cast<std::size_t>(SelectionStart()),
                   static_cast<std::size_t>(SelectionEnd() - SelectionStart()));
  // The desktop's clipboard holds UTF-8; the low byte of each character
  // would turn every letter beyond ASCII into another one.
  if (const std::shared_ptr<OSServices> services = System::GetServices()) {
    services->SetClipboardText(WideToUtf8(selected));
  }
}

bool EditWidget::Cut() {
  if (!HasSelection()) return false;
  CopySelection();
  ReplaceSelection(L"");
  return true;
}

bool EditWidget::Paste() {
  const std::shared_ptr<OSServices> services = System::GetServices();
  if (!services) return false;
  std::wstring pasted;
  for (const wchar_t c : services->GetClipboardText()) {
    if (c == L'\r' || c == L'\n') break;
    // Control characters never enter the field, whatever the font holds.
    if (c < 32) continue;
    if (!mFont->HasChar(c)) {
      if (mEditListener != nullptr) mEditListener->CharNotShown(mId, c);
      continue;
    }
    if (mEditListener != nullptr && !mEditListener->AllowChar(mId, c)) continue;
    pasted.push_back(c);
  }
  if (pasted.empty()) return false;
  if (mAnchorPos == -1) {
    mText.insert(static_cast<std::size_t>(mCursorPos), pasted);
  } else {
    ReplaceSelection(pasted);
  }
  // The length limit is applied later by ProcessKey, which cuts the end of the whole text. With a
  // limit of 5, pasting "XY" at position 2 of "abcd" gives "abXYcd", then "abXYc" with the caret
  // at 4.
  mCursorPos += static_cast<int>(pasted.size());
  return true;
}

void EditWidget::Undo() {
  mLastEditPos = -1;
  // Swapping instead of copying keeps the undone state, so a second Ctrl+Z brings it back.
  // ApplyCharacter reports no big change for this, or ProcessKey would overwrite the stored state.
  std::swap(mText, mUndoText);
  std::swap(mCursorPos, mUndoCursor);
  std::swap(mAnchorPos, mUndoAnchor);
}

bool EditWidget::Backspace() {
  if (mText.empty()) return false;
  if (HasSelection()) {
    ReplaceSelection(L"");
    return true;
  }
  const int oldCursor = mCursorPos;
  if (mCursorPos > 0) mText.erase(static_cast<std::size_t>(mCursorPos - 1), 1);
  // At position 0 this leaves -1, which ProcessKey clamps back to 0.
  --mCursorPos;
  mAnchorPos = -1;
  // mLastEditPos is stored so that the next keystroke of a run finds the caret at mLastEditPos +
  // 1. Backspace at 5 stores 3, and the next one at 4 equals 3 + 1, so it joins the same undo
  // step. Typing keeps the same relation, so erasing a character just typed stays in that step
  // too.
  const bool big = oldCursor != mLastEditPos + 1;
  mLastEditPos = oldCursor - 2;
  return big;
}

bool EditWidget::Delete() {
  if (mText.empty()) return false;
  if (HasSelection()) {
    ReplaceSelection(L"");
    return true;
  }
  if (mCursorPos < Length()) mText.erase(static_cast<std::size_t>(mCursorPos), 1);
  const bool big = mCursorPos != mLastEditPos;
  mLastEditPos = mCursorPos;
  return big;
}

void EditWidget::MoveLeft(const bool shift, const bool control) {
  // Control skips the gap before the caret, then the word, and so lands on the word's first
  // character. Without Control or Shift, an existing selection collapses to its left end.
  if (control) {
    while (mCursorPos > 0 && !IsPartOfWord(mText[mCursorPos - 1])) --mCursorPos;
    while (mCursorPos > 0 && IsPartOfWord(mText[mCursorPos - 1])) --mCursorPos;
  } else if (shift || mAnchorPos == -1) {
    --mCursorPos;
  } else {
    mCursorPos = SelectionStart();
  }
}

void EditWidget::MoveRight(const bool shift, const bool control) {
  // These loops look one character ahead and stop short of the target, and the step below
  // completes the move. In "ab cd" from 0 with no selection, the first loop reaches 1, the second
  // 2, and the increment gives 3, the start of "cd".
  if (control) {
    while (mCursorPos < Length() - 1 && IsPartOfWord(mText[mCursorPos + 1])) ++mCursorPos;
    while (mCursorPos < Length() - 1 && !IsPartOfWord(mText[mCursorPos + 1])) ++mCursorPos;
  }
  if (shift || mAnchorPos == -1) {
    ++mCursorPos;
  } else {
    mCursorPos = SelectionEnd();
  }
}

EditWidget::Edit EditWidget::Type(const wchar_t ch) {
  const bool typeable = ch > 31 && mFont->CharWidth(ch) > 0.0f &&
                        (mEditListener == nullptr || mEditListener->AllowChar(mId, ch));
  // Keys without a character arrive here with ch 0, and they must not drop the selected text.
  if (!typeable) return {false, true};
  bool big = true;
  if (!HasSelection()) {
    big = mCursorPos != mLastEditPos + 1;
    mLastEditPos = mCursorPos;
    mText.insert(static_cast<std::size_t>(mCursorPos), 1, ch);
  } else {
    ReplaceSelection(std::wstring(1, ch));
  }
  ++mCursorPos;
  mAnchorPos = -1;
  FocusCursor(false);
  return {big, false};
}

// key and ch are separate because their numbers overlap: 39 is the right arrow as a key but an
// apostrophe as a character. KeyChar passes key 0, which leads to the default branch.
EditWidget::Edit EditWidget::ApplyKey(const int key, const wchar_t ch, const bool shift,
                                      const bool control) {
  switch (key) {
    case kKeyBackspace:
      return {Backspace(), false};
    case kKeyEnter:
      if (mEditListener != nullptr) mEditListener->TextEntered(mId, mText);
      return {};
    case kKeyEnd:
      mCursorPos = Length();
      return {};
    case kKeyHome:
      mCursorPos = 0;
      return {};
    case kKeyLeft:
      MoveLeft(shift, control);
      return {};
    case kKeyRight:
      MoveRight(shift, control);
      return {};
    case kKeyDelete:
      return {Delete(), false};
    default:
      return Type(ch);
  }
}

EditWidget::Edit EditWidget::ApplyCharacter(const wchar_t ch) {
  switch (ch) {
    case kCtrlC:
      CopySelection();
      return {false, true};
    case kCtrlX:
      return {Cut(), false};
    case kCtrlV:
      return {Paste(), false};
    case kCtrlZ:
      Undo();
      return {false, true};
    default:
      return {};
  }
}

void EditWidget::ProcessKey(const int key, const wchar_t ch) {
  if (mFont == nullptr || key == 16 || key == 17 || key == 18) return;
  IWidgetHost* const host = GetWidgetHost();
  const bool shift = host != nullptr && host->IsShiftDown();
  const bool control = host != nullptr && host->IsControlDown();
  const bool clearSelection = !shift;
  // Shift starts a selection at the caret's place before the move. If the key then moves nothing,
  // anchor and caret stay equal and the anchor is reset further down.
  if (shift && mAnchorPos == -1) mAnchorPos = mCursorPos;

  const Snapshot old{mText, mCursorPos, mAnchorPos};
  const Edit edit = ch == kCtrlC || ch == kCtrlX || ch == kCtrlV || ch == kCtrlZ
                        ? ApplyCharacter(ch)
                        : ApplyKey(key, ch, shift, control);

  // The text is cut before the caret is clamped, since the clamp uses the new length; a limit of
  // -1 means none.
  if (mMaxChars != -1 && Length() > mMaxChars) mText.resize(static_cast<std::size_t>(mMaxChars));
  mCursorPos = std::clamp(mCursorPos, 0, Length());
  if (mCursorPos != old.cursor) {
    mBlinkCounter = 0;
    mShowingCursor = true;
  }
  FocusCursor(true);
  if ((clearSelection && !edit.keepSelection) || mAnchorPos == mCursorPos) mAnchorPos = -1;

  bool flag = false;
  // The listener judges the finished text. A refused edit restores the snapshot and leaves the
  // stored undo state alone; an accepted small edit leaves it too, so Ctrl+Z goes back to the
  // start of a typing run.
  if (mEditListener != nullptr && !mEditListener->AllowText(mId, mText, flag)) {
    mText = old.text;
    mCursorPos = old.cursor;
    mAnchorPos = old.anchor;
  } else if (edit.big) {
    mUndoText = old.text;
    mUndoCursor = old.cursor;
    mUndoAnchor = old.anchor;
  }
  MarkDirty();
}

void EditWidget::DrawTextPass(Graphics& g, const bool selection) {
  const TRect<float> keptClip = g.GetClipRect();
  {
    const std::unique_ptr<Graphics> pass = g.Clone();
    pass->SetFont(mFont);
    const float fontHeight = mFont->GetHeight();
    const float top = (static_cast<float>(mHeight) - fontHeight) / 2.0f;
    const float right = static_cast<float>(mWidth - 8);
    if (!selection) {
      pass->ClipRect(kInset, 0.0f, right, static_cast<float>(mHeight));
      pass->SetColor(GetColor(2));
    } else {
      // Without a selection the strip is the caret, 2 wide; in the hidden blink phase its left
      // edge moves by the same 2, so the width becomes 0 and nothing shows. With caretX 30 the
      // clip spans 34 to 36, or is empty at 36.
      float caretX = VisibleX(mCursorPos);
      const float otherX = HasSelection() ? VisibleX(mAnchorPos) : caretX + 2.0f;
      if (!mShowingCursor) caretX += 2.0f;
      // A field narrower than 8 makes right negative, and std::clamp needs an upper bound not
      // below the lower one.
      const float a = std::clamp(caretX, 0.0f, std::max(0.0f, right));
      const float b = std::clamp(otherX, 0.0f, std::max(0.0f, right));
      pass->ClipRect(kInset + std::min(a, b), top, std::abs(a - b), fontHeight);
      if (mHasFocus) {
        pass->SetColor(GetColor(3));
        pass->FillRect(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight));
        pass->SetColor(GetColor(4));
      } else {
        pass->SetColor(GetColor(2));
      }
    }
    pass->SubmitText(mText.substr(static_cast<std::size_t>(std::min(mScrollPos, Length()))), kInset,
                     top + mFont->GetAscent(), -1, nullptr);
  }
  g.SetClipRectFrom(keptClip);
}

void EditWidget::Draw(Graphics& g) {
  if (mFont == nullptr) return;
  g.SetColor(GetColor(0));
  if (mDrawBackground) {
    g.FillRect(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight));
  }
  DrawTextPass(g, false);
  DrawTextPass(g, true);
  g.SetColor(GetColor(1));
  if (mDrawBorder) {
    g.DrawRect(0.0f, 0.0f, static_cast<float>(mWidth - 1), static_cast<float>(mHeight - 1));
  }
}

}  // namespace Kit
