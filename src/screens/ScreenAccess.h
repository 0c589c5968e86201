#pragma once

#include <functional>
#include <memory>
#include <string>

class IMenuHost;
class TGameProfile;
class TMenuBase;
class TMenuManager;
class TProfileManager;

// What the screens reach through their application's host interface: its
// menu manager and profile manager, the current game profile, and the
// zero-delay commands through which a screen defers what must not happen
// inside a click. Each answers empty without an application.
namespace ScreenAccess {

std::shared_ptr<TMenuManager> Menus(const TMenuBase& screen);
std::shared_ptr<TProfileManager> Profiles(const TMenuBase& screen);
std::shared_ptr<TGameProfile> CurrentGameProfile(const TMenuBase& screen);
// Escape and Enter reach the screens only once the menu manager has been
// initialised.
bool KeysEnabled(const TMenuBase& screen);
// Shows "ID_BACK": the dialog on top closes.
void CloseDialog(const TMenuBase& screen);
// Runs the call at the command manager's next update.
void Defer(const TMenuBase& screen, std::function<void()> call);

// The menu manager's top menu as the asked class; empty for another one.
template <class T>
std::shared_ptr<T> GetMenuAs(const std::shared_ptr<TMenuManager>& menus);

// A row's creator: a new screen of the class, initialised with the menu
// file; its re-create factory makes another one from the same file.
template <class T>
std::shared_ptr<TMenuBase> MakeScreen(const std::shared_ptr<IMenuHost>& app,
                                      const std::string& xmlPath);

}  // namespace ScreenAccess

#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"

template <class T>
std::shared_ptr<T> ScreenAccess::GetMenuAs(const std::shared_ptr<TMenuManager>& menus) {
  return menus ? std::dynamic_pointer_cast<T>(menus->GetTopMenu()) : nullptr;
}

template <class T>
std::shared_ptr<TMenuBase> ScreenAccess::MakeScreen(const std::shared_ptr<IMenuHost>& app,
                                                    const std::string& xmlPath) {
  auto screen = std::make_shared<T>();
  screen->Init(screen, app, xmlPath, [xmlPath](const std::shared_ptr<IMenuHost>& host) {
    return MakeScreen<T>(host, xmlPath);
  });
  return screen;
}
