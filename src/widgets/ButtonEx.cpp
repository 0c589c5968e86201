/*
 * Runs optional functions around the base button's mouse handling, and changes the cursor and
 * shows a tooltip while the button is hovered. Each mouse handler calls its function before the
 * base handler, so before the listener hears of the event. In both cursor fields -1 stands for
 * none.
 */
#include "widgets/ButtonEx.h"

#include "widgets/IWidgetHost.h"
#include "widgets/WidgetManager.h"
#include "widgets/cTooltip.h"
#include "resources/ResourceManager.h"
#include "Renderer/Image.h"
#include "app/core/System.h"

namespace Kit {

namespace {

constexpr std::uint8_t kButtonMaskThreshold = 150;
constexpr double kTooltipDelay = 5.0;

}  // namespace

void ButtonEx::Call(const Function& f) {
  if (!f) return;
  const Function copy = f;
  copy();
}

void ButtonEx::MouseDown(const int x, const int y, const int button, const int clicks) {
  if (button == 0) Call(mLeftPress);
  if (button == 1) Call(mRightPress);
  ButtonWidget::MouseDown(x, y, button, clicks);
}

void ButtonEx::MouseUp(const int x, const int y, const int button, const int clicks) {
  if (button == 0) Call(mLeftRelease);
  ButtonWidget::MouseUp(x, y, button, clicks);
}

void ButtonEx::MouseEnter() {
  Call(mEnter);
  ButtonWidget::MouseEnter();
  if (mHoverCursor != -1) ApplyHoverCursor();
  if (mTooltipOwner == nullptr || mHoverText.empty()) return;
  const std::shared_ptr<cTooltip> tooltip = mTooltipOwner->GetTooltip();
  if (!tooltip) return;
  tooltip->SetText(mHoverText);
  tooltip->Show(kTooltipDelay);
  // Kept so that MouseLeave hides the tooltip only while the owner still lends this same panel.
  mShownTooltip = tooltip;
}

void ButtonEx::MouseLeave() {
  Call(mLeave);
  ButtonWidget::MouseLeave();
  if (mSavedCursor != -1) RestoreSavedCursor();
  if (mShownTooltip && mTooltipOwner != nullptr && mTooltipOwner->GetTooltip() == mShownTooltip) {
    mShownTooltip->Hide(false);
  }
}

void ButtonEx::ApplyHoverCursor() {
  IWidgetHost* const host = GetWidgetHost();
  if (host == nullptr) return;
  mSavedCursor = host->GetCursor();
  host->SetCursor(mHoverCursor);
}

void ButtonEx::RestoreSavedCursor() {
  if (IWidgetHost* const host = GetWidgetHost()) host->SetCursor(mSavedCursor);
  mSavedCursor = -1;
}

void ButtonEx::SetHoverCursor(const int cursorId) {
  IWidgetHost* const host = GetWidgetHost();
  if (cursorId < 0) {
    mHoverCursor = -1;
  } else {
    mHoverCursor = cursorId;
    if (host != nullptr && host->UsesImageCursors()) mShowHandCursor = false;
  }
  // With the pointer already over the button no new MouseEnter comes, so the change has to take
  // effect here.
  const bool hovered = mWidgetManager != nullptr && !mDisabled &&
                       mWidgetManager->GetOverWidget() == static_cast<Widget*>(this);
  if (!hovered) return;
  if (mHoverCursor != -1) {
    ApplyHoverCursor();
  } else if (mSavedCursor != -1) {
    RestoreSavedCursor();
  }
}

void ButtonEx::SetHitMapImage(const std::string& imageId) {
  if (!mHitMap) mHitMap = std::make_shared<cImageHitMap>();
  if (imageId.empty()) {
    mHitMap->Clear();
  } else {
    const std::shared_ptr<ResourceManager> resources = System::GetResourceManager();
    // The shared pointer from GetImage lasts until the end of this statement, which keeps the raw
    // pointer valid during the load.
    mHitMap->LoadFromImage(resources ? resources->GetImage(imageId).get() : nullptr);
  }
  mHitMap->SetThreshold(kButtonMaskThreshold);
  // An empty id also switches the mask off in ButtonWidget::IsPointVisible, so the hit rectangle
  // alone decides.
  mHitMapImage = imageId;
}

void ButtonEx::EnableHitMap(const bool on) {
  mUseHitMap = on;
  // A mask chosen earlier is kept; the normal image only fills in when none was set.
  if (on && mHitMapImage.empty()) SetHitMapImage(mNormalImage);
}

}  // namespace Kit
