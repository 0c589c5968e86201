/*
 * Runs the game's application from start to shutdown, with the product index read from
 * "./game.ini" deciding folders, icon, profile type and how a close request is handled.
 * CreateApplication calls Setup, which must find the product before Init builds the managers.
 * Resource loading is bracketed by CreateLoadingScreen and OnResourcesLoaded, which share
 * mbLoading and mbStartupLoad; AskToClose reads the first to hold back a close. The screens reach
 * the current profile, cutscene files and link texts through the remaining methods, which return
 * an empty or false result when there is nothing to give.
 */
#include "app/application/TApplication.h"

#include <cstdio>

#include "animation/TImageExRenderable.h"
#include "hotel/core/IGame.h"
#include "app/core/ICursorManager.h"
#include "app/core/OSServices.h"
#include "app/core/PakFile.h"
#include "app/core/System.h"
#include "clip/TCommandManager.h"
#include "menu/TMenuBase.h"
#include "menu/TMenuManager.h"
#include "platform/system/MessageBox.h"
#include "platform/system/OpenLink.h"
#include "profile/PlayerProfileSave.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "profile/TTrophyManager.h"
#include "resources/ResourceManager.h"
#include "sound/music/MusicInterface.h"
#include "widgets/Widget.h"
#include "platform/log/Log.h"

namespace {

// Opens the file through PakFile, so the answer covers what that layer can read; the temporary is
// gone when the function returns.
bool CanOpen(const std::string& path) { return static_cast<bool>(Kit::PakFile(path.c_str(), "r")); }

// The format must take exactly two ints. Level 2, stage 5 with "Cutscene_%02d_%02d.xml" gives
// "Cutscene_02_05.xml"; a result longer than 127 characters would be cut off.
std::string FormatStagePath(const char* format, int level, int stage) {
  char path[128];
  std::snprintf(path, sizeof path, format, level, stage);
  return path;
}

const char* const kStartupGroups[] = {"Init",
                                      "TitleScreen",
                                      "CommonGame",
                                      "CommonGameLocalized",
                                      "CommonGameBackgrounds",
                                      "CharacterAnimationHighQuality",
                                      "CharacterAnimation",
                                      "CharacterAnimationFullVerion"};

}  // namespace

// Leaves the caller's line untouched on failure. A file holding "Name \r\nrest" is cut to "Name "
// and then to "Name"; an empty file succeeds with an empty line, which ReadProductIndex then
// rejects as an unknown name.
bool ReadFirstLine(const std::string& path, std::string& line) {
  std::string text;
  if (!Kit::p_fexists(path.c_str()) || !Kit::ReadWholeFile(path, text)) return false;
  const std::size_t lineEnd = text.find_first_of("\r\n");
  if (lineEnd != std::string::npos) text.resize(lineEnd);
  // Leading blanks stay, and so make the name unknown.
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  text.resize(last == std::string::npos ? 0 : last + 1);
  line = text;
  return true;
}

TApplication::TApplication() { Kit::SetForceImageFiltering(false); }

// The order is the reverse of the members' declaration order, as it would be without these lines.
// The game and the application itself are held weakly, so those resets only drop the references.
TApplication::~TApplication() {
  mCommandManager.reset();
  mCurrentGame.reset();
  mTrophyManager.reset();
  mProfileManager.reset();
  mMenuManager.reset();
  mSelf.reset();
}

// The match is exact, including case. It must agree with ProductNameFromIndex, which maps the same
// two indices back.
int TApplication::ProductIndexFromName(const std::string& name) {
  if (name == "Sanvell Rushby") return 0;
  if (name == "Gloamhall") return 1;
  return -1;
}

std::string TApplication::ProductNameFromIndex(int index) {
  if (index == 0) return "Sanvell Rushby";
  if (index == 1) return "Gloamhall";
  return {};
}

int TApplication::ReadProductIndex() {
  std::string name;
  const bool read = ReadFirstLine("./game.ini", name);
  const int index = read ? ProductIndexFromName(name) : -1;
  if (index == -1) {
    Kit::ShowMessageBox("Game data files were corrupted. Please reinstall the game.",
                        "Game Launcher", true);
    // Quit is asked for before any manager of this class exists. The -1 still goes back to Setup,
    // which fails on it, so CreateApplication returns nothing.
    Quit();
  }
  return index;
}

bool TApplication::Setup(const std::shared_ptr<TApplication>& self) {
  // Set first because InitManagers hands this weak reference to each manager it creates through a
  // Create call.
  mSelf = self;
  mProductIndex = ReadProductIndex();
  if (mProductIndex == -1) return false;
  mProductName = ProductNameFromIndex(mProductIndex);
  mCompanyName = "Corvane";
  mWidth = 1024;
  mHeight = 768;
  mSession.Clear();
  mbStartupLoad = false;
  mbLoading = false;
  const auto services = Kit::System::GetServices();
  mStartTime = services ? services->GetMilliseconds() : 0;
  return true;
}

void TApplication::Init() {
  InitManagers();
  KitAppBase::Init();
}

// Needs Setup to have run, for both mSelf and the product index. For product 0 the factory and
// both hooks stay empty and are passed on that way.
void TApplication::InitManagers() {
  TProfileManager::ProfileFactory profileFactory;
  TTrophyManager::IndexHook trophyIndexOf;
  TTrophyManager::TrackerHook createTracker;
  if (mProductIndex != 0) {
    profileFactory = &TGameProfile::Create;
    // This game tracks no trophy: every one is dropped once its ID is read.
    trophyIndexOf = [](const std::string&) { return -1; };
    createTracker = [](const std::weak_ptr<IProfileOwner>&, const std::shared_ptr<TTrophyInfo>&) {
      return std::shared_ptr<ITrophyTracker>();
    };
  }
  mCommandManager = std::make_shared<Kit::TCommandManager>();
  mMenuManager = TMenuManager::Create(mSelf, EMenuId::ID_NONE);
  if (mProductIndex == 0) mMenuManager->mbKeysEnabled = false;
  mTrophyManager = TTrophyManager::Create(mSelf, trophyIndexOf, createTracker);

  // A profile save takes the volumes and the cursor choice as they are now.
  const std::weak_ptr<TApplication> weakSelf = mSelf;
  Kit::SetLivePlayerSettingsSource([weakSelf]() -> std::optional<Kit::LivePlayerSettings> {
    const std::shared_ptr<TApplication> app = weakSelf.lock();
    if (!app) return std::nullopt;
    Kit::LivePlayerSettings live;
    live.musicVolume = app->GetMusicVolume();
    live.soundVolume = app->GetSfxVolume();
    const auto cursors = Kit::System::GetCursorManager();
    live.customCursor = cursors ? cursors->GetCustomCursors() : true;
    return live;
  });

  // Created after the live settings source is set, so a save made while the profiles load can
  // already ask for the current volumes.
  mProfileManager = TProfileManager::Create(mSelf, profileFactory);
  mProfileManager->LoadProfiles();
}

// Menus and commands go before the base shuts down, while the profile and trophy managers outlast
// it. The live settings source is removed only after the profile manager's own Shutdown, so a save
// made in that call can still use it.
void TApplication::Shutdown() {
  mMenuManager.reset();
  mCommandManager.reset();
  KitAppBase::Shutdown();
  if (mProfileManager) mProfileManager->Shutdown();
  Kit::SetLivePlayerSettingsSource({});
  mProfileManager.reset();
  mTrophyManager.reset();
}

void TApplication::Quit() {
  if (const auto music = Kit::System::GetMusicInterface()) music->StopPlaylist(true);
  KitAppBase::Quit();
}

std::string TApplication::GetProductFolderName() {
  return mProductIndex == 1 ? "GM" : "Sanvell Rushby";
}

int TApplication::GetIconResourceId() {
  if (mProductIndex == 0) return 102;
  if (mProductIndex == 1) return 103;
  return 101;
}

std::string TApplication::GetDataFolderName() { return mProductIndex == 1 ? "dataGM" : "data"; }

// GetString gives back the id itself when the table lacks it, so without that text the title reads
// "COMMON_TITLE".
void TApplication::GetWindowTitle(std::wstring& title) { title = GetString("COMMON_TITLE"); }

void TApplication::Update(float dt) {
  KitAppBase::Update(dt);
  if (mCommandManager) mCommandManager->Update(dt);
  if (mMenuManager) mMenuManager->Update(dt);
}

void TApplication::OnDeactivated() {
  KitAppBase::OnDeactivated();
  // The lock in GetCurrentGame keeps the game alive for this call; a game that has already ended
  // gives null and nothing is paused.
  if (const std::shared_ptr<IGame> game = GetCurrentGame()) game->RequestPause();
}

void TApplication::OnCloseRequest() {
  // This test and the one in OnCloseMenuRequest differ only for index -1, and CreateApplication
  // returns no application with that index.
  if (mProductIndex == 1)
    AskToClose();
  else
    Quit();
}

void TApplication::OnCloseMenuRequest() {
  if (mProductIndex != 0)
    AskToClose();
  else
    Quit();
}

// Asks through the exit dialog, except while the loading screen is up. When
// no dialog can be opened there is nobody to ask, and the close goes ahead
// rather than being lost.
void TApplication::AskToClose() {
  if (mbLoading) return;
  if (mMenuManager) {
    mMenuManager->ShowMenu(EMenuId::ID_EXIT_DIALOG, {});
    const auto& menus = mMenuManager->GetMenus();
    if (!menus.empty() && menus.back().id == EMenuId::ID_EXIT_DIALOG) return;
  }
  Quit();
}

std::shared_ptr<Kit::Widget> TApplication::CreateLoadingScreen(bool startup) {
  // Remembered for OnResourcesLoaded, which gets no argument telling it which kind of load has
  // ended. Each call overwrites the value, so a later load does not repeat the start-up work.
  mbStartupLoad = startup;
  if (!mMenuManager) return nullptr;
  mMenuManager->ShowMenu(EMenuId::ID_LOADING, {});
  const std::shared_ptr<TMenuBase> top = mMenuManager->GetTopMenu();
  std::shared_ptr<Kit::Widget> screen = top ? top->GetSharedWidget() : nullptr;
  // Without a loading screen no load runs, and close requests must not be
  // held back waiting for its end.
  mbLoading = screen != nullptr;
  return screen;
}

void TApplication::OnResourcesLoaded() {
  // Only the loading screen closes: without one, the menu that asked for
  // the groups is on top and stays.
  if (mMenuManager && !mMenuManager->GetMenus().empty() &&
      mMenuManager->GetMenus().back().id == EMenuId::ID_LOADING)
    mMenuManager->ShowMenu(EMenuId::ID_BACK, {});
  mbLoading = false;
  // The cursor images and the menu playlist are set up only after the start-up load; later loads
  // stop here.
  if (!mbStartupLoad) return;
  const auto cursors = Kit::System::GetCursorManager();
  if (cursors && Kit::System::GetResourceManager()) {
    cursors->SetCursorImage(0, Kit::System::GetResourceManager()->GetImage("IMAGE_GAME_CURSOR"));
    cursors->SetCursorImage(1, Kit::System::GetResourceManager()->GetImage("IMAGE_HAND_CURSOR"));
  }
  if (const auto music = Kit::System::GetMusicInterface()) {
    music->LoadMusicList("properties\\MusicSetList.xml");
    music->SelectPlaylist("Menu");
  }
}

// Names are added to whatever the lists already hold. Both also stand at the head of
// kStartupGroups, so the start-up request names them again.
void TApplication::GetInitialResourceGroups(std::vector<std::string>& groups,
                                            std::vector<std::string>& atlases) {
  for (const char* name : {"Init", "TitleScreen"}) groups.emplace_back(name);
  for (const char* name : {"Init", "TitleScreen"}) atlases.emplace_back(name);
}

void TApplication::GetStartupResourceGroups(std::vector<std::string>& groups,
                                            std::vector<std::string>& atlases) {
  for (const char* name : kStartupGroups) groups.emplace_back(name);
  for (const char* name : kStartupGroups) atlases.emplace_back(name);
}

// Tables fill one shared map in which a later text replaces an earlier one with the same id, so
// the order of the loads matters. A file beside the game is preferred to the packaged one.
// LoadProperties reports failure only for required tables, so the error is never logged for an
// optional one.
void TApplication::LoadTextTables() {
  const auto load = [this](const std::string& path, bool required) {
    if (!LoadProperties(path, required))
      Kit::Log(Kit::LogLevel::Error, "Text table " + path + " could not be loaded");
  };
  load(Kit::p_fexists("./Text.xml") ? "./Text.xml" : "properties/localized/Text.xml", true);
  load(Kit::p_fexists("./TextPlatformSpecific.xml")
           ? "./TextPlatformSpecific.xml"
           : "properties/localized/TextPlatformSpecific.xml",
       false);
  const auto services = Kit::System::GetServices();
  const std::string language = services ? services->GetStoredString() : std::string();
  // A stored string of "de" looks for "./Url_de.xml"; if that is absent, or the string is empty,
  // "./Url.xml" is tried instead.
  const std::string languageTable = "./Url_" + language + ".xml";
  if (!language.empty() && Kit::p_fexists(languageTable.c_str()))
    load(languageTable, false);
  else if (Kit::p_fexists("./Url.xml"))
    load("./Url.xml", false);
  if (mProductIndex != 0) load("properties/localized/TextCredits.xml", true);
}

void TApplication::LoadResourceManifests() {
  LoadResourceManifest("properties/ResourceManifest.xml");
  LoadResourceManifest("properties/ResourceManifest_fonts.xml");
  LoadResourceManifest("properties/ResourceManifest_platform_images.xml");
}

void TApplication::ShowFirstScreen() {
  if (mMenuManager) mMenuManager->ShowMenu(EMenuId::ID_INTRO, {});
}

// Keeps only the low byte of each character: plain ASCII passes unchanged, but 0x0141 would become
// 0x41, "A". An id missing from the table comes back as its own text, not as an empty string.
std::string TApplication::GetUrlByTextId(const std::string& id) {
  const std::wstring text = GetString(id);
  std::string url;
  url.reserve(text.size());
  for (const wchar_t c : text) url.push_back(static_cast<char>(static_cast<unsigned>(c) & 0xFF));
  return url;
}

std::string TApplication::GetMoreGamesUrl() { return GetUrlByTextId("URL_MORE_GAMES"); }
std::string TApplication::GetExtrasUrl() { return GetUrlByTextId("URL_EXTRAS"); }
std::string TApplication::GetRateMyAppUrl() { return GetUrlByTextId("URL_RATE_MY_APP"); }

float TApplication::GetSecondsSinceStart() {
  const auto services = Kit::System::GetServices();
  const std::uint32_t now = services ? services->GetMilliseconds() : mStartTime;
  // Unsigned subtraction stays right when the millisecond counter wraps once: a start at
  // 4294967000 and a reading of 704 give 1000 ms, or 1.0. Without services the result is 0,
  // because now equals mStartTime.
  return static_cast<float>(static_cast<std::uint32_t>(now - mStartTime)) / 1000.0f;
}

namespace {

// Null without a manager, so callers test just the one result.
std::shared_ptr<TGameProfile> CurrentGameProfile(const std::shared_ptr<TProfileManager>& manager) {
  return manager ? GetGameProfile(manager->GetCurrentProfile()) : nullptr;
}

}  // namespace

void TApplication::OpenRateMyApp() {
  const std::shared_ptr<TGameProfile> profile = CurrentGameProfile(mProfileManager);
  if (!profile) return;
  // The stage is set and saved before the link is tried, so it stays set even if the browser can't
  // be opened. Without a game profile nothing is opened at all.
  profile->SetRateMyAppStage();
  mProfileManager->SaveCurrentProfile();
  // Only web links reach the desktop; anything else in the table is ignored.
  const std::string url = GetRateMyAppUrl();
  if (!Kit::OpenLinkInBrowser(url))
    Kit::Log(Kit::LogLevel::Warning, "The rate-this-game link could not be opened");
}

std::string TApplication::GetLevelName(int level) { return TGameProfile::LevelName(level); }

void TApplication::SetExpertMode(bool expert) {
  if (const auto profile = CurrentGameProfile(mProfileManager)) profile->SetExpertMode(expert);
}

bool TApplication::IsExpertMode() {
  const auto profile = CurrentGameProfile(mProfileManager);
  return profile && profile->GetExpertMode();
}

std::string TApplication::GetCutscenePath() {
  // Unlike GetPostCutscenePath, this also needs a current game profile. A stage without a cutscene
  // file is normal and gives an empty path.
  if (!CurrentGameProfile(mProfileManager) || mSession.IsCutsceneSkipped() || mSession.IsEndless())
    return {};
  const std::string path = FormatStagePath("properties\\cutscene\\Cutscene_%02d_%02d.xml",
                                           mSession.GetLevel(), mSession.GetStage());
  return CanOpen(path) ? path : std::string();
}

std::string TApplication::GetPostCutscenePath() {
  if (mSession.IsCutsceneSkipped() || mSession.IsEndless()) return {};
  const std::string path = FormatStagePath("properties\\cutscene\\PostCutscene_%02d_%02d.xml",
                                           mSession.GetLevel(), mSession.GetStage());
  return CanOpen(path) ? path : std::string();
}

// Compares by identity and does nothing for a screen that is not in the list.
void TApplication::SetScreenVisible(const std::shared_ptr<Kit::Widget>& screen, bool visible) {
  for (const std::shared_ptr<Kit::Widget>& entry : GetScreens()) {
    if (entry == screen) {
      entry->SetVisible(visible);
      return;
    }
  }
}

void TApplication::AddMenuScreen(const std::shared_ptr<Kit::Widget>& screen) {
  if (screen) AddScreen(screen, false);
}

void TApplication::RemoveMenuScreen(const std::shared_ptr<Kit::Widget>& screen) {
  if (screen) RemoveScreen(screen.get());
}

std::shared_ptr<TApplication> CreateApplication() {
  // The shared pointer must exist before Setup, which stores a weak reference to it; a constructor
  // could not get one. On failure the reset destroys the half-prepared object.
  auto app = std::make_shared<TApplication>();
  if (!app->Setup(app)) app.reset();
  return app;
}
