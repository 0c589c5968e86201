/*
 * Keeps the progress in the bar clip's horizontal scale, with no separate number: SetProgress
 * writes the scale and GetProgress reads it back. The other methods rely on the clips found by
 * Setup, so Create returns nothing when Setup fails.
 */
#include "hotel/building/THotelProgressBar.h"

#include "clip/ClipBase.h"
#include "menu/ClipAnimationHelpers.h"

#include <algorithm>

std::shared_ptr<THotelProgressBar> THotelProgressBar::Create(
    const std::shared_ptr<IGame>& owner, const std::shared_ptr<Kit::ClipBase>& root) {
  auto bar = std::make_shared<THotelProgressBar>();
  if (!bar->Setup(bar, owner, root)) return nullptr;
  return bar;
}

THotelProgressBar::~THotelProgressBar() { mOnFull = nullptr; }

bool THotelProgressBar::Setup(const std::shared_ptr<THotelProgressBar>& self,
                              const std::shared_ptr<IGame>& owner,
                              const std::shared_ptr<Kit::ClipBase>& root) {
  mSelf = self;
  mOwner = owner;
  mRootClip = root;
  if (!root) return false;
  mBarClip = root->FindChild("Progress.Bar");
  if (!mBarClip) return false;
  mIconClip = root->FindChild("Icon");
  if (!mIconClip) return false;
  // A new bar starts empty with its icon running; whether it is shown is left to the caller.
  StartIcon();
  SetProgress(0.0f);
  return true;
}

void THotelProgressBar::SetVisible(const bool visible) { mRootClip->SetVisible(visible); }

bool THotelProgressBar::IsVisible() const { return mRootClip->IsVisible(); }

void THotelProgressBar::SetProgress(const float progress) {
  // A progress of 1.3 is stored as 1 and -0.2 as 0; the vertical scale stays 1.
  mBarClip->SetScale(std::clamp(progress, 0.0f, 1.0f), 1.0f);
}

float THotelProgressBar::GetProgress() const { return mBarClip->GetScale().x; }

void THotelProgressBar::StartIcon() { RestartClipAnimation(mIconClip); }

void THotelProgressBar::StopIcon() { PauseClipAnimation(mIconClip); }
