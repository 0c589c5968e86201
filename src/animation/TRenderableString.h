#pragma once

#include <memory>
#include <string>

#include "app/core/Color.h"
#include "app/core/KitVector2.h"
#include "clip/TAnimatedContent.h"
#include "clip/transform/TClipContent.h"

namespace Kit {

class Font;
class TFader;

// A content that shows a block of word-wrapped text in one font, aligned in
// a box whose top-left corner sits on the clip's origin. The text comes
// from the text tables by id, or is set directly.
class TRenderableString : public TRenderable, public TAnimatedText {
 public:
  TRenderableString();
  // An empty id looks nothing up and keeps the text height at 32.
  TRenderableString(const std::string& textId, Font* font);

  TClipContent* Clone() override;
  void Draw(Graphics* g, const KitTransform2D& world) override;
  void SetInheritedColor(const Color& color) override;
  // Stores the box; neither relays out nor moves the anchors, so owners set
  // the alignments afterwards.
  virtual void SetSize(float width, float height);
  virtual KitVector2 GetSize() const { return {mWidth, mHeight}; }

  // The table's text for the id, or the id itself when the table lacks it;
  // an empty id keeps the text.
  void SetText(const std::string& textId) override;
  void SetTextW(const std::wstring& text) override;
  // Anchor x becomes width / 2, whatever the alignment, until SetHAlign.
  void SetWrapWidth(float width);
  // -1 left, 0 centre, 1 right.
  void SetHAlign(int mode);
  // 0 centre, 1 top, 2 bottom.
  void SetVAlign(int mode);
  void SetColor(const Color& color);
  void SetColorRGBA(int r, int g, int b, int a) { SetColor(Color(r, g, b, a)); }
  void SetAlphaSource(std::shared_ptr<TFader> source) { mAlphaSource = std::move(source); }

  const std::string& GetTextId() const { return mTextId; }
  const std::wstring& GetText() const { return mText; }
  Font* GetFont() const { return mFont; }
  int GetHAlign() const { return mHAlign; }
  int GetVAlign() const { return mVAlign; }
  float GetAnchorX() const { return mAnchorX; }
  float GetAnchorY() const { return mAnchorY; }
  float GetWrapWidth() const { return mWrapWidth; }
  float GetTextHeight() const { return mTextHeight; }
  const Color& GetCombinedColor() const { return mColor; }
  const Color& GetInheritedColor() const { return mInheritedColor; }
  const std::shared_ptr<TFader>& GetAlphaSource() const { return mAlphaSource; }

 private:
  // Stores a new text, unescaped once here so that a later layout never
  // unescapes it again.
  void StoreText(std::wstring text);
  void Relayout();
  void UpdateAnchorX();
  float WrappedHeight() const;

  float mWidth = 0.0f;
  float mHeight = 0.0f;
  std::string mTextId;
  std::wstring mText;
  Font* mFont = nullptr;
  Color mOwnColor{255, 255, 255, 255};
  Color mInheritedColor{255, 255, 255, 255};
  Color mColor{255, 255, 255, 255};
  int mHAlign = -1;
  int mVAlign = 1;
  float mAnchorX = 0.0f;
  float mAnchorY = 0.0f;
  float mWrapWidth = 800.0f;
  float mTextHeight = 32.0f;
  std::shared_ptr<TFader> mAlphaSource;
};

}  // namespace Kit
