/*
 * Carries a screen from its first attachment to its destruction: it loads the scene, makes the
 * buttons, keeps their widgets in step with their clips and turns widget events into hooks, sounds
 * and menu changes. Init has to come before the attachment, because Load uses the path and the
 * scene it sets. Events arrive with a button id, which is looked up in mButtons. The press, drag,
 * click and leave handlers share mSlideButton, which is set while a slide is under way.
 */
#include "menu/TMenuBase.h"

#include "menu/ClipUiHelpers.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TButtonStates.h"
#include "menu/TMenuManager.h"
#include "widgets/WidgetManager.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/sVar.h"
#include "app/core/IZoomManager.h"
#include "app/core/System.h"

#include <algorithm>
#include <utility>

using Kit::ClipBase;

TMenuBase::TMenuBase() = default;

TMenuBase::~TMenuBase() {
  // The buttons go first: each releases its widget while the scene that
  // holds their clips still exists.
  mButtons.clear();
  mScene.reset();
}

void TMenuBase::Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
                     const std::string& xmlPath, Recreate recreate) {
  // Held weakly, so the screen does not keep itself alive; the button handlers lock it to outlast
  // their own callbacks.
  mWeakSelf = self;
  mApp = app;
  mRecreate = std::move(recreate);
  mScene = Kit::Scene::Create();
  mNextButtonId = 1;
  mLoaded = false;
  mXmlPath = xmlPath;
}

void TMenuBase::Load() {
  // An empty path loads nothing and makes no buttons, and a failed load makes none either.
  if (!mXmlPath.empty() && mScene && mScene->LoadSceneFile(mXmlPath)) CreateButtons();
}

void TMenuBase::CreateButtons() {
  if (!mScene) return;
  // The last character of the name must be one of the letters of "Button".
  std::vector<std::string> names;
  for (const auto& [name, var] : mScene->mVars) {
    const std::size_t last = name.find_last_of("Button");
    // For an empty name both sides would be npos, so the empty test is what rejects it.
    // "PlayButton" passes with 9 == 10 - 1, and so does "Exit", which ends in "t"; "Title" does
    // not.
    if (!name.empty() && last == name.size() - 1) names.push_back(name);
  }
  for (const std::string& name : names) CreateButtonByName(name);
}

TMenuBase::ButtonPtr TMenuBase::CreateButtonFromVar(const std::shared_ptr<Kit::sVar>& var) {
  if (!var) return nullptr;
  std::string name;
  // Here the button takes its name from the variable's own "name" key, not from its key in mVars
  // as in CreateButtonFromScene.
  var->GetString("name", name, "");
  return name.empty() ? nullptr : CreateButton(name, -1, -1, var);
}

TMenuBase::ButtonPtr TMenuBase::CreateButtonFromScene(const std::string& name, const int a,
                                                      const int b) {
  if (!mScene) return nullptr;
  const auto found = mScene->mVars.find(name);
  return found == mScene->mVars.end() ? nullptr : CreateButton(name, a, b, found->second);
}

TMenuBase::ButtonPtr TMenuBase::CreateButtonByName(const std::string& name) {
  return CreateButtonFromScene(name, -1, -1);
}

void TMenuBase::RemoveButton(const ButtonPtr& button) {
  if (!button) return;
  // The manager is given a raw pointer, so the widget leaves it before the list drops its
  // reference to the button.
  if (mWidgetManager != nullptr && button->mWidget)
    mWidgetManager->RemoveWidget(button->mWidget.get());
  std::erase(mButtons, button);
}

void TMenuBase::RemoveButtonByName(const std::string& name) { RemoveButton(FindButton(name)); }

int TMenuBase::GetButtonId(const std::string& name) {
  const ButtonPtr button = FindButton(name);
  // Ids are handed out from 1, so 0 can stand for "not found".
  return button ? button->mId : 0;
}

TMenuBase::ButtonPtr TMenuBase::FindButtonById(const int id) {
  for (const ButtonPtr& button : mButtons) {
    if (button->mId == id) return button;
  }
  return nullptr;
}

TMenuBase::ButtonPtr TMenuBase::FindButtonByName(const std::string& name) {
  for (const ButtonPtr& button : mButtons) {
    if (button->mName == name) return button;
  }
  return nullptr;
}

void TMenuBase::ApplyShownRule(const TButton& button) {
  if (!button.mWidget) return;
  button.mWidget->SetVisible(mWidgetManager != nullptr && IsVisible() && button.IsVisible());
}

void TMenuBase::ApplyShownRule() {
  // A copy: a widget's visibility change may call back into the screen.
  const std::vector<ButtonPtr> buttons = mButtons;
  for (const ButtonPtr& button : buttons) ApplyShownRule(*button);
}

void TMenuBase::Show() {
  // The base version is named outright: this class's SetVisible calls Show and would recurse
  // without end.
  Widget::SetVisible(true);
  ApplyShownRule();
}

void TMenuBase::Hide() {
  Widget::SetVisible(false);
  ApplyShownRule();
}

void TMenuBase::SetVisible(const bool visible) {
  if (visible) {
    Show();
  } else {
    Hide();
  }
}

void TMenuBase::AddedToManager(Kit::WidgetManager* manager) {
  if (manager == nullptr) return;
  Widget::AddedToManager(manager);
  if (!mLoaded) {
    // Set first: a failed load is not tried again on a later attachment.
    mLoaded = true;
    Load();
    if (mOnLoaded) {
      // Copied, so a callback that replaces mOnLoaded does not destroy the function while it runs.
      // It is called after a failed load too.
      const std::function<void()> onLoaded = mOnLoaded;
      onLoaded();
    }
  }
  const std::vector<ButtonPtr> buttons = mButtons;
  // On a later attachment Load is skipped, and this loop alone gives the kept buttons back to the
  // manager.
  for (const ButtonPtr& button : buttons) {
    if (!button->mWidget) continue;
    manager->AddWidget(button->mWidget.get());
    ApplyShownRule(*button);
    if (button->mBackground && button->mWidget->mWidgetManager != nullptr) {
      button->mWidget->mWidgetManager->PutInFront(button->mWidget.get(), this);
    }
  }
}

void TMenuBase::RemovedFromManager(Kit::WidgetManager* manager) {
  if (manager == nullptr) return;
  Widget::RemovedFromManager(manager);
  const std::vector<ButtonPtr> buttons = mButtons;
  for (const ButtonPtr& button : buttons) {
    if (!button->mWidget) continue;
    // Only the widget leaves; the button stays in mButtons, ready for the next attachment.
    manager->RemoveWidget(button->mWidget.get());
    ApplyShownRule(*button);
  }
}

void TMenuBase::UpdateF(const float seconds) {
  // Applied again on each update and draw, since a button's clip can be shown or hidden without
  // its widget being told.
  ApplyShownRule();
  if (mScene && mScene->mRoot) mScene->mRoot->UpdateClip(seconds);
  MarkDirty();
}

void TMenuBase::Update() {
  ApplyShownRule();
  Widget::Update();
}

void TMenuBase::Draw(Kit::Graphics& g) {
  ApplyShownRule();
  Widget::Draw(g);
  if (IsVisible() && mScene && mScene->mRoot) mScene->mRoot->DrawAt(&g, 0.0f, 0.0f);
}

void TMenuBase::KeyDown(const int key) {
  if (AcceptsInput()) OnKeyDown(key);
}

void TMenuBase::KeyUp(const int key) {
  if (AcceptsInput()) OnKeyUp(key);
}

Kit::KitVector2 TMenuBase::MouseInClipSpace(const TButton& button) const {
  const std::shared_ptr<Kit::IZoomManager> zoom = Kit::System::GetZoomManager();
  const Kit::KitVector2 mouse = zoom ? zoom->GetMousePos() : Kit::KitVector2{0.0f, 0.0f};
  const std::shared_ptr<ClipBase> clip = button.GetClip();
  const std::shared_ptr<ClipBase> parent = clip ? clip->GetParent() : nullptr;
  if (!parent) return mouse;
  // The parent's space is the one SetPosition works in, and it stays put while a drag moves the
  // clip itself.
  Kit::KitTransform2D toLocal = parent->GetWorldMatrix();
  toLocal.Invert();
  return toLocal.TransformPoint(mouse);
}

void TMenuBase::ColorLabel(const TButton& button, const std::uint32_t color) {
  const std::shared_ptr<ClipBase> clip = button.GetClip();
  if (!clip || !button.IsWidgetEnabled() || button.GetText().empty()) return;
  // Only the main label changes; its outline and shadow copies have other names and keep their
  // colour.
  Kit::SetClipColor(clip->FindChild("Text"), Kit::Color(color));
}

void TMenuBase::PlaySound(const std::string& id) {
  if (id.empty()) return;
  if (const std::shared_ptr<IMenuHost> app = GetApplication()) app->PlayMenuSound(id);
}

void TMenuBase::EndSlide() {
  if (!mSlideButton) return;
  // The field is emptied before the hook runs, so a hook that leads back here finds no slide to
  // end twice.
  const ButtonPtr slid = std::move(mSlideButton);
  mSlideButton.reset();
  OnSlideEnd(slid);
}

void TMenuBase::ButtonPress(const int id, const int button, int) {
  if (button != 0 || !AcceptsInput()) return;
  const std::shared_ptr<TMenuBase> keep = mWeakSelf.lock();
  const ButtonPtr pressed = FindButtonById(id);
  if (!pressed) return;
  if (pressed->mWidget && pressed->GetClip()) {
    const Kit::KitVector2 at = MouseInClipSpace(*pressed);
    // The starting point of a possible drag: ButtonMouseDrag moves the clip by the distance from
    // here.
    pressed->mPressX = at.x;
    pressed->mPressY = at.y;
  }
  ColorLabel(*pressed, pressed->mPushColor);
  SwitchButtonState(pressed, "Press", {});
  EndSlide();
}

void TMenuBase::ButtonClick(const int id, const int button) {
  if (button != 0 || !AcceptsInput()) return;
  // A click may take this screen off the stack: it lives until the end.
  const std::shared_ptr<TMenuBase> keep = mWeakSelf.lock();
  const ButtonPtr clicked = FindButtonById(id);
  if (!clicked) return;
  // The click that finishes a slide is not a click on the button: it skips hooks, menus and sound
  // and only ends the slide.
  if (clicked != mSlideButton) {
    if (clicked->mWidget) {
      if (clicked->HasCheckImages()) {
        // Toggled before the hook, so OnButtonCheck sees the new state.
        clicked->ToggleChecked();
        OnButtonCheck(clicked);
      } else {
        OnButtonClick(clicked);
      }
      ColorLabel(*clicked, clicked->mWidget->mIsOver ? clicked->mOverColor : clicked->mColor);
    }
    if (const std::shared_ptr<IMenuHost> app = GetApplication()) {
      const std::shared_ptr<TMenuManager> menus = app->GetMenuManager();
      if (menus && !clicked->mDialog.empty()) menus->ShowMenuByName(clicked->mDialog, {});
      if (menus && !clicked->mNext.empty()) menus->SwitchToByName(clicked->mNext, {});
      PlaySound(clicked->mClickSound);
    }
  }
  EndSlide();
}

void TMenuBase::ButtonMouseEnter(const int id) {
  const std::shared_ptr<TMenuBase> keep = mWeakSelf.lock();
  const ButtonPtr entered = FindButtonById(id);
  if (!entered) return;
  // Coming back with the button still held restores the pressed look instead of the hovered one.
  const bool down = entered->mWidget && entered->mWidget->mIsDown;
  if (entered->mWidget) OnButtonEnter(entered);
  ColorLabel(*entered, down ? entered->mPushColor : entered->mOverColor);
  PlaySound(entered->mEnterSound);
  SwitchButtonState(entered, down ? "Press" : "Focus", {});
}

// Not held back by AcceptsInput, so a button can return to its normal look after its screen has
// been disabled.
void TMenuBase::ButtonMouseLeave(const int id) {
  const std::shared_ptr<TMenuBase> keep = mWeakSelf.lock();
  const ButtonPtr left = FindButtonById(id);
  if (!left) return;
  if (left->mWidget) OnButtonLeave(left);
  ColorLabel(*left, left->mColor);
  PlaySound(left->mLeaveSound);
  SwitchButtonState(left, "Normal", {});
  EndSlide();
}

void TMenuBase::ButtonMouseDrag(const int id, int, int) {
  const std::shared_ptr<TMenuBase> keep = mWeakSelf.lock();
  const ButtonPtr dragged = FindButtonById(id);
  if (!dragged || !dragged->mWidget || dragged->mSlideMode == 0) return;
  const std::shared_ptr<ClipBase> clip = dragged->GetClip();
  if (!clip) return;
  const Kit::KitVector2 mouse = MouseInClipSpace(*dragged);
  const Kit::KitVector2 position = clip->GetPosition();
  // The clip moves by the mouse's travel since the last event, so it does not jump to the pointer.
  // With the clip at 100, the press at 12 and the mouse now at 17, newX is 100 + 17 - 12 = 105; a
  // slider maximum of 103 holds it at 103, and 17 becomes the next starting point.
  const float newX = position.x + mouse.x - dragged->mPressX;
  const float newY = position.y + mouse.y - dragged->mPressY;
  const auto clampToSlider = [&](const float v) {
    return v < dragged->mSlideMin ? dragged->mSlideMin
                                  : (v > dragged->mSlideMax ? dragged->mSlideMax : v);
  };
  const bool horizontal = dragged->mSlideMode == 1;
  dragged->mPressX = mouse.x;
  dragged->mPressY = mouse.y;
  clip->SetPosition(horizontal ? clampToSlider(newX) : 0.0f,
                    horizontal ? 0.0f : clampToSlider(newY));
  // Only the first drag event finds the field empty, so OnSlideBegin runs once per slide, before
  // the first OnSlide.
  if (!mSlideButton) OnSlideBegin(dragged);
  mSlideButton = dragged;
  OnSlide(dragged);
}
