#pragma once

#include "widgets/Widget.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kit {

class EditListener;
class Font;

// The single-line text field: a wide text with a caret and a selection,
// scrolled so the caret stays visible, with the clipboard, a one-step undo
// and word-wise caret moves; its listener may veto keys, characters and
// whole edits. Without a font it neither draws nor edits.
class EditWidget : public Widget {
 public:
  EditWidget(int id, EditListener* listener);

  virtual void ProcessKey(int key, wchar_t ch);
  virtual void SelectWord();
  // The field owns widthCheck, a further font whose widths limit the text.
  virtual void SetFont(Font* font, std::unique_ptr<Font> widthCheck = nullptr);
  virtual void SetText(const std::wstring& text, bool scrollToStart);
  virtual std::wstring GetText() const { return mText; }
  virtual bool IsPartOfWord(wchar_t ch);
  virtual int GetCharAt(int x, int y);
  virtual void Resize(int x, int y, int width, int height);
  virtual void FocusCursor(bool bigJump);

  using Widget::Resize;
  void MarkDirty() override;
  void Update() override;
  void Draw(Graphics& g) override;
  bool WantsFocus() override { return true; }
  void GotFocus() override;
  void LostFocus() override;
  void KeyChar(wchar_t ch) override;
  void KeyDown(int key) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(int x, int y, int button, int clicks) override;
  void MouseUp(int x, int y, int button, int clicks) override;
  void MouseUp(int, int) override {}
  void MouseDrag(int x, int y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;

  void SetMaxChars(int maxChars) { mMaxChars = maxChars; }

  int mId = 0;
  std::wstring mText;
  std::wstring mMaskedText;
  Font* mFont = nullptr;
  std::vector<std::pair<std::unique_ptr<Font>, int>> mWidthCheckFonts;
  EditListener* mEditListener = nullptr;
  bool mShowingCursor = false;
  bool mWordSelecting = false;
  bool mDrawBackground = true;
  bool mDrawBorder = true;
  int mCursorPos = 0;
  int mAnchorPos = -1;
  int mBlinkCounter = 0;
  int mBlinkDelay = 40;
  int mScrollPos = 0;
  int mMaxChars = -1;
  std::wstring mUndoText;
  int mUndoCursor = 0;
  int mUndoAnchor = 0;
  int mLastEditPos = 0;

 private:
  struct Snapshot {
    std::wstring text;
    int cursor;
    int anchor;
  };

  bool HasSelection() const { return mAnchorPos != -1 && mAnchorPos != mCursorPos; }
  int SelectionStart() const { return mAnchorPos < mCursorPos ? mAnchorPos : mCursorPos; }
  int SelectionEnd() const { return mAnchorPos < mCursorPos ? mCursorPos : mAnchorPos; }
  int Length() const { return static_cast<int>(mText.size()); }
  // The width of count characters from first, 0 without a font.
  float Measure(int first, int count) const;
  // The caret's x for index, relative to the first visible character.
  float VisibleX(int index) const;
  // Puts s in place of the selection; the caret goes to its start.
  void ReplaceSelection(const std::wstring& s);
  // What one keystroke did: a big change opens a new undo step; a copy, an
  // undo and a keystroke that types nothing keep the selection.
  struct Edit {
    bool big = false;
    bool keepSelection = false;
  };
  Edit ApplyCharacter(wchar_t ch);
  // Any other key types ch.
  Edit ApplyKey(int key, wchar_t ch, bool shift, bool control);
  void CopySelection();
  bool Cut();
  bool Paste();
  void Undo();
  bool Backspace();
  bool Delete();
  void MoveLeft(bool shift, bool control);
  void MoveRight(bool shift, bool control);
  Edit Type(wchar_t ch);
  void DrawTextPass(Graphics& g, bool selection);
};

}  // namespace Kit
