/*
 * Follows the chain from a screen to its application and on to the managers behind it, testing the
 * links on the way, so a screen without an application gets null, false or no action. The other
 * functions build on Menus and Profiles, except Defer, which asks the host itself.
 */
#include "screens/ScreenAccess.h"

#include "clip/TCommandManager.h"
#include "menu/EMenuId.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"

#include <utility>

namespace ScreenAccess {

std::shared_ptr<TMenuManager> Menus(const TMenuBase& screen) {
  const std::shared_ptr<IMenuHost> host = screen.GetApplication();
  return host ? host->GetMenuManager() : nullptr;
}

std::shared_ptr<TProfileManager> Profiles(const TMenuBase& screen) {
  const std::shared_ptr<IMenuHost> host = screen.GetApplication();
  return host ? host->GetProfileManager() : nullptr;
}

std::shared_ptr<TGameProfile> CurrentGameProfile(const TMenuBase& screen) {
  const std::shared_ptr<TProfileManager> profiles = Profiles(screen);
  return profiles ? GetGameProfile(profiles->GetCurrentProfile()) : nullptr;
}

bool KeysEnabled(const TMenuBase& screen) {
  const std::shared_ptr<TMenuManager> menus = Menus(screen);
  return menus && menus->mbKeysEnabled;
}

void CloseDialog(const TMenuBase& screen) {
  if (const std::shared_ptr<TMenuManager> menus = Menus(screen))
    menus->ShowMenu(EMenuId::ID_BACK, {});
}

// Without a command manager the call is dropped rather than run at once, so a caller cannot count
// on it.
void Defer(const TMenuBase& screen, std::function<void()> call) {
  const std::shared_ptr<IMenuHost> host = screen.GetApplication();
  const std::shared_ptr<Kit::TCommandManager> commands = host ? host->GetCommandManager() : nullptr;
  if (commands) commands->AddCommand(std::move(call), 0.0f, 0.0f);
}

}  // namespace ScreenAccess
