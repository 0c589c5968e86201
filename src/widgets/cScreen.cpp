/*
 * Shows, hides and raises groups of widgets, and fades a screen's alpha as it comes and goes.
 * SetShown is where the shown state and the widgets change together. A fading screen's Hide only
 * starts the fade-out; RunFade, driven by Update, calls SetShown(false) when alpha reaches zero,
 * so the hidden callback waits for that too.
 */
#include "widgets/cScreen.h"

#include "widgets/ButtonEx.h"
#include "widgets/WidgetManager.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "app/core/ILogicalScreen.h"
#include "app/core/System.h"

#include <algorithm>

namespace Kit {

void cScreen::Raise() {
  WidgetManager* const manager = mOwner->GetScreenWidgetManager();
  if (manager == nullptr) return;
  for (const std::shared_ptr<Widget>& widget : mScreenWidgets) manager->BringToFront(widget.get());
}

void cScreen::SetShown(const bool shown) {
  if (shown == mShown) return;
  mShown = shown;
  for (const std::shared_ptr<Widget>& widget : mScreenWidgets) widget->SetDisabled(!shown);
  if (!shown && mOnHidden) {
    // Cleared before the call: the function may set a new one.
    const std::function<void()> onHidden = std::move(mOnHidden);
    // A moved-from std::function has an unspecified value, so it is emptied here to keep the
    // callback from running twice.
    mOnHidden = nullptr;
    onHidden();
  }
}

void RaiseAll(const std::vector<std::shared_ptr<cScreen>>& screens) {
  for (const std::shared_ptr<cScreen>& screen : screens) screen->Raise();
}

void cFadingScreen::Show() {
  if (mShown) return;
  SetShown(true);
  mFadeStep = FadeStep::In;
}

void cFadingScreen::Hide() {
  if (mShown) mFadeStep = FadeStep::Out;
}

void cFadingScreen::RunFade(const float seconds) {
  if (mFadeStep == FadeStep::In) {
    // At the default speed of 2 a full fade lasts half a second: a 0.1 second step adds 0.2.
    mAlpha = std::min(1.0f, mAlpha + mFadeSpeed * seconds);
    if (mAlpha >= 1.0f) mFadeStep = FadeStep::None;
  } else if (mFadeStep == FadeStep::Out) {
    mAlpha = std::max(0.0f, mAlpha - mFadeSpeed * seconds);
    if (mAlpha <= 0.0f) {
      mFadeStep = FadeStep::None;
      SetShown(false);
    }
  }
}

cFadingSceneScreen::cFadingSceneScreen(cScreenOwner& owner, std::shared_ptr<Scene> scene,
                                       const float duration)
    : cFadingScreen(owner), mScene(std::move(scene)), mTimeLeft(duration), mDuration(duration) {}

cFadingSceneScreen::~cFadingSceneScreen() = default;

void cFadingSceneScreen::Show() {
  mTimeLeft = mDuration;
  cFadingScreen::Show();
}

void cFadingSceneScreen::Init() {
  const std::shared_ptr<ButtonEx> button = mOwner->CreateScreenButton();
  if (!button) return;
  mScreenWidgets.push_back(button);
  ILogicalScreen* const screen = GetLogicalScreen();
  button->ResizeButton(0, 0, screen ? screen->GetWidth() : 0, screen ? screen->GetHeight() : 0);
  button->SetVisible(false);
  button->SetHitTestWhenHidden(true);
  button->SetLeftPressFunction([this] { Hide(); });
  // SetShown below returns early on a screen already hidden, so the new button takes its state
  // here first.
  button->SetDisabled(!mShown);
  button->mMarkedForHits = true;
  SetShown(false);
  mAlpha = 0.0f;
}

void cFadingSceneScreen::Draw(Graphics& g) {
  if (mShown && mScene && mScene->mRoot) mScene->mRoot->DrawAt(&g, 0.0f, 0.0f);
}

void cFadingSceneScreen::Update(const float seconds) {
  RunFade(seconds);
  // A negative duration skips this block, so the screen has no time limit. The count includes the
  // fade-in, and Show restarts it.
  if (mTimeLeft >= 0.0f) {
    mTimeLeft -= seconds;
    if (mTimeLeft <= 0.0f) Hide();
  }
  // Alpha 0.5 gives 127, so the tint becomes 0x7FFFFFFF: white with only its alpha changed.
  const auto alpha = static_cast<std::uint32_t>(mAlpha * 255.0f) & 0xFFu;
  mTint = (alpha << 24) | 0x00FFFFFFu;
  if (mScene && mScene->mRoot) {
    mScene->mRoot->SetColor(mTint);
    mScene->mRoot->UpdateClip(seconds);
  }
}

}  // namespace Kit
