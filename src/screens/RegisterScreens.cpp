#include "screens/RegisterScreens.h"

#include "menu/TMenuTable.h"
#include "screens/ScreenAccess.h"
#include "screens/TMenuChooseDifficultyDialog.h"
#include "screens/TMenuChooseProfile.h"
#include "screens/TMenuConfirmDialog.h"
#include "screens/TMenuCreateProfileDialog.h"
#include "screens/TMenuCredits.h"
#include "screens/TMenuCutscene.h"
#include "screens/TMenuExitDialog.h"
#include "screens/TMenuIntro.h"
#include "screens/TMenuLoading.h"
#include "screens/TMenuMain.h"
#include "screens/TMenuReportProfileCorruptionDialog.h"
#include "screens/TMenuSelectLevel.h"
#include "screens/TMenuSettingsDialog.h"
#include "screens/TMenuTryExpertModeDialog.h"

void RegisterScreens() {
  using ScreenAccess::MakeScreen;
  SetMenuCreator(EMenuId::ID_MAIN, &MakeScreen<TMenuMain>);
  SetMenuCreator(EMenuId::ID_SELECT_LEVEL, &MakeScreen<TMenuSelectLevel>);
  SetMenuCreator(EMenuId::ID_CHOOSE_PROFILE, &MakeScreen<TMenuChooseProfile>);
  SetMenuCreator(EMenuId::ID_SETTINGS_DIALOG, &MakeScreen<TMenuSettingsDialog>);
  SetMenuCreator(EMenuId::ID_EXIT_DIALOG, &MakeScreen<TMenuExitDialog>);
  SetMenuCreator(EMenuId::ID_CREDITS, &MakeScreen<TMenuCredits>);
  SetMenuCreator(EMenuId::ID_CREATE_PROFILE, &MakeScreen<TMenuCreateProfileDialog>);
  SetMenuCreator(EMenuId::ID_CUTSCENE, &MakeScreen<TMenuCutscene>);
  SetMenuCreator(EMenuId::ID_CONFIRM_DIALOG, &MakeScreen<TMenuConfirmDialog>);
  SetMenuCreator(EMenuId::ID_INTRO, &MakeScreen<TMenuIntro>);
  SetMenuCreator(EMenuId::ID_LOADING, &MakeScreen<TMenuLoading>);
  SetMenuCreator(EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG, &MakeScreen<TMenuChooseDifficultyDialog>);
  SetMenuCreator(EMenuId::ID_TRY_EXPERT_MODE_DIALOG, &MakeScreen<TMenuTryExpertModeDialog>);
  SetMenuCreator(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG,
                 &MakeScreen<TMenuReportProfileCorruptionDialog>);
}
