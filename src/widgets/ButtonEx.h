#pragma once

#include "widgets/ButtonWidget.h"

#include <functional>
#include <memory>
#include <string>

namespace Kit {

class cTooltip;

// Lends the shared tooltip panel to the buttons that show a hover text.
class ITooltipOwner {
 public:
  virtual ~ITooltipOwner() = default;
  virtual std::shared_ptr<cTooltip> GetTooltip() = 0;
};

// A button with optional functions for single mouse events, a hover cursor
// and a hover text.
class ButtonEx : public ButtonWidget {
 public:
  using Function = std::function<void()>;

  using ButtonWidget::ButtonWidget;

  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(int x, int y, int button, int clicks) override;
  void MouseUp(int x, int y, int button, int clicks) override;
  using ButtonWidget::MouseDown;
  using ButtonWidget::MouseUp;

  void EnableHitMap(bool on);
  // Builds the mask from the image's alpha; pixels above 150 are solid.
  void SetHitMapImage(const std::string& imageId);
  void SetHoverCursor(int cursorId);
  void SetLeftPressFunction(const Function& f) { mLeftPress = f; }
  void SetRightPressFunction(const Function& f) { mRightPress = f; }
  void SetLeftReleaseFunction(const Function& f) { mLeftRelease = f; }
  void SetEnterFunction(const Function& f) { mEnter = f; }
  void SetLeaveFunction(const Function& f) { mLeave = f; }

  Function mLeftPress;
  Function mRightPress;
  Function mLeftRelease;
  Function mEnter;
  Function mLeave;
  int mHoverCursor = -1;
  int mSavedCursor = -1;
  ITooltipOwner* mTooltipOwner = nullptr;
  std::string mHoverText;
  std::shared_ptr<cTooltip> mShownTooltip;

 private:
  // A copy runs, so a function that replaces itself stays alive.
  static void Call(const Function& f);
  void ApplyHoverCursor();
  void RestoreSavedCursor();
};

}  // namespace Kit
