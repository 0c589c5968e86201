#include "screens/RegisterScreens.h"

#include <memory>
#include <string>

#include "menu/TMenuTable.h"
#include "screens/TMenuCredits.h"
#include "screens/TMenuCutscene.h"
#include "screens/TMenuIntro.h"
#include "screens/TMenuLoading.h"
#include "screens/TMenuSettingsDialog.h"

namespace {

// A row's creator: a new screen of the class, initialised with the menu
// file; its re-create factory makes another one from the same file.
template <class T>
std::shared_ptr<TMenuBase> MakeScreen(const std::shared_ptr<IMenuHost>& app,
                                      const std::string& xmlPath) {
  auto screen = std::make_shared<T>();
  screen->Init(screen, app, xmlPath, [xmlPath](const std::shared_ptr<IMenuHost>& host) {
    return MakeScreen<T>(host, xmlPath);
  });
  return screen;
}

}  // namespace

void RegisterScreens() {
  SetMenuCreator(EMenuId::ID_INTRO, &MakeScreen<TMenuIntro>);
  SetMenuCreator(EMenuId::ID_LOADING, &MakeScreen<TMenuLoading>);
  SetMenuCreator(EMenuId::ID_CUTSCENE, &MakeScreen<TMenuCutscene>);
  SetMenuCreator(EMenuId::ID_CREDITS, &MakeScreen<TMenuCredits>);
  SetMenuCreator(EMenuId::ID_SETTINGS_DIALOG, &MakeScreen<TMenuSettingsDialog>);
}
