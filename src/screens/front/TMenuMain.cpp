/*
 * Shows the player's name and greeting and decides which menu or dialog comes next. Load reports
 * damaged profiles or else runs SetupButtons, which asks for a profile and a difficulty. When
 * something opened on top closes, SetDisabled(false) takes over: it refreshes the texts, runs
 * SetupButtons if that has not been done, and then either resets the session or carries on a
 * pending new game. mbSelectLevelPending carries that wait from StartNewGame, which sets it when
 * no profile is current, and mbButtonsSetUp keeps the first-start questions from running twice;
 * Init clears both.
 */
#include "screens/front/TMenuMain.h"

#include "screens/ScreenAccess.h"
#include "screens/front/TMenuCreateProfileDialog.h"
#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "menu/ClipUiHelpers.h"
#include "menu/EMenuId.h"
#include "menu/TButton.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfile.h"
#include "profile/TProfileManager.h"
#include "animation/TRenderableString.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "sound/music/MusicInterface.h"
#include "app/core/IMainLoop.h"
#include "app/core/System.h"
#include "platform/system/OpenLink.h"

namespace {

using Kit::ClipBase;

constexpr int kEscape = 27;

// Every clip the player's name is written to; the first four are the left-
// and right-anchored pairs the overflow test chooses between.
const char* const kNameClips[] = {
    "ProfileNameShadow",
    "ProfileName",
    "ProfileNameShadowRight",
    "ProfileNameRight",
    "PIVOT_Animation00.Animation00.PIVOT_Player_info.Player_info.PIVOT_GM_player_info."
    "ProfileNameShadow",
    "PIVOT_Animation00.Animation00.PIVOT_Player_info.Player_info.PIVOT_GM_player_info."
    "ProfileName",
};

// Null both for a missing clip and for one whose content is not text, so one test covers both
// cases for the caller.
std::shared_ptr<Kit::TRenderableString> TextOf(const std::shared_ptr<ClipBase>& clip) {
  return clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
}

void SwitchToMenuMusic() {
  if (const auto music = Kit::System::GetMusicInterface()) music->SelectPlaylist("Menu");
}

}  // namespace

TMenuMain::~TMenuMain() = default;

void TMenuMain::AddFrontEndGroups(std::vector<std::string>& groups,
                                  std::vector<std::string>& atlases) {
  static const char* const kGroups[] = {"Menu",
                                        "MainMenuBackground",
                                        "MainMenuLocalized",
                                        "MenuSelectLevel",
                                        "MenuSelectLevelHQ",
                                        "MenuSelectLevelLocalized",
                                        "MenuSimpleButtons"};
  for (const char* name : kGroups) groups.emplace_back(name);
  // Each group has an atlas entry of the same name; both lists are appended to, so what the caller
  // put in stays.
  for (const char* name : kGroups) atlases.emplace_back(name);
}

void TMenuMain::GetResourceGroups(std::vector<std::string>& groups,
                                  std::vector<std::string>& atlases) {
  AddFrontEndGroups(groups, atlases);
}

void TMenuMain::Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
                     const std::string& xmlPath, Recreate recreate) {
  TMenuBase::Init(self, app, xmlPath, std::move(recreate));
  // A screen initialised again starts with no new game waiting and goes through SetupButtons once
  // more.
  mbSelectLevelPending = false;
  mbButtonsSetUp = false;
}

void TMenuMain::Load() {
  TMenuBase::Load();
  RefreshProfileName();
  RefreshWelcomeText();
  // A damaged profile is reported before anything is asked; the questions
  // follow once the report closes and this menu is enabled again.
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  if (profiles && !profiles->GetDamagedProfiles().empty()) {
    if (const auto menus = ScreenAccess::Menus(*this))
      menus->ShowMenu(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG, {});
    // mbButtonsSetUp is still false here, which is what lets SetDisabled run SetupButtons later.
    return;
  }
  SetupButtons();
}

void TMenuMain::AddedToManager(Kit::WidgetManager* manager) {
  TMenuBase::AddedToManager(manager);
  const std::shared_ptr<IMenuHost> app = GetApplication();
  if (app) app->GetSession().ReturnToMainMenu();
  RefreshProfileName();
  RefreshWelcomeText();
  SwitchToMenuMusic();
}

void TMenuMain::RemovedFromManager(Kit::WidgetManager* manager) {
  TMenuBase::RemovedFromManager(manager);
}

void TMenuMain::SetupButtons() {
  if (mbButtonsSetUp) return;
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  const std::shared_ptr<TMenuManager> menus = ScreenAccess::Menus(*this);
  // With no profile at all the creation dialog opens first; it is looked up after ShowMenu because
  // the mode has to be set on the dialog just opened.
  if (profiles && menus && profiles->GetProfileInfoCount() == 0) {
    menus->ShowMenu(EMenuId::ID_CREATE_PROFILE, {});
    if (const auto dialog = ScreenAccess::GetMenuAs<TMenuCreateProfileDialog>(menus))
      dialog->SetFirstProfileMode();
  }
  // Without a current game profile this asks nothing; SetDisabled calls it again once the menu is
  // enabled.
  AskForDifficulty();
  SwitchToMenuMusic();
  const ButtonPtr full = FindButton("NewsletterButton");
  const ButtonPtr lite = FindButton("NewsletterLiteButton");
  // A layout with just one of the two buttons keeps that button's own visibility.
  if (full && lite) {
    full->SetVisible(true);
    lite->SetVisible(false);
  }
  mbButtonsSetUp = true;
}

void TMenuMain::AskForDifficulty() {
  const std::shared_ptr<TGameProfile> profile = ScreenAccess::CurrentGameProfile(*this);
  if (!profile || profile->GetDifficultySelected()) return;
  if (const auto menus = ScreenAccess::Menus(*this))
    menus->ShowMenu(EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG, {});
}

void TMenuMain::SetDisabled(const bool disabled) {
  Widget::SetDisabled(disabled);
  // A menu not yet loaded takes the disabled state but has no texts to refresh and no questions to
  // ask yet.
  if (!IsLoaded()) return;
  RefreshProfileName();
  RefreshWelcomeText();
  if (disabled) return;
  SetupButtons();
  const std::shared_ptr<IMenuHost> app = GetApplication();
  // The session is sent back to the main menu here only when no new game is pending, since
  // StartNewGame has already set it up for one.
  if (!mbSelectLevelPending) {
    if (app) app->GetSession().ReturnToMainMenu();
    SwitchToMenuMusic();
    AskForDifficulty();
    return;
  }
  // A new game is waiting for a profile: if one is now current, the level choice follows at once.
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  if (profiles && profiles->GetCurrentProfile()) {
    if (const auto menus = ScreenAccess::Menus(*this))
      menus->SwitchTo(EMenuId::ID_SELECT_LEVEL, {});
  } else {
    // The player backed out of the profile screens.
    mbSelectLevelPending = false;
  }
  AskForDifficulty();
}

void TMenuMain::StartNewGame(const bool endless) {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  // Stored before a menu opens, so the choice of mode is in the session during a detour over the
  // profile screens.
  if (app) app->GetSession().ChooseEndless(endless);
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  const std::shared_ptr<TMenuManager> menus = ScreenAccess::Menus(*this);
  if (menus) {
    if (!profiles || !profiles->GetCurrentProfile()) {
      menus->ShowMenu(EMenuId::ID_CHOOSE_PROFILE, {});
      mbSelectLevelPending = true;
    } else {
      menus->SwitchTo(EMenuId::ID_SELECT_LEVEL, {});
    }
  }
  if (app) app->GetSession().BeginNewGame();
}

void TMenuMain::OnButtonClick(const ButtonPtr& button) {
  const std::string& name = button->mName;
  if (name == "NewGameButton" || name == "NewEndlessButton") {
    StartNewGame(name == "NewEndlessButton");
  } else if (name == "MoreGamesButton") {
    // Only web links reach the desktop; what the opener says is not shown.
    if (const std::shared_ptr<IMenuHost> app = GetApplication())
      Kit::OpenLinkInBrowser(app->GetMoreGamesUrl());
  } else if (name == "NewsletterButton" || name == "NewsletterLiteButton") {
    if (const auto loop = Kit::System::GetMainLoop()) loop->OpenNewsletter();
  }
}

void TMenuMain::OnButtonEnter(const ButtonPtr& button) {
  const std::shared_ptr<ClipBase> clip = button->GetClip();
  const std::shared_ptr<ClipBase> parent = clip ? clip->GetParent() : nullptr;
  if (!parent || !mScene) return;
  std::string path = parent->GetFullPath();
  static const std::string kMarker = ".Buttons.";
  const std::size_t marker = path.find(kMarker);
  if (marker == std::string::npos) return;
  // The path is cut after the name that follows ".Buttons.": "_root.Buttons.NewGame.Inner" becomes
  // "_root.Buttons.NewGame", whose parent is the clip holding the groups. A path that ends with
  // that name is left whole.
  const std::size_t cut = path.find('.', marker + kMarker.size());
  if (cut != std::string::npos) path.resize(cut);
  const std::shared_ptr<ClipBase> group = mScene->GetClip(path);
  const std::shared_ptr<ClipBase> groups = group ? group->GetParent() : nullptr;
  // The append depends on RemoveChild succeeding, so a clip is not added to a holder it was not
  // taken from.
  if (!groups) return;
  // Taken out and appended again, the group draws above its siblings.
  if (groups->RemoveChild(parent)) groups->AddChild(parent);
}

void TMenuMain::OnKeyDown(const int key) {
  if (key != kEscape || !ScreenAccess::KeysEnabled(*this)) return;
  if (const auto menus = ScreenAccess::Menus(*this)) menus->ShowMenu(EMenuId::ID_CLOSE, {});
}

std::shared_ptr<TProfile> TMenuMain::CurrentProfile() const {
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

std::wstring TMenuMain::ShownName() const {
  const std::shared_ptr<TProfile> profile = CurrentProfile();
  if (!profile || profile->GetName().empty()) return L" ";
  return profile->GetName();
}

void TMenuMain::RefreshProfileName() {
  // AddedToManager calls this without checking that the menu is loaded, so a missing scene must
  // end it here.
  if (!mScene || !mScene->mRoot) return;
  const std::wstring name = ShownName();
  // Filled before the measuring below, which reads the width of the left clip with the new name in
  // it.
  for (const char* path : kNameClips) {
    if (const std::shared_ptr<ClipBase> clip = mScene->mRoot->FindChild(path))
      Kit::SetTextWithShadows(name, clip);
  }
  const std::shared_ptr<ClipBase> left = mScene->mRoot->FindChild("ProfileName");
  const std::shared_ptr<ClipBase> leftShadow = mScene->mRoot->FindChild("ProfileNameShadow");
  const std::shared_ptr<ClipBase> right = mScene->mRoot->FindChild("ProfileNameRight");
  const std::shared_ptr<ClipBase> rightShadow = mScene->mRoot->FindChild("ProfileNameShadowRight");
  bool overflow = false;
  // Half the text width plus the clip's x is tested: width 300 at x 900 gives 1050 and switches to
  // the right pair, width 200 gives 1000 and stays left. Without a text to measure the left pair
  // stays.
  if (TextOf(left))
    overflow = Kit::GetTextWidth(left) / 2.0f + left->GetPosition().x > kNameOverflowX;
  if (leftShadow) leftShadow->SetVisible(!overflow);
  if (left) left->SetVisible(!overflow);
  for (const std::shared_ptr<ClipBase>& clip : {rightShadow, right}) {
    if (!clip) continue;
    clip->SetVisible(overflow);
    if (const auto text = TextOf(clip)) text->SetHAlign(1);
  }
}

void TMenuMain::RefreshWelcomeText() {
  if (!mScene || !mScene->mRoot) return;
  const std::shared_ptr<ClipBase> clip = mScene->mRoot->FindChild("WelcomeText");
  const std::shared_ptr<IMenuHost> app = GetApplication();
  if (!clip || !app) return;
  // Before any player is current the line greets nobody: a blank in place
  // of the name would read "Welcome to the hotel,  !" behind the dialog
  // that asks for one.
  if (!CurrentProfile()) {
    Kit::SetTextWithShadows(L"", clip);
    return;
  }
  std::wstring text = app->GetString("COMMON_WELCOME");
  // Only the first "%1" is replaced: "Hi %1" with the name Ann gives "Hi Ann"; a text without it
  // is shown unchanged.
  const std::size_t at = text.find(L"%1");
  if (at != std::wstring::npos) text.replace(at, 2, ShownName());
  Kit::SetTextWithShadows(text, clip);
}
