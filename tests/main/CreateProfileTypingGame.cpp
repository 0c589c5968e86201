// The game's start-up with its own screens and menu files, the main menu
// standing as a plain screen and the create-profile dialog shown over it.
// Prints "running" once a frame has run, "ready <x> <y>" with the window
// point of the name field once the dialog is on top with the field
// focused, and "profile <name>" each time another profile becomes current
// (the first time, with an empty name, when none is), in UTF-8.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application/TApplication.h"
#include "app/core/System.h"
#include "app/system/RunSystem.h"
#include "app/system/WinSystem.h"
#include "app/window/WinMainLoop.h"
#include "clip/TCommandManager.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "menu/TMenuTable.h"
#include "profile/TProfile.h"
#include "profile/TProfileManager.h"
#include "main/RegisterModules.h"
#include "platform/system/Utf8Text.h"
#include "screens/front/TMenuCreateProfileDialog.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"

namespace {

// Watches the game once a frame, from the application's command manager.
class Reporter {
 public:
  void Update(TApplication& app) {
    if (!mRunning) {
      mRunning = true;
      std::printf("running\n");
    }
    ReportReady(app);
    const auto current = app.GetProfileManager()->GetCurrentProfile();
    const std::wstring name = current ? current->GetName() : std::wstring();
    if (name != mProfile) {
      mProfile = name;
      std::printf("profile %s\n", Kit::WideToUtf8(name).c_str());
    }
    std::fflush(stdout);
  }

 private:
  void ReportReady(TApplication& app) {
    if (mReady) return;
    const auto dialog =
        std::dynamic_pointer_cast<TMenuCreateProfileDialog>(app.GetMenuManager()->GetTopMenu());
    const auto field = dialog ? dialog->GetEditWidget() : nullptr;
    if (!field || !app.GetWidgetManager() ||
        app.GetWidgetManager()->GetFocusWidget() != field.get())
      return;
    mReady = true;
    std::printf("ready %d %d\n", static_cast<int>(field->mX) + field->mWidth / 2,
                static_cast<int>(field->mY) + field->mHeight / 2);
  }

  bool mRunning = false;
  bool mReady = false;
  std::wstring mProfile;
};

class TypingMainLoop : public Kit::WinMainLoop {
 public:
  void Init() override {
    Kit::RegisterModules();
    SetMenuCreator(EMenuId::ID_MAIN,
                   [](const std::shared_ptr<IMenuHost>& app, const std::string& path) {
                     auto screen = std::make_shared<TMenuBase>();
                     screen->Init(screen, app, path, {});
                     return screen;
                   });
    Kit::WinMainLoop::Init();
    const auto app = std::dynamic_pointer_cast<TApplication>(Kit::System::GetApplication());
    if (!app || !app->GetMenuManager()) return;
    app->GetMenuManager()->SwitchTo(EMenuId::ID_MAIN, {});
    // Once the main menu is the top screen, as a button of it would.
    const std::weak_ptr<TApplication> weak = app;
    app->GetCommandManager()->AddCommand(
        [weak] {
          if (const auto running = weak.lock())
            running->GetMenuManager()->ShowMenu(EMenuId::ID_CREATE_PROFILE, {});
        },
        0.0f, 0.0f);
    auto reporter = std::make_shared<Reporter>();
    app->GetCommandManager()->AddUpdateCommand(
        [weak, reporter](float) {
          if (const auto running = weak.lock()) reporter->Update(*running);
        },
        1.0e9f, 0.0f);
  }
};

class TypingSystem : public Kit::WinSystem {
 public:
  void Init() override {
    Kit::WinSystem::Init();
    SetMainLoop(std::make_shared<TypingMainLoop>());
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  char* args[] = {tail.data(), nullptr};
  TypingSystem system;
  return Kit::RunSystem(system, 1, args, 1);
}
