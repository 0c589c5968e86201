/*
 * Each update reads the host's progress once and applies it to both bars; Load keeps the plain
 * bar, while the animated one is looked up again every time, and either may be missing from the
 * scene.
 */
#include "screens/front/TMenuLoading.h"

#include "menu/IMenuHost.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TTimeAnimation.h"
#include "menu/ClipAnimationHelpers.h"

TMenuLoading::~TMenuLoading() = default;

void TMenuLoading::Load() {
  TMenuBase::Load();
  mProgressBar = mScene ? mScene->GetClip("_root.ProgressBar") : nullptr;
}

float TMenuLoading::LoadingProgress() const {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  return app ? app->GetLoadingProgress() : 0.0f;
}

void TMenuLoading::UpdateF(const float seconds) {
  TMenuBase::UpdateF(seconds);
  const float progress = LoadingProgress();
  if (mProgressBar) mProgressBar->SetScale(progress, 1.0f);
  const std::shared_ptr<Kit::ClipBase> bar =
      mScene ? mScene->GetClip("_root.Bar.PIVOT_Bar.Bar") : nullptr;
  const std::shared_ptr<Kit::TTimeAnimation> timeline = bar ? Kit::GetPivotAnimation(bar) : nullptr;
  if (!timeline) return;
  const int begin = timeline->GetNamedFrameTime("Begin", 0);
  const int end = timeline->GetNamedFrameTime("End", 0);
  // With Begin at 10, End at 110 and progress 0.25 the frame is 35; the cast drops a fraction.
  timeline->SetFrame(begin + static_cast<int>(static_cast<float>(end - begin) * progress));
}
