// The game's start-up with a two-menu table: the main menu from the game's
// own menu file and a plain level map behind it. Prints "running" once a
// frame has run, "menu <id name>" each time another menu comes to the top,
// and for the main menu "button <name> <x> <y>" with the window point of
// its button that leads to the level map.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application/TApplication.h"
#include "app/core/System.h"
#include "app/window/WinMainLoop.h"
#include "main/RunWithMainLoop.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"

namespace {

// A screen that reports when it is first updated as the top menu.
class ReportingScreen : public TMenuBase {
 public:
  explicit ReportingScreen(std::string name) : mName(std::move(name)) {}
  void UpdateF(float seconds) override {
    TMenuBase::UpdateF(seconds);
    if (mReported) return;
    mReported = true;
    std::printf("running\nmenu %s\n", mName.c_str());
    ReportFirstButton();
    std::fflush(stdout);
  }

 private:
  // The first button that leads to the level map.
  void ReportFirstButton() {
    for (const auto& button : GetButtons()) {
      if (button->mNext != "ID_SELECT_LEVEL" || !button->mWidget) continue;
      const TButtonEx& widget = *button->mWidget;
      std::printf("button %s %d %d\n", button->mName.c_str(),
                  static_cast<int>(widget.mX) + widget.mWidth / 2,
                  static_cast<int>(widget.mY) + widget.mHeight / 2);
      return;
    }
  }

  std::string mName;
  bool mReported = false;
};

TMenuCreator CreatorFor(const std::string& name) {
  return [name](const std::shared_ptr<IMenuHost>& app, const std::string& path) {
    auto screen = std::make_shared<ReportingScreen>(name);
    screen->Init(screen, app, path, {});
    return std::shared_ptr<TMenuBase>(screen);
  };
}

class MenuClickMainLoop : public Kit::WinMainLoop {
 public:
  void Init() override {
    SetMenuCreator(EMenuId::ID_MAIN, CreatorFor("ID_MAIN"));
    SetMenuCreator(EMenuId::ID_SELECT_LEVEL, CreatorFor("ID_SELECT_LEVEL"));
    Kit::WinMainLoop::Init();
    const auto app = std::dynamic_pointer_cast<TApplication>(Kit::System::GetApplication());
    if (app && app->GetMenuManager()) app->GetMenuManager()->SwitchTo(EMenuId::ID_MAIN, {});
  }
};

}  // namespace

int main(int argc, char** argv) { return KitTest::RunWithMainLoop<MenuClickMainLoop>(argc, argv); }
