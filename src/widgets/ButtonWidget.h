#pragma once

#include "widgets/Widget.h"
#include "widgets/cImageHitMap.h"

#include <memory>
#include <string>

namespace Kit {

class ButtonListener;
class IFont;

// The clickable button: reports presses, clicks, hovering and dragging to
// its listener under its id, draws itself from up to four state images or,
// without them, as a bevelled face with a label, and refines its hit test
// with a rectangle and an optional alpha mask.
class ButtonWidget : public Widget {
 public:
  ButtonWidget(int id, ButtonListener* listener);

  virtual void DrawButtonImage(Graphics& g, const std::string& imageId, const TRect<int>& source,
                               int dx, int dy);
  virtual void SetFont(IFont* font);
  virtual bool IsPressed();
  virtual void ResizeButton(int x, int y, int width, int height);

  void Update() override;
  void Draw(Graphics& g) override;
  void SetDisabled(bool disabled) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y, int button, int clicks) override;
  void MouseUp(int x, int y, int button, int clicks) override;
  void MouseDrag(int x, int y) override;
  bool IsPointVisible(int x, int y) override;
  using Widget::MouseDown;
  using Widget::MouseUp;

  // A state "exists" when it names an image or a source rectangle.
  bool HasOverImage() const { return !mOverImage.empty() || mOverRect.w != 0; }
  bool HasDownImage() const { return !mDownImage.empty() || mDownRect.w != 0; }
  bool HasNormalImage() const { return !mNormalImage.empty() || mNormalRect.w != 0; }
  bool HasDisabledImage() const { return !mDisabledImage.empty() || mDisabledRect.w != 0; }

  TRect<int> mHitRect{0, 0, 0, 0};
  bool mUseHitMap = false;
  std::shared_ptr<cImageHitMap> mHitMap;
  std::string mHitMapImage;
  int mId = 0;
  std::wstring mLabel;
  int mLabelJustify = 0;
  IFont* mFont = nullptr;
  std::string mNormalImage;
  std::string mOverImage;
  std::string mDownImage;
  std::string mDisabledImage;
  TRect<int> mNormalRect{0, 0, 0, 0};
  TRect<int> mOverRect{0, 0, 0, 0};
  TRect<int> mDownRect{0, 0, 0, 0};
  TRect<int> mDisabledRect{0, 0, 0, 0};
  bool mBtnNoDraw = false;
  ButtonListener* mButtonListener = nullptr;
  bool mLinearFilter = true;

 protected:
  // The application has the input focus (a click needs it).
  static bool AppHasFocus();
  // Hovering changes the look when the button is pressed, has an over
  // image, or its two label colours differ.
  bool HoverChangesLook() const;

 private:
  void DrawImageStates(Graphics& g, bool pressed);
  void DrawBevel(Graphics& g, bool pressed);
  void DrawLabel(Graphics& g, float x, float y, bool pressed);
  void FillEdge(Graphics& g, int colorIndex, int x, int y, int w, int h);
};

}  // namespace Kit
