#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace Kit {

class IApplication;
class OSServices;
class InputManager;
class ICursorManager;
class IMainLoop;
class MusicInterface;
class SoundManager;
class IZoomManager;
class Renderer;
class ResourceManager;
class ProfileManager;
class AppWindow;

// The registry of the process's services. While one lives, gSystem points
// at it and the getters below answer its slots; the program's registry
// lives in main's scope, a test makes one of its own (the previous one
// comes back when it goes). The slots are filled during start-up (Init by
// the platform part, the rest by RunSystem) and emptied by Shutdown in a
// fixed order, which is also the order in which the services are
// destroyed. It knows the services only through their interfaces, so any
// layer's test can make one.
class System {
 public:
  System();
  System(const System&) = delete;
  System& operator=(const System&) = delete;
  virtual ~System();

  // Creates the platform services and the renderer.
  virtual void Init() = 0;
  // Shuts the services down and empties the slots in the fixed order.
  void Shutdown();
  // Empties the slots in the same order without shutting any service down:
  // for a run that must end without saving anything (a second copy of the
  // game, a start-up that failed before anything could be saved).
  void Abandon();

  void SetArguments(int argc, char** argv);
  std::int32_t GetArgc() const { return mArgc; }
  char** GetArgv() const { return mArgv; }

  void SetApplication(std::shared_ptr<IApplication> application);
  void SetServices(std::shared_ptr<OSServices> services);
  void SetInputManager(std::shared_ptr<InputManager> input);
  void SetMainLoop(std::shared_ptr<IMainLoop> loop);
  void SetMusicInterface(std::shared_ptr<MusicInterface> music);
  void SetSoundManager(std::shared_ptr<SoundManager> sounds);
  void SetZoomManager(std::shared_ptr<IZoomManager> zoom);
  void SetResourceManager(std::shared_ptr<ResourceManager> resources);
  void SetProfileManager(std::shared_ptr<ProfileManager> profiles);
  void SetWindow(std::shared_ptr<AppWindow> window);
  // The cursor manager's built-in cursors are destroyed at shut-down, and
  // the renderer's device is shut down before its slot is emptied. Both
  // calls are bound here, at the caller, where the classes are known: the
  // registry itself only names them, and their operations are defined
  // above the core.
  template <class C>
  void SetCursorManager(std::shared_ptr<C> cursors) {
    C* const manager = cursors.get();
    mDestroyCursors = manager
                          ? std::function<void()>([manager] { manager->DestroyBuiltInCursors(); })
                          : std::function<void()>();
    mCursorManager = std::move(cursors);
  }
  void SetCursorManager(std::nullptr_t) {
    mDestroyCursors = nullptr;
    mCursorManager.reset();
  }
  template <class R>
  void SetRenderer(std::shared_ptr<R> renderer) {
    R* const device = renderer.get();
    mRendererShutdown =
        device ? std::function<void()>([device] { device->Shutdown(); }) : std::function<void()>();
    mRenderer = std::move(renderer);
  }
  void SetRenderer(std::nullptr_t) {
    mRendererShutdown = nullptr;
    mRenderer.reset();
  }

  static std::shared_ptr<IApplication> GetApplication();
  static std::shared_ptr<OSServices> GetServices();
  static std::shared_ptr<InputManager> GetInputManager();
  static std::shared_ptr<ICursorManager> GetCursorManager();
  static std::shared_ptr<IMainLoop> GetMainLoop();
  static std::shared_ptr<MusicInterface> GetMusicInterface();
  static std::shared_ptr<SoundManager> GetSoundManager();
  static std::shared_ptr<IZoomManager> GetZoomManager();
  static std::shared_ptr<Renderer> GetRenderer();
  static std::shared_ptr<ResourceManager> GetResourceManager();
  static std::shared_ptr<ProfileManager> GetProfileManager();
  static std::shared_ptr<AppWindow> GetWindow();

 private:
  void EmptySlots(bool shutDownRenderer);

  System* mPrevious;
  std::shared_ptr<IApplication> mApplication;
  std::shared_ptr<OSServices> mServices;
  std::shared_ptr<InputManager> mInputManager;
  std::shared_ptr<ICursorManager> mCursorManager;
  std::function<void()> mDestroyCursors;
  std::shared_ptr<IMainLoop> mMainLoop;
  std::shared_ptr<MusicInterface> mMusicInterface;
  std::shared_ptr<SoundManager> mSoundManager;
  std::shared_ptr<IZoomManager> mZoomManager;
  std::shared_ptr<Renderer> mRenderer;
  std::function<void()> mRendererShutdown;
  std::shared_ptr<ResourceManager> mResourceManager;
  std::shared_ptr<ProfileManager> mProfileManager;
  // Nothing fills this slot; its users do nothing while it is empty.
  std::shared_ptr<AppWindow> mWindow;
  char** mArgv = nullptr;
  std::int32_t mArgc = 0;
};

// The registry that lives now; null when none does.
extern System* gSystem;

// Keeps an object alive until the process exits.
void RegisterGlobalObject(std::shared_ptr<void> object);

// Blank, tab, carriage return and line feed: what the trimming helpers strip.
extern const char* const kWhitespaceChars;

}  // namespace Kit
