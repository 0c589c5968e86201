#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "app/screens/ScreenManager.h"
#include "app/core/IGroupLoadHost.h"
#include "app/core/ILogicalScreen.h"
#include "app/core/ITextTable.h"
#include "widgets/IWidgetHost.h"

namespace Kit {

class Image;
class Renderer;
class PlayerProfile;
class ResourceManager;
class SoundInstance;
class cResInstance;
class WidgetManager;

// The framework's application object: the logical screen size, the names
// of company and product, the string table, the frame clock and the fixed
// order in which a game starts and ends.
class KitAppBase : public ScreenManager,
                   public IWidgetHost,
                   public IGroupLoadHost,
                   public ITextTable,
                   public ILogicalScreen {
 public:
  KitAppBase();
  ~KitAppBase() override;

  void Init() override;
  void Shutdown() override;
  float StepFrame() override;
  void Redraw() override;
  void Quit() override;
  void RequestClose() override { OnCloseRequest(); }
  void SetWindowClosed() override { mWindowClosed = true; }
  bool IsQuitting() override { return mQuitRequested || mWindowClosed; }
  bool WantsFullscreen() override {
    return !mWindowedAllowed || (mAllowWindowToggle && mFullscreenToggle);
  }
  bool IsActive() override { return mActive; }
  void SetActive(bool active) override;
  void SetMinimized(bool minimized) override;
  bool IsUpdating() override { return mUpdating; }
  void Update(float dt) override;
  bool StartBackgroundLoad(int count) override;
  void OnLoaderFinished() override { ScreenManager::OnLoaderFinished(); }
  std::shared_ptr<WidgetManager> GetWidgetManager() override { return mWidgetManager; }
  std::wstring GetTitle() override { return mTitle; }
  // The text of an id, or the id itself when the table has no such text.
  std::wstring GetString(const std::string& id) override;
  int GetWidth() override { return mWidth; }
  int GetHeight() override { return mHeight; }
  void OnWindowModeChanged(bool) override { OnWindowModeHook(); }
  void SetAllowWindowToggle(bool allow) override { mAllowWindowToggle = allow; }
  void SetWindowedAllowed(bool allowed) override { mWindowedAllowed = allowed; }
  void SetFullscreenToggle(bool fullscreen) override { mFullscreenToggle = fullscreen; }
  void SetAppFlag(bool flag) override { mAppFlag = flag; }
  bool GetAppFlag() override { return mAppFlag; }
  bool IsLoadingGroup() override { return mLoadingGroup; }
  std::string GetCompanyName() override { return mCompanyName; }
  std::string GetProductFolderName() override { return mProductName; }
  bool UsesBackBuffer() override { return mUseBackBuffer; }
  std::shared_ptr<IZoomManager> CreateZoomManager() override;

  virtual void OnWindowModeHook() {}
  virtual void OnCloseRequest() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated();
  // Before the window exists: archives, text tables, the window title and
  // the atlas folders.
  virtual void Startup();
  virtual void MountPaks();
  virtual std::string GetProjectFolderName() = 0;
  virtual std::string GetDataFolderName() { return "data"; }
  virtual void GetWindowTitle(std::wstring& title) = 0;

  // Application base: start-up, loading and frames.
  virtual void ShowMessage(const std::string& text);
  // Keeps the object alive until the frame being built has been drawn.
  virtual void AddToDeleteQueue(std::shared_ptr<void> object);
  virtual void OnShutdownHook() {}
  // A new hold on the named group of the resource manager's registry.
  virtual std::shared_ptr<cResInstance> GetResInstance(const std::string& name);
  // A sound resource id (or a file path) played once, its instance dropped.
  virtual void PlaySoundByName(const std::string& id, int pan, float volume, bool loop);
  virtual void PlaySample(const std::string& id);
  virtual std::shared_ptr<SoundInstance> PlaySoundPanVolume(unsigned int soundId, int pan,
                                                            float volume, bool loop);
  virtual std::shared_ptr<SoundInstance> PlaySoundPan(unsigned int soundId, int pan, bool loop);
  virtual std::shared_ptr<SoundInstance> PlaySound(unsigned int soundId, bool loop);
  // Loaded share of the running background load, 0 to 1.
  virtual float GetLoadingProgress();
  virtual std::string GetProductName() { return {}; }
  virtual void DrawFrame();
  // The game's part of the start-up.
  virtual void LoadTextTables() = 0;
  virtual void LoadResourceManifests() = 0;
  virtual void ShowFirstScreen() = 0;
  virtual std::string GetAtlasTexturesFolder() = 0;
  virtual std::string GetAtlasFolder() = 0;

  // The loader thread's work for one queued group; also run at once on the
  // main thread. True when the whole group loaded.
  bool LoadResourceGroup(const std::string& name) override;
  // One manifest; a manifest that fails ends the program after telling why.
  void LoadResourceManifest(const std::string& path);
  Renderer* GetRendererRaw();
  void ProcessDeleteQueue();
  int GetFPS() const { return mFPS; }
  float GetLastFrameTime() const { return mLastFrameTime; }
  // The zoom view and the renderer's scale and translation for drawing a
  // widget with its own view (null: the top screen's view).
  void ApplyWidgetView(Widget* widget);

  // What the widgets need of the application.
  bool IsShiftDown() const override;
  bool IsControlDown() const override;
  void ApplyWidgetView(Widget& widget) override { ApplyWidgetView(&widget); }
  bool SkipsFirstLoadGroups() const override;
  IFont* GetDefaultFont() override;
  void SetCursor(int cursorId) override;
  int GetCursor() const override;
  bool UsesImageCursors() const override;
  void LoadMetaAtlas(const std::string& name) override;
  std::shared_ptr<IResourceGroup> GetResGroup(const std::string& name) override;
  void QueueResGroup(const std::shared_ptr<IResourceGroup>& group) override;
  void StartResourceLoader() override;
  void TextFieldFocused(Widget& field) override;
  void TextFieldReleased() override;
  // Loads a group on the calling thread at once, as the first screens need.
  virtual void LoadResGroupNow(const std::shared_ptr<IResourceGroup>& group);
  // Hands each argument string to HandleSwitch; answers whether to run.
  virtual bool ParseCommandLine(int argc, char** argv);
  // One command-line word; no word has an effect in the base.
  virtual void HandleSwitch(const std::string&) {}

  // The process command line: taken apart into key and value words once.
  virtual void ParseProcessCommandLine();
  virtual void ParseArgumentText(const std::string& text);
  // One key and value word; no key has an effect in the base.
  virtual void HandleCommandLineParam(const std::string&, const std::string&) {}
  // Argument text naming a cutscene or a hidden-object scene is kept whole.
  virtual bool ClaimCutsceneArgument(const std::string& text);
  virtual bool ClaimHOArgument(const std::string& text);

  // Settings in the global configuration profile.
  virtual void ReadSettings();
  virtual void WriteSettings();
  virtual void ApplyProfileSettings(const std::shared_ptr<PlayerProfile>& profile);
  // Routes every change of the current player profile to
  // ApplyProfileSettings of the one application.
  static void ListenForProfileChanges();

  // Volumes from 0 to 1, and mute requests counted so that an automatic
  // mute (focus loss) and the player's own mute can overlap.
  virtual float GetMasterVolume() { return mMasterVolume; }
  virtual float GetMusicVolume() { return mMusicVolume; }
  virtual float GetSfxVolume() { return mSfxVolume; }
  virtual void SetMasterVolume(float volume);
  virtual void SetMusicVolume(float volume);
  virtual void SetSfxVolume(float volume);
  virtual void Mute(bool automatic);
  virtual void Unmute(bool automatic);
  virtual bool IsMuted() { return mMuteCount > 0; }

  // The string table. FindString answers false for an empty id (leaving
  // out as it was) and for a missing one (out becomes the id itself).
  void SetStringW(const std::string& id, const std::wstring& text);
  bool FindString(const std::string& id, std::wstring& out) const override;
  bool GetStringW(const std::string& id, std::wstring& out) const { return FindString(id, out); }
  std::wstring GetStringOrDefault(const std::string& id,
                                  const std::string& defaultText) const override;
  // One text table into the string table; false only when a required
  // table could not be parsed.
  bool LoadProperties(const std::string& path, bool required);

  // The application's own keys: Alt+Enter and Ctrl+Shift+S.
  void ToggleFullscreen() { mFullscreenToggle = !mFullscreenToggle; }
  // The back render target as "Screenshot.bmp" in the user data folder.
  void SaveScreenshot();

  std::shared_ptr<Image> GetBackBuffer() const { return mBackBuffer; }
  bool IsLoadingAborted() const { return mLoadingAborted; }
  bool IsWindowedAllowed() const { return mWindowedAllowed; }
  const std::wstring& GetExeName() const { return mExeName; }

 protected:
  // Run by SetActive and SetMinimized: updates follow the window's state.
  void ApplyActiveState();
  void LoadStartupGroups();
  // The back render target, or the renderer's forced linear filtering
  // when frames go straight to the screen.
  void SetupBackBuffer();
  void InitRuntime();
  // The straight-to-screen scale and whole-pixel translation of the
  // current zoom rectangles.
  void ApplyDirectTransform();

  std::shared_ptr<Image> mBackBuffer;
  bool mUseBackBuffer = true;
  std::atomic<bool> mLoadingGroup{false};
  bool mActive = true;
  bool mMinimized = false;
  bool mUpdating = true;
  std::shared_ptr<WidgetManager> mWidgetManager;
  std::atomic<std::int32_t> mLoadTotal{0};
  std::atomic<std::int32_t> mLoadDone{0};
  float mLastFrameTime = 0;
  std::int32_t mFrameCount = 0;
  float mFPSTime = 0;
  std::int32_t mFPS = 0;
  std::wstring mTitle = L"KitApp";
  bool mAppFlag = true;
  std::uint32_t mInitTime = 0;
  std::uint32_t mLastFrameClock = 0;
  bool mFrameClockStarted = false;
  std::string mCompanyName;
  std::string mProductName = "Product";
  std::wstring mExeName;
  std::int32_t mWidth = 1024;
  std::int32_t mHeight = 768;
  float mMasterVolume = 1.0f;
  float mMusicVolume = 0.85f;
  float mSfxVolume = 0.85f;
  bool mCommandLineParsed = false;
  std::atomic<std::uint32_t> mMainThreadId{0};
  std::atomic<bool> mQuitRequested{false};
  std::int32_t mMuteCount = 0;
  std::int32_t mAutoMuteCount = 0;
  float mTimeScale = 1.0f;
  std::list<std::shared_ptr<void>> mDeleteQueue;
  std::atomic<bool> mLoadingAborted{false};
  // Why "Game.pak" beside the game could not be mounted; empty when it was.
  std::string mMainPakError;
  std::map<std::string, std::wstring> mStrings;
  std::shared_ptr<ResourceManager> mResourceManager;
  bool mWindowClosed = false;
  bool mAllowWindowToggle = false;
  bool mWindowedAllowed = false;
  bool mFullscreenToggle = false;
};

// The one application object; set by its constructor.
extern KitAppBase* gKitAppBase;

}  // namespace Kit
