/*
 * Runs the program from inside the registry and takes its services down again. Run fills the slots
 * in dependency order, hands control to the main loop and then calls Shutdown, which tells the
 * services to finish before it empties their slots. The main-loop slot doubles as the mark of a
 * registry still in use, which the destructor checks.
 */
#include "Renderer/Renderer.h"
#include "app/application/KitAppBase.h"
#include "app/application/TApplication.h"
#include "app/system/WinServices.h"
#include "app/core/AppDataFolder.h"
#include "app/core/ICursorManager.h"
#include "app/core/IMainLoop.h"
#include "app/core/IZoomManager.h"
#include "app/core/OSServices.h"
#include "app/core/System.h"
#include "app/input/InputManager.h"
#include "platform/system/Desktop.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/Utf8Text.h"
#include "platform/window/NativeWindow.h"
#include "profile/ProfileManager.h"
#include "resources/ResourceManager.h"
#include "sound/SoundManager.h"

#include <iostream>

namespace Kit {

// Slots whose services don't exist yet are emptied like the others: a
// shared pointer destroys its object through the deleter it was made with.
System::System() = default;

// Shutdown empties the main-loop slot, so after a completed run this does nothing; it acts when
// Run returned early, for example without an application.
System::~System() {
  if (mMainLoop) Shutdown();
}

int System::Run(int argc, char** argv, int settingsScope) {
  // Without a display the game could only run unseen until it is killed.
  if (!EnsureVideoStarted()) {
    std::cerr << "No display could be opened (" << GetVideoStartError()
              << "); the game needs one to run.\n";
    return 1;
  }
  // Stored before Init, because WinSystem::Init reads the arguments back to choose the renderer.
  mArgv = argv;
  mArgc = argc;
  Init();
  mResourceManager = std::make_shared<ResourceManager>();

  const std::wstring modulePath = mServices ? mServices->GetModuleFileName() : std::wstring();
  ChangeWorkingFolder(FolderOfPath(WideToUtf8(modulePath)));

  mApplication = CreateApplication();
  if (!mApplication) return -1;

  std::wstring folder = GetAppDataPath();
  // Without an application-data base the settings live beside the game,
  // never at the file-system root.
  if (folder.empty()) folder = L".";
  const auto widen = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
  folder += L"/" + widen(mApplication->GetCompanyName()) + L"/" +
            widen(mApplication->GetProductFolderName());
  CreateDirectories(folder);
  GrantEveryoneAccess(folder);
  SetAppDataFolder(folder + L"/");

  mZoomManager = mApplication->CreateZoomManager();
  mProfileManager = std::make_shared<ProfileManager>(settingsScope);
  mProfileManager->CreateGlobalConfiguration();
  if (mServices) mServices->BeginTimerPeriod();
  if (mCursorManager) mCursorManager->CreateBuiltInCursors();
  if (mZoomManager) mZoomManager->ResetView();

  const auto app = std::dynamic_pointer_cast<KitAppBase>(mApplication);
  if ((!app || app->ParseCommandLine(argc, argv)) && mMainLoop) {
    mMainLoop->Init();
    mMainLoop->Run(argc, argv);
  }
  Shutdown();
  return 0;
}

// Works in two rounds: the services are told to finish while the others are still reachable, then
// the slots are emptied. The main loop's Shutdown saves the window settings through the profile
// manager, so that slot must still be filled when it runs. With empty slots each step is skipped,
// which makes a second call harmless.
void System::Shutdown() {
  if (mApplication) mApplication->Shutdown();
  if (mMainLoop) mMainLoop->Shutdown();
  if (mZoomManager) mZoomManager->Shutdown();
  if (mCursorManager) mCursorManager->DestroyBuiltInCursors();
  if (mServices) mServices->EndTimerPeriod();
  mMainLoop.reset();
  mApplication.reset();
  mResourceManager.reset();
  mServices.reset();
  // Emptied before the zoom manager's slot, because the zoom input listener added by WinMainLoop
  // holds a plain pointer to the zoom manager.
  mInputManager.reset();
  mCursorManager.reset();
  mProfileManager.reset();
  mMusicInterface.reset();
  mSoundManager.reset();
  mZoomManager.reset();
  if (mRenderer) {
    mRenderer->Shutdown();
    mRenderer.reset();
  }
  mWindow.reset();
}

}  // namespace Kit
