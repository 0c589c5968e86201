/*
 * Keeps one row of fixed facts per menu and answers lookups by scanning the rows from the top. The
 * list is built once and no code here adds or removes rows, so the row pointers handed out stay
 * good and show a creator that is set later. Creators start empty, and SetMenuCreator has to fill
 * one in before that row can make a screen.
 */
#include "menu/TMenuTable.h"

#include <utility>
#include <vector>

namespace {

// Built on the first call, so a static initialiser in another source file can set a creator
// whatever order the files start in.
std::vector<TMenuInfo>& Table() {
  using namespace EMenuId;
  // The flags stand in the order playCutsceneFirst, recreate, coversBelow: ID_HOTEL_GAME, with
  // true, true, false, sets the first two.
  static std::vector<TMenuInfo> table = {
      {ID_MAIN, "ID_MAIN", "properties/menu/MenuMain.xml", false, false, false, {}},
      {ID_CHOOSE_PROFILE,
       "ID_CHOOSE_PROFILE",
       "properties/menu/MenuChooseProfile.xml",
       false,
       false,
       true,
       {}},
      {ID_SETTINGS_DIALOG,
       "ID_SETTINGS_DIALOG",
       "properties/menu/MenuSettingsDialog.xml",
       false,
       false,
       false,
       {}},
      {ID_EXIT_DIALOG,
       "ID_EXIT_DIALOG",
       "properties/menu/MenuExitDialog.xml",
       false,
       false,
       false,
       {}},
      {ID_IN_GAME, "ID_IN_GAME", "properties/menu/MenuInGame.xml", false, false, false, {}},
      {ID_BREIFING, "ID_BREIFING", "properties/menu/MenuBriefing.xml", false, false, false, {}},
      {ID_SUMMARY, "ID_SUMMARY", "properties/menu/MenuSummary.xml", false, false, false, {}},
      {ID_SELECT_LEVEL,
       "ID_SELECT_LEVEL",
       "properties/menu/MenuSelectLevel.xml",
       false,
       false,
       false,
       {}},
      {ID_CREDITS, "ID_CREDITS", "properties/menu/MenuCredits.xml", false, false, true, {}},
      {ID_CREATE_PROFILE,
       "ID_CREATE_PROFILE",
       "properties/menu/MenuCreateProfileDialog.xml",
       false,
       false,
       false,
       {}},
      {ID_CUTSCENE, "ID_CUTSCENE", "", false, true, false, {}},
      {ID_CONFIRM_DIALOG,
       "ID_CONFIRM_DIALOG",
       "properties/menu/MenuConfirmDialog.xml",
       false,
       false,
       false,
       {}},
      {ID_UPGRADE_DIALOG,
       "ID_UPGRADE_DIALOG",
       "properties/menu/MenuUpgradeDialog.xml",
       false,
       false,
       false,
       {}},
      {ID_BOARDING_HOUSE_GAME, "ID_BOARDING_HOUSE_GAME", "", false, true, false, {}},
      {ID_HOTEL_GAME, "ID_HOTEL_GAME", "", true, true, false, {}},
      {ID_INTRO, "ID_INTRO", "properties/menu/MenuIntro.xml", false, false, false, {}},
      {ID_LOADING, "ID_LOADING", "properties/menu/MenuLoading.xml", false, false, true, {}},
      {ID_SKIP_TUTORIAL_DIALOG,
       "ID_SKIP_TUTORIAL_DIALOG",
       "properties/menu/MenuSkipTutorialDialog.xml",
       false,
       true,
       false,
       {}},
      {ID_CHOOSE_DIFFICULTY_DIALOG,
       "ID_CHOOSE_DIFFICULTY_DIALOG",
       "properties/menu/MenuChooseDifficultyDialog.xml",
       false,
       true,
       false,
       {}},
      {ID_TRY_EXPERT_MODE_DIALOG,
       "ID_TRY_EXPERT_MODE_DIALOG",
       "properties/menu/MenuTryExpertModeDialog.xml",
       false,
       true,
       false,
       {}},
      {ID_REPORT_PROFILE_CORRUPTION_DIALOG,
       "ID_REPORT_PROFILE_CORRUPTION_DIALOG",
       "properties/menu/MenuReportProfileCorruptionDialog.xml",
       false,
       true,
       false,
       {}},
  };
  return table;
}

}  // namespace

const TMenuInfo* FindMenuInfo(int id) {
  for (const TMenuInfo& info : Table()) {
    if (info.id == id) return &info;
  }
  return nullptr;
}

// Compares the whole name, case included, so callers must spell it as the row does, "ID_BREIFING"
// for instance.
const TMenuInfo* FindMenuInfoByName(const std::string& name) {
  for (const TMenuInfo& info : Table()) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

bool IsGameMenu(int id) {
  const TMenuInfo* info = FindMenuInfo(id);
  static const std::string suffix = "_GAME";
  // The length test comes first because the subtraction would wrap for a name shorter than the
  // suffix. "ID_IN_GAME" has 10 characters and is compared from position 5, so it counts as a game
  // menu; "ID_MAIN" gives "_MAIN" and does not.
  return info && info->name.size() >= suffix.size() &&
         info->name.compare(info->name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IsRecreateMenu(int id) {
  const TMenuInfo* info = FindMenuInfo(id);
  return info && info->recreate;
}

void SetMenuCreator(EMenuId::TYPE id, TMenuCreator creator) {
  for (TMenuInfo& info : Table()) {
    // Replaces an earlier creator. Ids must stay unique in the table, since the first match moves
    // the creator away.
    if (info.id == id) info.creator = std::move(creator);
  }
}
