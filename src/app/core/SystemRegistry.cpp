/*
 * Keeps the process's service slots behind gSystem, which the static getters read. Registries
 * nest: the constructor puts the new one in front of the previous one and the destructor puts that
 * one back, so they must go in reverse order of creation. Shutdown calls the services while their
 * slots are still filled and then empties them; Abandon goes straight to the emptying. Nothing
 * here takes a lock, so changing a slot must not overlap with a getter on another thread.
 */
#include "app/core/System.h"

#include <utility>
#include <vector>

#include "app/core/IApplication.h"
#include "app/core/IMainLoop.h"
#include "app/core/IZoomManager.h"
#include "app/core/OSServices.h"

namespace Kit {
namespace {

// Built on first use, so an object can be registered even while the globals of other files are
// still being set up.
std::vector<std::shared_ptr<void>>& GlobalObjects() {
  static std::vector<std::shared_ptr<void>> objects;
  return objects;
}

}  // namespace

System* gSystem = nullptr;
const char* const kWhitespaceChars = " \t\r\n";

void RegisterGlobalObject(std::shared_ptr<void> object) {
  GlobalObjects().push_back(std::move(object));
}

System::System() : mPrevious(gSystem) { gSystem = this; }

// The slots go while this registry still answers the getters: a service
// that asks for another one on its way out finds it or an empty slot,
// never a registry already gone.
System::~System() {
  // EmptySlots clears the main loop, so a filled slot means that neither Shutdown nor Abandon has
  // run since it was set. After either one, the services are not shut down again here.
  if (mMainLoop) Shutdown();
  mArgc = 0;
  mArgv = nullptr;
  // The reverse order of declaration, in which the members would be destroyed anyway, but run
  // while gSystem still points here.
  mWindow.reset();
  mProfileManager.reset();
  mResourceManager.reset();
  mRendererShutdown = nullptr;
  mRenderer.reset();
  mZoomManager.reset();
  mSoundManager.reset();
  mMusicInterface.reset();
  mMainLoop.reset();
  mDestroyCursors = nullptr;
  mCursorManager.reset();
  mInputManager.reset();
  mServices.reset();
  mApplication.reset();
  if (gSystem == this) gSystem = mPrevious;
}

void System::Shutdown() {
  if (mApplication) mApplication->Shutdown();
  if (mMainLoop) mMainLoop->Shutdown();
  if (mZoomManager) mZoomManager->Shutdown();
  // The bound call holds a raw pointer to the manager, so it must run while the slot still owns
  // it.
  if (mCursorManager && mDestroyCursors) mDestroyCursors();
  if (mServices) mServices->EndTimerPeriod();
  EmptySlots(true);
}

void System::Abandon() { EmptySlots(false); }

// Each reset drops the registry's own reference; a service that is also held elsewhere lives on.
void System::EmptySlots(const bool shutDownRenderer) {
  mMainLoop.reset();
  mApplication.reset();
  mResourceManager.reset();
  mServices.reset();
  mInputManager.reset();
  mDestroyCursors = nullptr;
  mCursorManager.reset();
  mProfileManager.reset();
  mMusicInterface.reset();
  mSoundManager.reset();
  mZoomManager.reset();
  if (mRenderer) {
    // The device is shut down while the slot still owns the renderer, as the bound call holds a
    // raw pointer to it.
    if (shutDownRenderer && mRendererShutdown) mRendererShutdown();
    mRendererShutdown = nullptr;
    mRenderer.reset();
  }
  mWindow.reset();
}

void System::SetArguments(const int argc, char** const argv) {
  mArgc = argc;
  // Kept by pointer, not copied: the array must outlive its use through GetArgv.
  mArgv = argv;
}

void System::SetApplication(std::shared_ptr<IApplication> application) {
  mApplication = std::move(application);
}
void System::SetServices(std::shared_ptr<OSServices> services) { mServices = std::move(services); }
void System::SetInputManager(std::shared_ptr<InputManager> input) {
  mInputManager = std::move(input);
}
void System::SetMainLoop(std::shared_ptr<IMainLoop> loop) { mMainLoop = std::move(loop); }
void System::SetMusicInterface(std::shared_ptr<MusicInterface> music) {
  mMusicInterface = std::move(music);
}
void System::SetSoundManager(std::shared_ptr<SoundManager> sounds) {
  mSoundManager = std::move(sounds);
}
void System::SetZoomManager(std::shared_ptr<IZoomManager> zoom) { mZoomManager = std::move(zoom); }
void System::SetResourceManager(std::shared_ptr<ResourceManager> resources) {
  mResourceManager = std::move(resources);
}
void System::SetProfileManager(std::shared_ptr<ProfileManager> profiles) {
  mProfileManager = std::move(profiles);
}
void System::SetWindow(std::shared_ptr<AppWindow> window) { mWindow = std::move(window); }

// Each getter hands out a copy of one slot, so the caller's reference stays
// valid while the slot changes.
std::shared_ptr<IApplication> System::GetApplication() {
  // No registry and an empty slot both give null, so callers need one test.
  return gSystem ? gSystem->mApplication : nullptr;
}
std::shared_ptr<OSServices> System::GetServices() { return gSystem ? gSystem->mServices : nullptr; }
std::shared_ptr<InputManager> System::GetInputManager() {
  return gSystem ? gSystem->mInputManager : nullptr;
}
std::shared_ptr<ICursorManager> System::GetCursorManager() {
  return gSystem ? gSystem->mCursorManager : nullptr;
}
std::shared_ptr<IMainLoop> System::GetMainLoop() { return gSystem ? gSystem->mMainLoop : nullptr; }
std::shared_ptr<MusicInterface> System::GetMusicInterface() {
  return gSystem ? gSystem->mMusicInterface : nullptr;
}
std::shared_ptr<SoundManager> System::GetSoundManager() {
  return gSystem ? gSystem->mSoundManager : nullptr;
}
std::shared_ptr<IZoomManager> System::GetZoomManager() {
  return gSystem ? gSystem->mZoomManager : nullptr;
}
std::shared_ptr<Renderer> System::GetRenderer() { return gSystem ? gSystem->mRenderer : nullptr; }
std::shared_ptr<ResourceManager> System::GetResourceManager() {
  return gSystem ? gSystem->mResourceManager : nullptr;
}
std::shared_ptr<ProfileManager> System::GetProfileManager() {
  return gSystem ? gSystem->mProfileManager : nullptr;
}
std::shared_ptr<AppWindow> System::GetWindow() { return gSystem ? gSystem->mWindow : nullptr; }

}  // namespace Kit
