/*
 * Turns the profile's progress and the session's selection into button states on the map, and
 * button events back into a selection. Load, and later each re-enabling of the loaded screen, runs
 * Refresh, which redraws everything and leaves a level and stage selected in the session. Checking
 * a level button redoes only the stage part and the path; checking a stage button starts that
 * stage at once. After a level change outside endless mode, ResetStageButtons clears the slots,
 * UpdateStageButtons fills them for the new level and SelectDefaultStage marks one.
 */
#include "screens/front/TMenuSelectLevel.h"

#include "screens/ScreenAccess.h"
#include "screens/front/TMenuMain.h"
#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "menu/ClipAnimationHelpers.h"
#include "menu/EMenuId.h"
#include "menu/TButton.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TTimeAnimation.h"
#include "sound/music/MusicInterface.h"
#include "app/core/System.h"

#include <algorithm>

namespace {

using Kit::ClipBase;

constexpr int kEscape = 27;
constexpr int kPrefixLength = 5;
constexpr int kThisGame = 1;

// Works for 0 to 99 only, as each digit is an offset from '0': 7 gives "07".
std::string TwoDigits(const int n) { return std::string(1, '0' + n / 10) + char('0' + n % 10); }

void SwitchToMenuMusic() {
  if (const auto music = Kit::System::GetMusicInterface()) music->SelectPlaylist("Menu");
}

void ShowClip(const std::shared_ptr<ClipBase>& parent, const std::string& name, bool visible) {
  if (!parent) return;
  if (const std::shared_ptr<ClipBase> clip = parent->FindChild(name)) clip->SetVisible(visible);
}

std::string ArrowName(const int arrow, const bool enabled) {
  return "arrow_" + std::to_string(arrow) + (enabled ? "_enabled" : "_disabled");
}

}  // namespace

int TMenuSelectLevel::NumberInName(const std::string& name) {
  // Both digits must lie inside the name before they are read, so seven characters is the least
  // that passes. "PlayButton" is long enough but has 'u' at index 5 and gives -1.
  if (name.size() < kPrefixLength + 2) return -1;
  const char tens = name[kPrefixLength];
  const char ones = name[kPrefixLength + 1];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
  return (tens - '0') * 10 + (ones - '0');
}

std::string TMenuSelectLevel::LevelButtonName(const int level) {
  return "Level" + TwoDigits(level) + "Button";
}

std::string TMenuSelectLevel::StageButtonName(const int stage) {
  return "Stage" + TwoDigits(stage) + "Button";
}

std::string TMenuSelectLevel::ExpertButtonName(const int stage) {
  return "Stage" + TwoDigits(stage) + "ExpertButton";
}

void TMenuSelectLevel::GetResourceGroups(std::vector<std::string>& groups,
                                         std::vector<std::string>& atlases) {
  TMenuMain::AddFrontEndGroups(groups, atlases);
}

bool TMenuSelectLevel::IsEndless() const {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  return app && app->GetSession().IsEndless();
}

int TMenuSelectLevel::UnlockedLevel() {
  const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this);
  // Without a profile the answer is 0, which still leaves the first level open, because Refresh
  // enables levels up to and including this number.
  return profile ? profile->GetLevel() : 0;
}

int TMenuSelectLevel::UnlockedStage(const int level) {
  const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this);
  return profile ? profile->GetLevelStage(level) : 0;
}

bool TMenuSelectLevel::IsStageExpert(const int level, const int stage) {
  const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this);
  return profile && profile->IsStageExpert(level, stage);
}

// The target is kept in the application, where other screens set it too, so it is written on load,
// on being added to the manager and again just before the switch to ID_NEXT.
void TMenuSelectLevel::SetPendingMenu() {
  if (const std::shared_ptr<IMenuHost> app = GetApplication())
    app->SetPendingMenu(app->GetProductIndex() == kThisGame ? EMenuId::ID_HOTEL_GAME
                                                            : EMenuId::ID_NONE);
}

void TMenuSelectLevel::Load() {
  TMenuBase::Load();
  SwitchToMenuMusic();
  SetPendingMenu();
  Refresh();
}

void TMenuSelectLevel::AddedToManager(Kit::WidgetManager* manager) {
  TMenuBase::AddedToManager(manager);
  SetPendingMenu();
}

void TMenuSelectLevel::SetDisabled(const bool disabled) {
  Widget::SetDisabled(disabled);
  // Load does its own Refresh, so nothing is done before it. Becoming enabled again later rebuilds
  // the map, which picks up profile or mode changes made in the meantime.
  if (!IsLoaded() || disabled) return;
  SwitchToMenuMusic();
  Refresh();
}

void TMenuSelectLevel::StartStage() {
  SetPendingMenu();
  if (const std::shared_ptr<IMenuHost> app = GetApplication())
    app->GetSession().SetCutsceneSkipped(false);
  if (const auto menus = ScreenAccess::Menus(*this)) menus->SwitchTo(EMenuId::ID_NEXT, {});
}

void TMenuSelectLevel::OnButtonClick(const ButtonPtr& button) {
  if (button->mName == "PlayButton") {
    const std::shared_ptr<IMenuHost> app = GetApplication();
    // Refresh selects an ordinary stage even in endless mode, so Play replaces it with stage 10
    // before starting.
    if (app && app->GetSession().IsEndless()) app->GetSession().SelectStage(kEndlessStage);
    StartStage();
  } else if (button->mName == "BackButton") {
    if (const auto menus = ScreenAccess::Menus(*this)) menus->SwitchTo(EMenuId::ID_MAIN, {});
  }
}

void TMenuSelectLevel::OnButtonCheck(const ButtonPtr& button) {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  const int number = NumberInName(button->mName);
  if (!app || number < 0) return;
  if (button->mName.rfind("Level", 0) == 0) {
    ResetStageButtons();
    // The old level is read before SelectLevel replaces it, because AnimatePath needs both ends of
    // the move.
    const int previous = app->GetSession().GetLevel();
    app->GetSession().SelectLevel(number);
    // The level buttons act as one radio group.
    for (int j = 0; j < kLevelCount; ++j) {
      // The others must be unchecked before UpdateStageButtons runs, as it takes the level from
      // the level button it finds checked.
      const ButtonPtr other = FindButton(LevelButtonName(j));
      if (other && j != number && other->IsWidgetEnabled()) other->Uncheck();
    }
    if (!button->mChecked) button->Check();
    // In endless mode the stage slots stay hidden, as Refresh left them, and Play sets the stage.
    if (!app->GetSession().IsEndless()) {
      UpdateStageButtons();
      SelectDefaultStage();
    }
    AnimatePath(previous);
  } else if (button->mName.rfind("Stage", 0) == 0) {
    ResetStageButtons();
    app->GetSession().SelectStage(number);
    // "Stage07Button" and "Stage07ExpertButton" both arrive here with number 7. This call unchecks
    // the enabled buttons, so the picked one is checked again after it.
    UpdateStageButtons();
    button->Check();
    StartStage();
  }
}

void TMenuSelectLevel::OnKeyDown(const int key) {
  if (key != kEscape || !ScreenAccess::KeysEnabled(*this)) return;
  if (const auto menus = ScreenAccess::Menus(*this)) menus->SwitchTo(EMenuId::ID_MAIN, {});
}

void TMenuSelectLevel::Refresh() {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  if (!app || !mScene || !mScene->mRoot) return;
  const bool endless = app->GetSession().IsEndless();
  // The strip of nights holds the endless night in endless mode, in place
  // of the hidden stage tokens, so the map says what Play starts.
  ShowClip(mScene->mRoot, "NightsTitle", !endless);
  ShowClip(mScene->mRoot, "EndlessNight", endless);
  for (int i = 0; i < kStageCount; ++i) {
    if (const ButtonPtr expert = FindButton(ExpertButtonName(i))) expert->SetVisible(false);
    if (const ButtonPtr stage = FindButton(StageButtonName(i))) {
      if (endless) stage->SetVisible(false);
      stage->SetEnabled(false);
    }
  }
  const std::shared_ptr<ClipBase> arrows = mScene->mRoot->FindChild("Arrows");
  const std::shared_ptr<ClipBase> enabledArrows = arrows ? arrows->FindChild("Enabled") : nullptr;
  const std::shared_ptr<ClipBase> disabledArrows = arrows ? arrows->FindChild("Disabled") : nullptr;
  if (arrows) {
    for (int k = 0; k + 1 < kLevelCount; ++k) {
      ShowClip(enabledArrows, ArrowName(k, true), false);
      ShowClip(disabledArrows, ArrowName(k, false), false);
    }
  }
  const std::shared_ptr<ClipBase> badges = mScene->mRoot->FindChild("ExpertLevel");
  const int unlocked = UnlockedLevel();
  int highest = 0;
  int chosen = -1;
  // With unlocked at 2, levels 0 to 2 are enabled, arrows 0 and 1 show their enabled clip and
  // arrows 2 and 3 the disabled one, since arrow j - 1 belongs to level j.
  for (int j = 0; j < kLevelCount; ++j) {
    const ButtonPtr level = FindButton(LevelButtonName(j));
    if (!level) continue;
    ShowClip(badges, TwoDigits(j), IsLevelExpert(j) && !endless);
    level->SetEnabled(j <= unlocked);
    if (j <= unlocked) highest = std::max(highest, j);
    // The check mark must be read before the Uncheck below clears it. It counts only while the
    // session keeps its selection; otherwise the highest unlocked level is chosen.
    if (level->mChecked && app->GetSession().KeepsSelection()) chosen = j;
    level->Uncheck();
    if (j >= 1 && arrows) {
      if (j - 1 < unlocked) {
        ShowClip(enabledArrows, ArrowName(j - 1, true), true);
      } else {
        ShowClip(disabledArrows, ArrowName(j - 1, false), true);
      }
    }
  }
  if (chosen < 0) chosen = highest;
  if (const ButtonPtr level = FindButton(LevelButtonName(chosen))) level->Check();
  app->GetSession().SelectLevel(chosen);
  UpdateStageButtons();
  SelectDefaultStage();
  AnimatePath(0);
  // This comes last because UpdateStageButtons and SelectDefaultStage still ask whether the
  // selection is kept.
  app->GetSession().ForgetSelection();
}

bool TMenuSelectLevel::IsLevelExpert(const int level) {
  for (int stage = 0; stage < kStageCount; ++stage) {
    if (!IsStageExpert(level, stage)) return false;
  }
  return true;
}

void TMenuSelectLevel::ResetStageButtons() {
  const bool endless = IsEndless();
  for (int i = 0; i < kStageCount; ++i) {
    if (const ButtonPtr expert = FindButton(ExpertButtonName(i))) expert->SetVisible(false);
    if (const ButtonPtr stage = FindButton(StageButtonName(i))) {
      if (!endless) stage->SetVisible(true);
      stage->SetEnabled(false);
    }
  }
}

void TMenuSelectLevel::UpdateStageButtons() {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  if (!app) return;
  const bool endless = app->GetSession().IsEndless();
  int level = -1;
  for (int j = 0; j < kLevelCount; ++j) {
    const ButtonPtr button = FindButton(LevelButtonName(j));
    if (button && button->mChecked) level = j;
  }
  if (level < 0 || app->GetSession().KeepsSelection()) level = app->GetSession().GetLevel();
  const int unlocked = UnlockedStage(level);
  for (int i = 0; i < kStageCount; ++i) {
    ButtonPtr button = FindButton(StageButtonName(i));
    if (button && !endless) button->SetVisible(true);
    // A stage finished at the expert goal swaps its ordinary button for the expert one. From here
    // on the variable holds the visible button, so the number, the enabling and the unchecking go
    // to that one.
    if (IsStageExpert(level, i) && !endless) {
      if (button) button->SetVisible(false);
      button = FindButton(ExpertButtonName(i));
      if (button) button->SetVisible(true);
    }
    if (!button) continue;
    // Stages are numbered over the whole game, 1 to 50.
    button->SetText(std::to_wstring(i + level * kStageCount + 1));
    // The unlocked stage itself is included: a value of 3 opens stages 0 to 3, which on level 2
    // read 21 to 24.
    button->SetEnabled(i <= unlocked);
    if (button->IsWidgetEnabled()) button->Uncheck();
  }
}

void TMenuSelectLevel::SelectDefaultStage() {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  if (!app) return;
  // The profile's stage is capped at 9, the last slot, so a value of 10 still finds a button. A
  // kept selection takes the session's stage instead.
  int stage = std::min(UnlockedStage(app->GetSession().GetLevel()), kStageCount - 1);
  if (app->GetSession().KeepsSelection()) stage = app->GetSession().GetStage();
  const ButtonPtr button =
      FindButton(IsStageExpert(app->GetSession().GetLevel(), stage) ? ExpertButtonName(stage)
                                                                    : StageButtonName(stage));
  if (button) button->Check();
  app->GetSession().SelectStage(stage);
}

void TMenuSelectLevel::AnimatePath(const int previousLevel) {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  if (!app || !mScene || !mScene->mRoot) return;
  const std::shared_ptr<ClipBase> map = mScene->mRoot->FindChild("PIVOT_Animation.Animation");
  const int selected = app->GetSession().GetLevel();
  if (!map || previousLevel == selected) return;
  const auto segment = [&](const int j) -> std::shared_ptr<Kit::TTimeAnimation> {
    const std::string name = std::to_string(j);
    const std::shared_ptr<ClipBase> clip = map->FindChild("PIVOT_path_" + name + ".path_" + name);
    return clip ? Kit::GetClipTimeAnimation(mScene->GetClip(clip->GetFullPath())) : nullptr;
  };
  // Going forward, segments previousLevel + 1 to selected are played. From 1 to 3 with nothing
  // running, segment 2 jumps to its "play" frame and segment 3 is set to that frame's time, so the
  // two stay in step. Segments outside the range are only checked for a running frame.
  if (previousLevel < selected) {
    int frame = 0;
    bool repeat = false;
    for (int j = 0; j < kLevelCount; ++j) {
      const std::shared_ptr<Kit::TTimeAnimation> path = segment(j);
      if (!path) continue;
      // A segment still running carries its frame on to those after it.
      if (path->IsPlaying() && path->GetFrame() != 0) {
        repeat = true;
        // From level 0, which is also what Refresh passes, a running segment makes the played ones
        // start at frame 1 instead of at its own frame.
        frame = previousLevel == 0 ? 1 : path->GetFrame();
      }
      if (j == previousLevel + 1) {
        if (repeat) {
          path->SetFrame(frame);
          path->PlayTree();
        } else {
          path->GotoNextNamedFrame("play");
          frame = path->GetNamedFrameTime("play", 0);
        }
      } else if (previousLevel + 1 < j && j <= selected) {
        path->SetFrame(frame);
        path->PlayTree();
      }
    }
    return;
  }
  // Going back, the segments beyond the selected level are rewound and stopped: from 4 to 1 that
  // clears segments 2, 3 and 4.
  for (int j = selected + 1; j < kLevelCount; ++j) {
    if (const std::shared_ptr<Kit::TTimeAnimation> path = segment(j)) {
      path->SetFrame(0);
      path->StopTree();
    }
  }
}
