/*
 * Ties menu ids to functions that make their screens, so that a screen can be made from its id
 * alone. Only the functions' addresses are handed over, and no screen is made while this runs. It
 * has to run before any of these ids is used to make a screen.
 */
#include "screens/RegisterScreens.h"

#include "menu/TMenuTable.h"
#include "screens/ScreenAccess.h"
#include "screens/front/TMenuChooseDifficultyDialog.h"
#include "screens/front/TMenuChooseProfile.h"
#include "screens/front/TMenuConfirmDialog.h"
#include "screens/front/TMenuCreateProfileDialog.h"
#include "screens/front/TMenuCredits.h"
#include "screens/front/TMenuCutscene.h"
#include "screens/front/TMenuExitDialog.h"
#include "screens/front/TMenuIntro.h"
#include "screens/front/TMenuLoading.h"
#include "screens/front/TMenuMain.h"
#include "screens/front/TMenuReportProfileCorruptionDialog.h"
#include "screens/front/TMenuSelectLevel.h"
#include "screens/front/TMenuSettingsDialog.h"
#include "screens/front/TMenuTryExpertModeDialog.h"
#include "screens/game/TBoardingHouseGame.h"
#include "screens/game/THotelGame.h"
#include "screens/game/TMenuInGame.h"
#include "screens/game/TMenuSummaryDialog.h"
#include "screens/game/TMenuSkipTutorialDialog.h"
#include "screens/game/TMenuUpgradeDialog.h"

void RegisterScreens() {
  using ScreenAccess::MakeScreen;
  // Each id appears once in this list, so the order of the lines doesn't decide which class an id
  // gets. A new screen needs its header included above as well as a line here, because MakeScreen
  // is instantiated with the class itself.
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
  SetMenuCreator(EMenuId::ID_IN_GAME, &MakeScreen<TMenuInGame>);
  SetMenuCreator(EMenuId::ID_HOTEL_GAME, &MakeScreen<THotelGame>);
  // This id and ID_SUMMARY share one class and one creator function, so the creator can't tell
  // which of them was asked for. A change to TMenuSummaryDialog reaches both.
  SetMenuCreator(EMenuId::ID_BREIFING, &MakeScreen<TMenuSummaryDialog>);
  SetMenuCreator(EMenuId::ID_SUMMARY, &MakeScreen<TMenuSummaryDialog>);
  SetMenuCreator(EMenuId::ID_UPGRADE_DIALOG, &MakeScreen<TMenuUpgradeDialog>);
  SetMenuCreator(EMenuId::ID_BOARDING_HOUSE_GAME, &MakeScreen<TBoardingHouseGame>);
  SetMenuCreator(EMenuId::ID_SKIP_TUTORIAL_DIALOG, &MakeScreen<TMenuSkipTutorialDialog>);
}
