/*
 * Turns the button callbacks bound by BaseObject into hints, sounds, hover text and calls to the
 * assigned handlers. Clicks, right clicks and item use do nothing while mActive is false, whereas
 * hovering is not tested against it here. Handlers and hooks may be empty and mGame may be null,
 * so each is checked before use.
 */
#include "hiddenobject/ActiveObject.h"

#include "hiddenobject/TakeUseGamesBase.h"
#include "widgets/ButtonEx.h"
#include "widgets/cTooltip.h"

namespace Kit {

bool ActiveObject::sActiveObjectFlag = false;

ActiveObject::ActiveObject() { sActiveObjectFlag = false; }

ActiveObject::ActiveObject(const char* name, const char* parentPath, std::weak_ptr<Scene> scene)
    : BaseObject(name, parentPath, std::move(scene)) {
  sActiveObjectFlag = false;
}

bool ActiveObject::CreateImageButton(const std::string& imageName, const bool recreate) {
  if (!BaseObject::CreateImageButton(imageName, recreate)) return false;
  // The base class sets the hit map from mUseHitMap; a button with an image gets it here whatever
  // that flag says.
  mButton->EnableHitMap(true);
  return true;
}

bool ActiveObject::CreateButton(const bool recreate) {
  return BaseObject::CreateSizedButton(16, 16, recreate);
}

void ActiveObject::DrawObject(Graphics* g) {
  if (mEnabled && mActive) BaseObject::DrawObject(g);
}

void ActiveObject::OnPress() {
  // The click runs before the sound, so a handler that makes the object inactive or blocked also
  // silences it. The object must still exist when the handler returns.
  OnClick();
  if (!mClickSound.empty() && mUnblocked && mActive && mGame != nullptr) {
    mGame->PlaySound(mClickSound, 0, 1.0f, 0, 0.0f, 0);
  }
  mPressed = true;
}

void ActiveObject::OnRightPress() { OnRightClick(); }

bool ActiveObject::OnClick() {
  if (!mActive) return false;
  if (mHintOnPress && !mHint.empty() && mGame != nullptr) {
    if (mHintArg == -1) {
      mGame->ShowTooltipText(mHint, 0.2f);
    } else {
      mGame->ShowTooltipTextB(mHint, mHintArg, 0.2f);
    }
  }
  if (mGame != nullptr) mGame->OnObjectClicked(*this);
  // The result tells only whether a handler ran; the hint and OnObjectClicked have already
  // happened by then.
  if (!mClickHandler) return false;
  mClickHandler(*this);
  return true;
}

bool ActiveObject::OnRightClick() {
  if (!mActive || !mRightClickHandler) return false;
  mRightClickHandler(*this);
  return true;
}

void ActiveObject::OnMouseEnter() {
  if (!mContext.empty() && mGame != nullptr) {
    if (const std::shared_ptr<cTooltip> popup = mGame->GetTooltipPanel()) {
      popup->SetText(mContext);
      popup->Show(mHoverTime);
      // Kept only for comparison in OnMouseLeave, and never dereferenced there.
      mHoverPopup = popup.get();
    }
  }
  mHovered = true;
  if (mEnterHook) mEnterHook();
  if (!mOverImage.empty() && mGame != nullptr) mGame->mEnableImageA(mOverImage, true);
}

void ActiveObject::OnMouseLeave() {
  if (mHoverPopup != nullptr && mGame != nullptr) {
    // A popup another object has filled in the meantime is left alone.
    const std::shared_ptr<cTooltip> popup = mGame->GetTooltipPanel();
    if (popup.get() == mHoverPopup && popup->GetTextId() == mContext) popup->Hide(false);
    if (popup.get() == mHoverPopup) mHoverPopup = nullptr;
  }
  mHovered = false;
  if (mLeaveHook) mLeaveHook();
  if (!mOverImage.empty() && mGame != nullptr) mGame->mEnableImageA(mOverImage, false);
}

eUseResult ActiveObject::UseItem(std::shared_ptr<Item>& item) {
  if (!mActive || !mUseHandler) return kUseNotHandled;
  return mUseHandler(*this, item);
}

}  // namespace Kit
