#pragma once

// The games the X tests start begin with a player who has a profile and
// has chosen a difficulty, so that the first screen is the one the test
// names and no new-player dialog stands in front of it. The player has
// been asked about the tutorials and skips them, unless the test wants
// them shown. A test may also open the first hotel's stages up to a later
// one.

#include <memory>

#include "app/application/TApplication.h"
#include "app/core/System.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"

namespace KitTest {

inline void OpenForStoredPlayer(int menu, bool tutorials = false, int openStages = 0) {
  const auto app = std::dynamic_pointer_cast<TApplication>(Kit::System::GetApplication());
  if (!app || !app->GetMenuManager() || !app->GetProfileManager()) return;
  const auto profiles = app->GetProfileManager();
  if (!profiles->GetCurrentProfile()) {
    profiles->CreateProfile(L"Ada");
    profiles->SelectProfile(L"Ada");
  }
  if (const auto profile = GetGameProfile(profiles->GetCurrentProfile())) {
    profile->SetDifficultySelected(true);
    profile->SetAllTutorialsFlags(!tutorials, true);
    if (openStages > 0) profile->SetLevelStage(0, openStages);
  }
  app->GetMenuManager()->SwitchTo(menu, {});
}

}  // namespace KitTest
