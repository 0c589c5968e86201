/*
 * Carries the application from construction through start-up and loading to shut-down. The
 * constructor registers the object as host for widgets, group loading, texts and the logical
 * screen; Startup then mounts the archives, and Init prepares drawing, input and the first
 * resource groups. Groups are loaded by LoadResourceGroup, on the loader thread or the main one,
 * with atomic counters and flags carrying progress and stop requests between the two. Input,
 * cursor and sound calls are passed on to the objects held by System and have no effect when these
 * are absent.
 */
#include "app/application/KitAppBase.h"

#include "app/system/RunSystem.h"

#include <cstdio>
#include <cstdlib>

#include "Renderer/Image.h"
#include "Renderer/Renderer.h"
#include "app/input/InputManager.h"
#include "app/input/KitAppInputListener.h"
#include "app/input/WidgManInputListener.h"
#include "app/system/WinServices.h"
#include "app/zoom/WinZoomManager.h"
#include "app/core/GroupLoader.h"
#include "app/core/ICursorManager.h"
#include "app/core/OSServices.h"
#include "app/core/PakInterface.h"
#include "app/core/Random.h"
#include "app/core/System.h"
#include "app/core/TRect.h"
#include "app/core/cResInstance.h"
#include "app/core/cResManager.h"
#include "platform/threads/Thread.h"
#include "resources/Font.h"
#include "resources/ResourceManager.h"
#include "sound/music/MusicInterface.h"
#include "platform/files/DiskPath.h"
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"
#include "widgets/WidgetManager.h"
#include "platform/log/Log.h"

namespace Kit {

KitAppBase* gKitAppBase = nullptr;

// Other code finds the application through gKitAppBase and the four host pointers set here, so a
// second object would take the place of the first. The widget manager receives a plain pointer to
// this object, which must stay valid as long as the manager uses it.
KitAppBase::KitAppBase() {
  gKitAppBase = this;
  ListenForProfileChanges();
  const std::string stem = GetExecutableName();
  mExeName.assign(stem.begin(), stem.end());
  mProductName = "Product";
  mTitle = L"KitApp";
  mWidgetManager = std::make_shared<WidgetManager>(this);
  SetWidgetHost(this);
  SetGroupLoadHost(this);
  SetTextTable(this);
  SetLogicalScreen(this);
  mResourceManager = System::GetResourceManager();
}

// The members are released before the host pointers are cleared, so destructors run by these
// resets can still reach the application. Each pointer is cleared only while it names this object,
// which leaves another host's registration alone. After Shutdown both managers are already null
// and their resets do nothing.
KitAppBase::~KitAppBase() {
  mBackBuffer.reset();
  mResourceManager.reset();
  mStrings.clear();
  mDeleteQueue.clear();
  mWidgetManager.reset();
  if (GetWidgetHost() == this) SetWidgetHost(nullptr);
  if (GetGroupLoadHost() == this) SetGroupLoadHost(nullptr);
  if (GetTextTable() == this) SetTextTable(nullptr);
  if (GetLogicalScreen() == this) SetLogicalScreen(nullptr);
}

// The archives are mounted before the text tables are loaded, so the tables can come from them.
// The title is asked for after the tables, which lets an override look it up there; if the
// override leaves its argument alone, the title set by the constructor stays.
void KitAppBase::Startup() {
  MountPaks();
  LoadTextTables();
  GetWindowTitle(mTitle);
  const std::string textures = GetAtlasTexturesFolder();
  const std::string atlases = GetAtlasFolder();
  if (mResourceManager) {
    mResourceManager->SetResourceFolder(textures);
    mResourceManager->SetAtlasFolder(atlases);
  }
}

// Tries the main archive beside the game, then the one in ../Resources. If neither mounts, loose
// data folders are added as search paths instead and no language archive is tried. With project
// folder P, data folder data and language de, the first path is ../P/data/Game_de/.
void KitAppBase::MountPaks() {
  PakInterface& paks = GetPakInterface();
  const std::string base = "Game";
  const bool mounted = paks.AddPakFile(base + ".pak", "");
  // What kept the archive beside the game from being read, for the message
  // should the game's data then not be found at all.
  if (!mounted) mMainPakError = paks.GetLastError();
  if (!mounted && !paks.AddPakFile("../Resources/" + base + ".pak", "")) {
    const auto services = System::GetServices();
    const std::string language = services ? services->GetSystemLanguage() : "en";
    const std::string p = GetProjectFolderName();
    const std::string d = GetDataFolderName();
    paks.AddSearchPath("../" + p + "/" + d + "/Game_" + language + "/");
    paks.AddSearchPath("../" + p + "/" + d + "/Game/");
    paks.AddSearchPath("../../../../" + p + "/" + d + "/Game_" + language + "/");
    paks.AddSearchPath("../../../../" + p + "/" + d + "/Game/");
    return;
  }
  // An archive mounted from ../Resources is as good as one beside the game, so the earlier error
  // is dropped; otherwise LoadResourceManifest would blame it for an unrelated manifest failure.
  mMainPakError.clear();
  const auto services = System::GetServices();
  const std::string language = services ? services->GetSystemLanguage() : "en";
  if (paks.AddPakFile(base + "_" + language + ".pak", "") ||
      paks.AddPakFile("../Resources/" + base + "_" + language + ".pak", "")) {
    if (services) services->SetStoredString(language);
    return;
  }
  // No archive exists for the system language, so the English one is used and en is stored in
  // place of the system's code: a system set to de without Game_de.pak stores en.
  if (!paks.AddPakFile(base + "_en.pak", ""))
    paks.AddPakFile("../Resources/" + base + "_en.pak", "");
  if (services) services->SetStoredString("en");
}

// InitRuntime has to precede the group loads, because LoadResourceGroup compares thread ids with
// the one recorded there. The manifests come before the start-up groups, which are looked up by
// name in the resource manager.
void KitAppBase::Init() {
  SetupBackBuffer();
  InitRuntime();
  LoadResourceManifests();
  LoadStartupGroups();
  ShowFirstScreen();
}

// A renderer that cannot make the target still draws every frame: straight
// to the screen, scaled, as a renderer without render targets does.
void KitAppBase::SetupBackBuffer() {
  const auto renderer = System::GetRenderer();
  if (!renderer) return;
  if (!renderer->SupportsRenderTargets()) mUseBackBuffer = false;
  if (mUseBackBuffer) {
    mBackBuffer = renderer->CreateImage();
    if (mBackBuffer && mBackBuffer->Create(mWidth, mHeight, 0)) return;
    Log(LogLevel::Warning, "create back render target failed; drawing straight to the screen");
    mBackBuffer.reset();
    // The flag is cleared along with the image because ApplyWidgetView and the letterbox drawing
    // test the flag alone.
    mUseBackBuffer = false;
  }
  renderer->SetForceLinearFilter(true);
}

void KitAppBase::InitRuntime() {
  // Recorded even if a quit is already requested, since Quit tells the main thread from others by
  // this id; until then it is 0.
  mMainThreadId = GetCurrentThreadIdValue();
  if (mQuitRequested) return;
  ReadSettings();
  // Comes after ReadSettings, so a command-line word handled here can override a stored setting.
  // The flag keeps a line that was parsed earlier from being handled twice.
  if (!mCommandLineParsed) ParseProcessCommandLine();
  const auto services = System::GetServices();
  mInitTime = services ? services->GetMilliseconds() : 0;
  SeedRandom(mInitTime);
  const TRect<int> area{0, 0, mWidth, mHeight};
  mWidgetManager->Resize(area, area);
  SetSfxVolume(mSfxVolume);
  SetMusicVolume(mMusicVolume);
  SetMasterVolume(mMasterVolume);
  if (const auto input = System::GetInputManager()) {
    input->AddListener(std::make_shared<WidgManInputListener>(mWidgetManager));
    input->AddListener(std::make_shared<KitAppInputListener>(this));
  }
  mWidgetManager->Resize(area, area);
}

// Initial groups are loaded on this thread before the method returns, whereas start-up groups are
// only queued for the loader. Unknown names among the initial groups are skipped.
void KitAppBase::LoadStartupGroups() {
  std::vector<std::string> groups;
  std::vector<std::string> atlases;
  GetInitialResourceGroups(groups, atlases);
  for (const std::string& atlas : atlases) LoadMetaAtlas(atlas);
  for (const std::string& name : groups) {
    const std::shared_ptr<IResourceGroup> group = GetResGroup(name);
    if (!group) continue;
    LoadResGroupNow(group);
    mInitialGroups.push_back(group);
  }
  // The getters fill the lists by reference; without clearing, an override that appends would have
  // the initial groups queued a second time.
  groups.clear();
  atlases.clear();
  GetStartupResourceGroups(groups, atlases);
  for (const std::string& name : groups) {
    const std::shared_ptr<IResourceGroup> group = GetResGroup(name);
    mStartupGroups.push_back(group);
    if (!group) {
      Log(LogLevel::Error,
          "start-up resource group \"" + name + "\" is unknown; later groups are not queued");
      return;
    }
    QueueResGroup(group);
  }
  for (const std::string& atlas : atlases) LoadMetaAtlas(atlas);
}

// Returns normally when the manifest loads or there is no resource manager. On failure it throws,
// so a caller cannot count on the code after the call being run.
void KitAppBase::LoadResourceManifest(const std::string& path) {
  if (!mResourceManager) return;
  if (mResourceManager->LoadResourceManifest(path)) return;
  // Without its resources the game cannot run; the player is told which
  // file and line stopped it, and the exit code says it failed.
  std::string message = mResourceManager->GetErrorText();
  if (message.empty()) message = "The resource manifest \"" + path + "\" could not be loaded.";
  // Without the archive the manifest is missing too; the player is told
  // what is really wrong.
  if (!mMainPakError.empty())
    message = "The game's data is missing or damaged: " + mMainPakError + " (" + message + ")";
  Log(LogLevel::Error, message);
  ShowMessage(message);
  // At once, as nothing of this run may be saved: the shut-down, which
  // would write the settings, does not run.
  throw AbandonedRun{1};
}

// Works resource by resource so that a quit request is noticed between two of them. Once
// mLoadingAborted is set, by a resource error or a stop request, later groups are refused on
// entry.
bool KitAppBase::LoadResourceGroup(const std::string& name) {
  if (mLoadingAborted) return false;
  // The local shared pointer keeps the resource manager alive for the whole load, even if the
  // member is reset meanwhile.
  const std::shared_ptr<ResourceManager> resources = mResourceManager;
  if (!resources) return false;
  mLoadingGroup = true;
  // Every resource tries names that may not exist: the folders are listed
  // once for the whole group.
  const DiskListingScope listings;
  resources->StartLoadGroup(name);
  const bool onMainThread = GetCurrentThreadIdValue() == mMainThreadId;
  while (resources->LoadNextResource()) {
    ++mLoadDone;
    if (mQuitRequested) return false;
    // Off the main thread the widget tree is not touched: every frame marks
    // it all dirty anyway.
    if (onMainThread) MarkLoadingScreenDirty();
  }
  mLoadingGroup = false;
  if (resources->HadError()) {
    mLoadingAborted = true;
    return false;
  }
  return true;
}

IFont* KitAppBase::GetDefaultFont() {
  return mResourceManager ? mResourceManager->GetDefaultFont() : nullptr;
}

void KitAppBase::SetCursor(int cursorId) {
  if (const auto cursors = System::GetCursorManager()) cursors->SetCursor(cursorId);
}

int KitAppBase::GetCursor() const {
  const auto cursors = System::GetCursorManager();
  return cursors ? cursors->GetCursor() : 0;
}

bool KitAppBase::UsesImageCursors() const {
  const auto cursors = System::GetCursorManager();
  return cursors && cursors->GetCustomCursors();
}

void KitAppBase::LoadMetaAtlas(const std::string& name) {
  if (mResourceManager) mResourceManager->LoadMetaAtlas(name);
}

std::shared_ptr<IResourceGroup> KitAppBase::GetResGroup(const std::string& name) {
  if (!mResourceManager) return nullptr;
  return mResourceManager->GetResGroup(name);
}

// Only a cResInstance can be queued: for null or any other kind of group the cast gives null and
// the call does nothing.
void KitAppBase::QueueResGroup(const std::shared_ptr<IResourceGroup>& group) {
  if (const auto instance = std::dynamic_pointer_cast<cResInstance>(group)) instance->QueueGroup();
}

void KitAppBase::StartResourceLoader() { StartGroupLoader(); }

void KitAppBase::LoadResGroupNow(const std::shared_ptr<IResourceGroup>& group) {
  if (const auto instance = std::dynamic_pointer_cast<cResInstance>(group)) instance->LoadNow();
}

// Total and count are set before the base class starts the load. Resetting them afterwards could
// lose resources the loader thread had already finished.
bool KitAppBase::StartBackgroundLoad(int count) {
  mLoadTotal = count;
  mLoadDone = 0;
  return ScreenManager::StartBackgroundLoad(count);
}

// The total is read once, so the test for zero and the division see the same value even if it
// changes meanwhile. 50 of 200 resources gives 0.25, and 210 of 200 is held at 1.
float KitAppBase::GetLoadingProgress() {
  const std::int32_t total = mLoadTotal;
  if (total == 0) return 0.0f;
  const float progress = static_cast<float>(mLoadDone) / static_cast<float>(total);
  return progress > 1.0f ? 1.0f : progress;
}

void KitAppBase::ShowMessage(const std::string& text) {
  if (const auto services = System::GetServices()) services->DisplayMessage(text);
}

// The caller gets no share in the renderer and must not use the pointer beyond the renderer's
// life.
Renderer* KitAppBase::GetRendererRaw() { return System::GetRenderer().get(); }

std::shared_ptr<cResInstance> KitAppBase::GetResInstance(const std::string& name) {
  if (!mResourceManager) return nullptr;
  return mResourceManager->GetGroupRegistry().GetInstance(name);
}

void KitAppBase::PlaySoundByName(const std::string& id, int pan, float volume, bool loop) {
  if (!mResourceManager) return;
  PlaySoundPanVolume(static_cast<unsigned int>(mResourceManager->GetSoundId(id)), pan, volume,
                     loop);
}

void KitAppBase::PlaySample(const std::string& id) {
  if (!mResourceManager) return;
  PlaySound(static_cast<unsigned int>(mResourceManager->GetSoundId(id)), false);
}

// Pan and volume are set before Play, so the sound does not start with other values. The result is
// null without a sound manager or when no instance is available, so callers must test it.
std::shared_ptr<SoundInstance> KitAppBase::PlaySoundPanVolume(unsigned int soundId, int pan,
                                                              float volume, bool loop) {
  const auto sounds = System::GetSoundManager();
  if (!sounds) return nullptr;
  std::shared_ptr<SoundInstance> sound = sounds->GetSoundInstance(soundId);
  if (sound) {
    sound->SetPan(pan);
    sound->SetVolume(volume);
    sound->Play(loop, true);
  }
  return sound;
}

std::shared_ptr<SoundInstance> KitAppBase::PlaySoundPan(unsigned int soundId, int pan, bool loop) {
  const auto sounds = System::GetSoundManager();
  if (!sounds) return nullptr;
  std::shared_ptr<SoundInstance> sound = sounds->GetSoundInstance(soundId);
  if (sound) {
    sound->SetPan(pan);
    sound->Play(loop, true);
  }
  return sound;
}

std::shared_ptr<SoundInstance> KitAppBase::PlaySound(unsigned int soundId, bool loop) {
  const auto sounds = System::GetSoundManager();
  if (!sounds) return nullptr;
  std::shared_ptr<SoundInstance> sound = sounds->GetSoundInstance(soundId);
  if (sound) sound->Play(loop, true);
  return sound;
}

bool KitAppBase::IsShiftDown() const {
  const auto input = System::GetInputManager();
  return input && input->IsShiftDown();
}

bool KitAppBase::IsControlDown() const {
  const auto input = System::GetInputManager();
  return input && input->IsControlDown();
}

void KitAppBase::TextFieldFocused(Widget& field) {
  if (const auto input = System::GetInputManager()) input->TextFieldFocused(&field);
}

void KitAppBase::TextFieldReleased() {
  if (const auto input = System::GetInputManager()) input->TextFieldReleased();
}

bool KitAppBase::SkipsFirstLoadGroups() const {
  const auto services = System::GetServices();
  return services && services->GetPlatformFlag();
}

void KitAppBase::Shutdown() {
  // A load still running would go on using the resource manager and this
  // object after they are gone: it is stopped after its current resource
  // and its thread is waited for.
  mLoadingAborted = true;
  // The two flags act at different points: mLoadingAborted turns away groups not yet begun, while
  // mQuitRequested ends the group in progress.
  mQuitRequested = true;
  WaitForGroupLoader();
  ScreenManager::Shutdown();
  if (mBackBuffer) mBackBuffer->Reset();
  OnShutdownHook();
  if (const auto music = System::GetMusicInterface()) music->StopAllMusic();
  // The settings are written and the delete queue emptied while both managers still exist, because
  // destructors of queued objects may need them.
  WriteSettings();
  ProcessDeleteQueue();
  mResourceManager.reset();
  mWidgetManager.reset();
}

// Called from another thread, this only stops further group loads and the application keeps
// running; on the main thread it requests the end of the run. Before InitRuntime has recorded an
// id, every caller is treated as the main thread.
void KitAppBase::Quit() {
  const std::uint32_t mainThread = mMainThreadId;
  if (mainThread != 0 && mainThread != GetCurrentThreadIdValue()) {
    mLoadingAborted = true;
    return;
  }
  mQuitRequested = true;
}

// Keys or buttons released while another window has the focus may go unreported, so the input
// state is reset here.
void KitAppBase::OnDeactivated() {
  if (const auto input = System::GetInputManager()) input->Reset();
}

std::shared_ptr<IZoomManager> KitAppBase::CreateZoomManager() {
  return std::make_shared<WinZoomManager>();
}

// The loop starts at 0, so HandleSwitch also receives the first entry of argv. A null entry is
// passed as an empty word, since a string cannot be built from a null pointer.
bool KitAppBase::ParseCommandLine(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) HandleSwitch(argv[i] ? argv[i] : "");
  return true;
}

}  // namespace Kit
