/*
 * Shows a patience level as a row of hearts, one for each child of the clip, and moves that row
 * between parents. Init fills two icon lists that share the heart's index, and SetLevel and
 * RefreshIcons rely on both having an entry there, even a null one. Create must be used, as it
 * sets the owner and clip before Init reads them.
 */
#include "hotel/core/TPatience.h"

#include "hotel/core/IGame.h"
#include "clip/ClipBase.h"
#include "menu/TGameBase.h"

std::shared_ptr<TPatience> TPatience::Create(const std::shared_ptr<IGame>& owner,
                                             const ClipPtr& clip) {
  auto meter = std::make_shared<TPatience>();
  meter->mSelf = meter;
  meter->mOwner = owner;
  meter->mClip = clip;
  meter->Init();
  return meter;
}

void TPatience::Init() {
  if (mClip) {
    for (int i = 0; i < mClip->GetChildCount(); ++i) {
      const ClipPtr heart = mClip->GetChild(i);
      mIcons.push_back(heart ? heart->FindChild("Icon") : nullptr);
      mHalfIcons.push_back(heart ? heart->FindChild("HalfIcon") : nullptr);
      if (mHalfIcons.back()) mHalfIcons.back()->SetVisible(false);
    }
  }
  miLevel = GetHeartCount();
}

// A heart without an icon still counts; it has nothing to show or hide,
// and no particles to fire.
void TPatience::SetLevel(const std::int32_t level) {
  // A level out of range is ignored, not clamped.
  if (level < 0 || level > GetHeartCount()) return;
  for (std::size_t i = 0; i < mIcons.size(); ++i) {
    if (mHalfIcons[i] && mHalfIcons[i]->IsVisible()) mHalfIcons[i]->SetVisible(false);
    if (mIcons[i]) mIcons[i]->SetVisible(static_cast<std::int32_t>(i) < level);
  }
  // Needs the old miLevel, so it runs before the assignment: a drop from 5 to 3 fires hearts 3 and
  // 4, a rise fires none.
  for (std::int32_t k = level; k < miLevel; ++k) FireLostHeart(static_cast<std::size_t>(k));
  miLevel = level;
}

void TPatience::FireLostHeart(const std::size_t heart) const {
  const ClipPtr parent = mIcons[heart] ? mIcons[heart]->GetParent() : nullptr;
  const std::shared_ptr<IGame> owner = mOwner.lock();
  const std::shared_ptr<TGameBase> screen = owner ? owner->GetOwner() : nullptr;
  if (!parent || !screen) return;
  screen->FireParticles(parent->GetFullPath() + ".Particle");
}

void TPatience::RefreshIcons(const bool half) {
  const std::int32_t top = miLevel - 1;
  if (top < 0 || top >= GetHeartCount()) return;
  const ClipPtr& halfIcon = mHalfIcons[static_cast<std::size_t>(top)];
  // A half heart once shown stays until SetLevel hides it; calls in between change nothing.
  if (!halfIcon || halfIcon->IsVisible()) return;
  halfIcon->SetVisible(half);
  if (const ClipPtr& icon = mIcons[static_cast<std::size_t>(top)]) icon->SetVisible(!half);
}

void TPatience::SetScreenPosition(const float x, const float y) {
  if (mClip) mClip->SetAbsolutePosition(x, y);
}

void TPatience::Attach(const ClipPtr& parent) {
  if (!mClip) return;
  // Read before the clip changes parents, so that it can be put back at the same spot afterwards.
  const Kit::KitVector2 at = mClip->GetWorldPosition();
  // On a second Attach the clip first goes home; otherwise the temporary parent would be saved as
  // the original one.
  if (mSavedParent) Detach();
  mSavedParent = mClip->GetParent();
  if (mSavedParent) mSavedParent->RemoveChild(mClip);
  if (parent) parent->AddChild(mClip);
  mClip->SetAbsolutePosition(at.x, at.y);
}

void TPatience::Detach() {
  if (!mClip) return;
  const Kit::KitVector2 at = mClip->GetWorldPosition();
  if (const ClipPtr parent = mClip->GetParent()) parent->RemoveChild(mClip);
  if (mSavedParent) mSavedParent->AddChild(mClip);
  mSavedParent.reset();
  mClip->SetAbsolutePosition(at.x, at.y);
}
