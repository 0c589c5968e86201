#include "app/core/System.h"

#include <vector>

namespace Kit {
namespace {

std::vector<std::shared_ptr<void>>& GlobalObjects() {
  static std::vector<std::shared_ptr<void>> objects;
  return objects;
}

}  // namespace

System* gSystem = nullptr;
std::shared_ptr<ResourceManager> gResourceManager;
const char* const kWhitespaceChars = " \t\r\n";

void RegisterGlobalObject(std::shared_ptr<void> object) {
  GlobalObjects().push_back(std::move(object));
}

// Each getter hands out a copy of one slot, so the caller's reference stays
// valid while the slot changes.
std::shared_ptr<IApplication> System::GetApplication() {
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
