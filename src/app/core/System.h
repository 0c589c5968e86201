#pragma once

#include <cstdint>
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

// The registry of the process's services: one instance, reached through
// gSystem and the getters below. The slots are filled during start-up
// (Init by the platform part, the rest by Run) and emptied by Shutdown in a
// fixed order, which is also the order in which the services are destroyed.
class System {
 public:
  System();
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // The whole life of the program; answers the process exit code.
  virtual int Run(int argc, char** argv, int settingsScope);
  // Creates the platform services and the renderer.
  virtual void Init() = 0;
  virtual void Shutdown();
  virtual ~System();

  std::shared_ptr<IApplication> mApplication;
  std::shared_ptr<OSServices> mServices;
  std::shared_ptr<InputManager> mInputManager;
  std::shared_ptr<ICursorManager> mCursorManager;
  std::shared_ptr<IMainLoop> mMainLoop;
  std::shared_ptr<MusicInterface> mMusicInterface;
  std::shared_ptr<SoundManager> mSoundManager;
  std::shared_ptr<IZoomManager> mZoomManager;
  std::shared_ptr<Renderer> mRenderer;
  std::shared_ptr<ResourceManager> mResourceManager;
  std::shared_ptr<ProfileManager> mProfileManager;
  // Nothing fills this slot; its users do nothing while it is empty.
  std::shared_ptr<AppWindow> mWindow;
  char** mArgv = nullptr;
  std::int32_t mArgc = 0;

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
};

// The one registry; set before the entry point runs.
extern System* gSystem;

// Keeps an object alive until the process exits.
void RegisterGlobalObject(std::shared_ptr<void> object);

// The resource manager that many drawing and loading paths use directly;
// the application base copies it from the registry.
extern std::shared_ptr<ResourceManager> gResourceManager;

// Blank, tab, carriage return and line feed: what the trimming helpers strip.
extern const char* const kWhitespaceChars;

}  // namespace Kit
