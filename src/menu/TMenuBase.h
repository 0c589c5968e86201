#pragma once

#include "menu/IMenuHost.h"
#include "widgets/ButtonListener.h"
#include "widgets/Widget.h"
#include "app/core/KitVector2.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Kit {
class Scene;
class sVar;
}  // namespace Kit

struct TButton;

// The base of every screen the menu manager opens: a widget that, on its
// first attachment, loads its menu file into its own scene and turns the
// scene's button variables into clip-bound buttons. It listens to all its
// buttons and turns their events into state animations, label colours,
// sounds, dialogs and menu switches, with hooks through which the screen
// classes react to their own buttons.
class TMenuBase : public Kit::Widget, public Kit::ButtonListener {
 public:
  using Recreate = std::function<std::shared_ptr<TMenuBase>(const std::shared_ptr<IMenuHost>&)>;
  using ButtonPtr = std::shared_ptr<TButton>;

  TMenuBase();
  ~TMenuBase() override;

  void AddedToManager(Kit::WidgetManager* manager) override;
  void RemovedFromManager(Kit::WidgetManager* manager) override;
  void Update() override;
  void UpdateF(float seconds) override;
  void Draw(Kit::Graphics& g) override;
  void SetVisible(bool visible) override;
  void KeyDown(int key) override;
  void KeyUp(int key) override;
  bool UsesOwnView() override { return true; }
  void GetResourceGroups(std::vector<std::string>&, std::vector<std::string>&) override {}

  std::shared_ptr<IMenuHost> GetApplication() const { return mApp.lock(); }
  virtual std::shared_ptr<Kit::Scene> GetScene() const { return mScene; }
  virtual void Show();
  virtual void Hide();
  virtual bool IsVisible() const { return mVisible; }
  // The two integers have no effect; every caller passes -1.
  virtual ButtonPtr CreateButton(const std::string& name, int, int,
                                 const std::shared_ptr<Kit::sVar>& var);
  virtual ButtonPtr CreateButtonFromVar(const std::shared_ptr<Kit::sVar>& var);
  virtual ButtonPtr CreateButtonFromScene(const std::string& name, int a, int b);
  virtual ButtonPtr CreateButtonByName(const std::string& name);
  virtual void RemoveButton(const ButtonPtr& button);
  virtual void RemoveButtonByName(const std::string& name);
  virtual int GetButtonId(const std::string& name);
  virtual ButtonPtr FindButtonById(int id);
  virtual ButtonPtr FindButton(const std::string& name) { return FindButtonByName(name); }
  virtual ButtonPtr FindButtonByName(const std::string& name);
  virtual std::vector<ButtonPtr>& GetButtons() { return mButtons; }
  virtual bool IsLoaded() { return mLoaded; }
  virtual void Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
                    const std::string& xmlPath, Recreate recreate);
  virtual void Load();
  virtual void SetXmlPath(const std::string& path) { mXmlPath = path; }
  virtual void CreateButtons();
  virtual void OnButtonClick(const ButtonPtr&) {}
  virtual void OnButtonCheck(const ButtonPtr&) {}
  virtual void OnSlideBegin(const ButtonPtr&) {}
  virtual void OnSlide(const ButtonPtr&) {}
  virtual void OnSlideEnd(const ButtonPtr&) {}
  virtual void OnButtonEnter(const ButtonPtr&) {}
  virtual void OnButtonLeave(const ButtonPtr&) {}
  virtual void OnKeyDown(int) {}
  virtual void OnKeyUp(int) {}

  void ButtonPress(int id, int button, int clicks) override;
  void ButtonClick(int id, int button) override;
  void ButtonMouseEnter(int id) override;
  void ButtonMouseLeave(int id) override;
  void ButtonMouseDrag(int id, int x, int y) override;
  using Kit::ButtonListener::ButtonPress;

  void SetOnLoadedCallback(std::function<void()> callback) { mOnLoaded = std::move(callback); }
  const std::string& GetXmlPath() const { return mXmlPath; }
  int GetNextButtonId() const { return mNextButtonId; }
  // The screen as the widget the screen list keeps; empty once it is gone.
  std::shared_ptr<Kit::Widget> GetSharedWidget() const { return mWeakSelf.lock(); }

 protected:
  // The menus disable a screen the moment its entry leaves the stack or
  // another menu opens over it; presses that still reach it in the same
  // frame must not navigate from a screen that has gone.
  bool AcceptsInput() const { return !mDisabled; }

  std::weak_ptr<TMenuBase> mWeakSelf;
  std::weak_ptr<IMenuHost> mApp;
  std::shared_ptr<Kit::Scene> mScene;
  std::vector<ButtonPtr> mButtons;
  Recreate mRecreate;
  ButtonPtr mSlideButton;
  std::int32_t mNextButtonId = 1;
  std::string mXmlPath;
  bool mLoaded = false;
  std::function<void()> mOnLoaded;

 private:
  // A button's widget is shown exactly when the screen is attached and
  // visible and the button's clip is visible in its tree.
  void ApplyShownRule();
  void ApplyShownRule(const TButton& button);
  // The mouse in the local space of the parent of the button's clip.
  Kit::KitVector2 MouseInClipSpace(const TButton& button) const;
  void ColorLabel(const TButton& button, std::uint32_t color);
  void PlaySound(const std::string& id);
  void EndSlide();
};
