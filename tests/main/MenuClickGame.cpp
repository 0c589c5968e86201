// The game's start-up with its own screens and a stored player, so that the
// main menu opens without a dialog over it. Prints "running" once a frame
// has run, "menu <id name>" each time the main menu or the level map is
// first updated at the top, and for the main menu "button <name> <x> <y>"
// with the window point of its New Game button, which leads to the level
// map.
#include <cstdio>
#include <memory>

#include "app/application/TApplication.h"
#include "app/core/System.h"
#include "app/window/WinMainLoop.h"
#include "main/RunWithMainLoop.h"
#include "main/StoredPlayerStart.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "main/RegisterModules.h"
#include "screens/ScreenAccess.h"
#include "screens/front/TMenuMain.h"
#include "screens/front/TMenuSelectLevel.h"

namespace {

void Report(TMenuBase& screen, const char* name, const char* buttonName) {
  std::printf("running\nmenu %s\n", name);
  const auto button = buttonName ? screen.FindButton(buttonName) : nullptr;
  if (button && button->mWidget) {
    const TButtonEx& widget = *button->mWidget;
    std::printf("button %s %d %d\n", button->mName.c_str(),
                static_cast<int>(widget.mX) + widget.mWidth / 2,
                static_cast<int>(widget.mY) + widget.mHeight / 2);
  }
  std::fflush(stdout);
}

class ReportingMain : public TMenuMain {
 public:
  void UpdateF(float seconds) override {
    TMenuMain::UpdateF(seconds);
    if (mReported) return;
    mReported = true;
    Report(*this, "ID_MAIN", "NewGameButton");
  }

 private:
  bool mReported = false;
};

class ReportingMap : public TMenuSelectLevel {
 public:
  void UpdateF(float seconds) override {
    TMenuSelectLevel::UpdateF(seconds);
    if (mReported) return;
    mReported = true;
    Report(*this, "ID_SELECT_LEVEL", nullptr);
  }

 private:
  bool mReported = false;
};

class MenuClickMainLoop : public Kit::WinMainLoop {
 public:
  void Init() override {
    Kit::RegisterModules();
    SetMenuCreator(EMenuId::ID_MAIN, &ScreenAccess::MakeScreen<ReportingMain>);
    SetMenuCreator(EMenuId::ID_SELECT_LEVEL, &ScreenAccess::MakeScreen<ReportingMap>);
    Kit::WinMainLoop::Init();
    KitTest::OpenForStoredPlayer(EMenuId::ID_MAIN);
  }
};

}  // namespace

int main(int argc, char** argv) { return KitTest::RunWithMainLoop<MenuClickMainLoop>(argc, argv); }
