/*
 * Draws a clickable button and turns the widget's mouse events into calls on its listener. The
 * mouse handlers run the Widget version first, since the state they then test belongs to it, and
 * tell the listener last, under the button's id. Draw chooses between images and a plain bevel and
 * puts the label on top. A press shows only while the button is down, hovered and enabled, so
 * dragging off it takes the pressed look away.
 */
#include "widgets/ButtonWidget.h"

#include "widgets/ButtonListener.h"
#include "graphics/Graphics.h"
#include "graphics/IFont.h"
#include "resources/ResourceManager.h"
#include "Renderer/Image.h"
#include "widgets/IWidgetHost.h"
#include "app/core/System.h"

namespace Kit {

namespace {

// The row number is the index given to GetColor: DrawLabel uses 0 and 1, DrawBevel 2 to 5.
// Reordering rows changes what they colour, and the row count has to match the 6 given to
// SetColors.
constexpr int kDefaultColors[][3] = {
    {0, 0, 0},        // label
    {0, 0, 0},        // label while hovered
    {0, 0, 0},        // dark edge
    {255, 255, 255},  // light edge
    {132, 132, 132},  // middle edge
    {212, 212, 212},  // face
};

std::shared_ptr<Image> FindImage(const std::string& id) {
  const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
  return resources ? resources->GetImage(id) : nullptr;
}

}  // namespace

ButtonWidget::ButtonWidget(const int id, ButtonListener* listener)
    : mId(id), mButtonListener(listener) {
  mHasAlpha = true;
  SetColors(kDefaultColors, 6);
}

bool ButtonWidget::AppHasFocus() {
  IWidgetHost* const host = GetWidgetHost();
  return host && host->IsActive();
}

// Spares a redraw when hovering makes no visible difference. With the default colours both label
// rows are black, so an unpressed button without an over image is not marked dirty by the pointer
// entering.
bool ButtonWidget::HoverChangesLook() const {
  return (mIsDown && mIsOver && !mDisabled) || HasOverImage() || !(GetColor(0) == GetColor(1));
}

// Null is ignored and the font set before stays.
void ButtonWidget::SetFont(IFont* font) {
  if (font != nullptr) mFont = font;
}

bool ButtonWidget::IsPressed() { return mIsDown && mIsOver && !mDisabled; }

void ButtonWidget::ResizeButton(const int x, const int y, const int width, const int height) {
  Resize(static_cast<float>(x), static_cast<float>(y), width, height);
  // The hit rectangle is local to the widget, so it starts at 0, 0 whatever the position. Any
  // other hit rectangle set before is replaced here.
  mHitRect = {0, 0, width, height};
}

void ButtonWidget::Update() {
  Widget::Update();
  // Repeats with each Update for as long as the press lasts, not once per press.
  if (IsPressed() && mButtonListener != nullptr) mButtonListener->ButtonHeld(mId);
}

void ButtonWidget::SetDisabled(const bool disabled) {
  Widget::SetDisabled(disabled);
  if (HasDisabledImage()) MarkDirty();
}

void ButtonWidget::MouseEnter() {
  Widget::MouseEnter();
  if (HoverChangesLook()) MarkDirty();
  if (mButtonListener != nullptr) mButtonListener->ButtonMouseEnter(mId);
}

void ButtonWidget::MouseLeave() {
  Widget::MouseLeave();
  if (HoverChangesLook()) MarkDirty();
  if (mButtonListener != nullptr) mButtonListener->ButtonMouseLeave(mId);
}

void ButtonWidget::MouseMove(const int x, const int y) {
  Widget::MouseMove(x, y);
  if (mButtonListener != nullptr) mButtonListener->ButtonMouseMove(mId, x, y);
}

void ButtonWidget::MouseDown(const int x, const int y, const int button, const int clicks) {
  Widget::MouseDown(x, y, button, clicks);
  MarkDirty();
  if (mButtonListener != nullptr) mButtonListener->ButtonPress(mId, button, clicks);
}

void ButtonWidget::MouseUp(const int x, const int y, const int button, const int clicks) {
  Widget::MouseUp(x, y, button, clicks);
  // Letting go away from the button, or while the application is inactive, cancels the click. The
  // button number is passed on unchecked, so the listener has to tell left from right.
  if (!mIsOver || !AppHasFocus()) return;
  MarkDirty();
  if (mButtonListener != nullptr) mButtonListener->ButtonClick(mId, button);
}

void ButtonWidget::MouseDrag(const int x, const int y) {
  Widget::MouseDrag(x, y);
  if (!mIsOver || !AppHasFocus()) return;
  MarkDirty();
  if (mButtonListener != nullptr) mButtonListener->ButtonMouseDrag(mId, x, y);
}

bool ButtonWidget::IsPointVisible(const int x, const int y) {
  // Both the right and the bottom edge count as inside.
  if (x < mHitRect.x || x > mHitRect.x + mHitRect.w) return false;
  if (y < mHitRect.y || y > mHitRect.y + mHitRect.h) return false;
  // The mask counts only when it is named, enabled and built; otherwise the whole rectangle is
  // solid.
  if (mHitMapImage.empty() || !mUseHitMap || !mHitMap) return true;
  return mHitMap->Contains(x, y);
}

void ButtonWidget::Draw(Graphics& g) {
  if (mBtnNoDraw) return;
  Widget::Draw(g);
  float x = 0.0f;
  float y = 0.0f;
  if (mFont != nullptr) {
    const float labelWidth = mFont->StringWidth(mLabel);
    const float width = static_cast<float>(mWidth);
    // 0 centres the label, 1 sets it to the right and other values to the left: a label 40 wide on
    // a button 100 wide starts at 30, 60 or 0.
    x = mLabelJustify == 0 ? (width - labelWidth) / 2.0f
                           : (mLabelJustify == 1 ? width - labelWidth : 0.0f);
    const float ascent = mFont->GetAscent();
    // Centres the text by its ascent less a sixth: height 30 and ascent 12 give (30 + 12 - 2 - 1)
    // / 2 = 19.5.
    y = (static_cast<float>(mHeight) + ascent - ascent / 6.0f - 1.0f) / 2.0f;
  }
  g.SetFont(mFont);
  const bool pressed = IsPressed();
  // A disabled image alone does not count, so such a button is drawn with the bevel.
  const bool hasImages = !mNormalImage.empty() || !mOverImage.empty() || !mDownImage.empty();
  if (hasImages) {
    DrawImageStates(g, pressed);
  } else {
    DrawBevel(g, pressed);
  }
  DrawLabel(g, x, y, pressed);
}

// Falls back to the next best image for each state. Without a down image, a press shows the over
// or normal image shifted by one pixel right and down, as DrawLabel shifts the text. A button held
// down with the pointer moved off it still shows its over image.
void ButtonWidget::DrawImageStates(Graphics& g, const bool pressed) {
  if (pressed) {
    if (HasDownImage()) {
      DrawButtonImage(g, mDownImage, mDownRect, 0, 0);
    } else if (HasOverImage()) {
      DrawButtonImage(g, mOverImage, mOverRect, 1, 1);
    } else {
      DrawButtonImage(g, mNormalImage, mNormalRect, 1, 1);
    }
    return;
  }
  if (mDisabled && HasDisabledImage()) {
    DrawButtonImage(g, mDisabledImage, mDisabledRect, 0, 0);
  } else if ((mIsOver || mIsDown) && HasOverImage()) {
    DrawButtonImage(g, mOverImage, mOverRect, 0, 0);
  } else if (HasNormalImage()) {
    DrawButtonImage(g, mNormalImage, mNormalRect, 0, 0);
  }
}

void ButtonWidget::FillEdge(Graphics& g, const int colorIndex, const int x, const int y,
                            const int w, const int h) {
  g.SetColor(GetColor(colorIndex));
  g.FillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
             static_cast<float>(h));
}

void ButtonWidget::DrawBevel(Graphics& g, const bool pressed) {
  const int w = mWidth;
  const int h = mHeight;
  FillEdge(g, 5, 0, 0, w, h);
  // The light and dark edges swap when the button is pressed.
  const int topLeft = pressed ? 2 : 3;
  const int bottomRight = pressed ? 3 : 2;
  // The top and left edges stop one pixel short, leaving the shared corners to the bottom and
  // right edges. With w = 10 the top covers x 0 to 8 and the right edge fills column 9.
  FillEdge(g, topLeft, 0, 0, w - 1, 1);
  FillEdge(g, topLeft, 0, 0, 1, h - 1);
  FillEdge(g, bottomRight, 0, h - 1, w, 1);
  FillEdge(g, bottomRight, w - 1, 0, 1, h);
  if (pressed) {
    FillEdge(g, 4, 1, 1, w - 3, 1);
    FillEdge(g, 4, 1, 1, 1, h - 3);
  } else {
    FillEdge(g, 4, 1, h - 2, w - 2, 1);
    FillEdge(g, 4, w - 2, 1, 1, h - 2);
  }
}

void ButtonWidget::DrawLabel(Graphics& g, const float x, const float y, const bool pressed) {
  const float offset = pressed ? 1.0f : 0.0f;
  g.SetColor(GetColor(pressed || mIsOver ? 1 : 0));
  g.SubmitText(mLabel, x + offset, y + offset, -1, nullptr);
}

// Draws nothing for an image that isn't found, and leaves before any graphics state is touched.
// The offsets dx and dy are in pixels and give the pressed shift.
void ButtonWidget::DrawButtonImage(Graphics& g, const std::string& imageId,
                                   const TRect<int>& source, const int dx, const int dy) {
  const std::shared_ptr<Image> image = FindImage(imageId);
  if (!image) return;
  const float keptX = g.GetTranslationX();
  const float keptY = g.GetTranslationY();
  g.SetTranslation(0.0f, 0.0f);
  // Rotation and scale act around the image's centre; the position is the
  // widget's own, not the translation gathered by the traversal.
  KitTransform2D transform = KitTransform2D::MakeRotation(mTransform.GetRotation());
  transform.Scale(mTransform.mScaleX, mTransform.mScaleY);
  // The translation goes to the image's centre: a 40 x 20 image on a widget at 100, 50 with
  // offsets of 1 is centred at 121, 61.
  transform.Translate(mX + static_cast<float>(dx) + image->GetWidth() / 2.0f,
                      mY + static_cast<float>(dy) + image->GetHeight() / 2.0f);
  g.SetColor(Color(255, 255, 255, 255));
  g.SetDrawMode(0);
  g.SetImageColorFlag(true);
  g.SetBlending(true);
  g.SetLinearFilter(mLinearFilter);
  // Snapping is kept to unrotated, unscaled images.
  g.SetPixelSnap(transform.IsTranslationOnly());
  g.SetTextureWrapMode(1);
  // A source width of 0 stands for the whole image.
  if (source.w != 0) {
    const TRect<float> part{static_cast<float>(source.x), static_cast<float>(source.y),
                            static_cast<float>(source.w), static_cast<float>(source.h)};
    g.DrawImageTransformedPart(image.get(), transform, part, 0.0f, 0.0f);
  } else {
    g.DrawImageTransformed(image.get(), transform, 0.0f, 0.0f);
  }
  // Draw submits the label after the image, and it needs the traversal's translation back to land
  // on the button.
  g.SetTranslation(keptX, keptY);
}

}  // namespace Kit
