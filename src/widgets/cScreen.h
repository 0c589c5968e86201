#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

class ButtonEx;
class Graphics;
class Scene;
class Widget;
class WidgetManager;

// What a screen object needs of its owner: the widget manager that raises
// its widgets, and the button widgets it asks for.
class cScreenOwner {
 public:
  virtual ~cScreenOwner() = default;
  virtual WidgetManager* GetScreenWidgetManager() = 0;
  virtual std::shared_ptr<ButtonEx> CreateScreenButton() = 0;
};

// A group of widgets shown, hidden and raised together; not a widget
// itself.
class cScreen {
 public:
  explicit cScreen(cScreenOwner& owner) : mOwner(&owner) {}
  virtual ~cScreen() = default;

  virtual void Raise();
  virtual void Show() { SetShown(true); }
  virtual void Hide() { SetShown(false); }
  virtual void Init() {}
  virtual void Draw(Graphics&) {}
  virtual void Update(float) {}

  // Enables the widgets with the screen; hiding runs mOnHidden once.
  void SetShown(bool shown);
  bool IsShown() const { return mShown; }
  void SetOnHidden(std::function<void()> onHidden) { mOnHidden = std::move(onHidden); }
  // A named screen list makes itself the owner of the screens it registers.
  void SetOwner(cScreenOwner& owner) { mOwner = &owner; }
  cScreenOwner& GetOwner() const { return *mOwner; }

  std::vector<std::shared_ptr<Widget>> mScreenWidgets;

 protected:
  cScreenOwner* mOwner;
  std::function<void()> mOnHidden;
  bool mShown = true;
};

// A screen whose alpha fades in when shown and out when hidden; it counts
// as hidden only once the fade-out ends.
class cFadingScreen : public cScreen {
 public:
  enum class FadeStep { None, In, Out };

  using cScreen::cScreen;

  void Show() override;
  void Hide() override;
  void Update(float seconds) override { RunFade(seconds); }

  float GetAlpha() const { return mAlpha; }
  FadeStep GetFadeStep() const { return mFadeStep; }

 protected:
  void RunFade(float seconds);

  FadeStep mFadeStep = FadeStep::None;
  float mAlpha = 1.0f;
  float mFadeSpeed = 2.0f;
};

// A fading screen that shows a scene for a limited time; a press anywhere
// on the game area hides it.
class cFadingSceneScreen : public cFadingScreen {
 public:
  cFadingSceneScreen(cScreenOwner& owner, std::shared_ptr<Scene> scene, float duration);
  ~cFadingSceneScreen() override;

  void Show() override;
  void Init() override;
  void Draw(Graphics& g) override;
  void Update(float seconds) override;

  float GetTimeLeft() const { return mTimeLeft; }
  std::uint32_t GetTint() const { return mTint; }

 private:
  std::shared_ptr<Scene> mScene;
  float mTimeLeft;
  float mDuration;
  std::uint32_t mTint = 0xFFFFFFFFu;
};

// Raises every screen of a named list, in order.
void RaiseAll(const std::vector<std::shared_ptr<cScreen>>& screens);

}  // namespace Kit
