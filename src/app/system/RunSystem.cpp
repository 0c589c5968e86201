/*
 * Carries the program from start-up to its exit code on a registry the caller hands in.
 * StartAndRun fills the registry's slots one after another, runs the main loop and shuts
 * everything down, while RunSystem around it turns an AbandonedRun thrown on the way into an exit
 * code. The order matters: WinSystem::Init reads the stored arguments to pick the renderer, and
 * the main loop's Init reads its window settings through the profile manager, so both must be in
 * place by then.
 */
#include "app/system/RunSystem.h"

#include <string>

#include "app/application/KitAppBase.h"
#include "app/application/TApplication.h"
#include "app/core/AppDataFolder.h"
#include "app/core/ICursorManager.h"
#include "app/core/IMainLoop.h"
#include "app/core/IZoomManager.h"
#include "app/core/OSServices.h"
#include "app/core/System.h"
#include "app/system/WinServices.h"
#include "platform/system/Desktop.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/Utf8Text.h"
#include "platform/window/NativeWindow.h"
#include "profile/ProfileManager.h"
#include "resources/ResourceManager.h"
#include "platform/log/Log.h"

namespace Kit {
namespace {

// The settings and profiles folder: the user's application-data base (the
// game's own folder without one, never the file-system root), the company
// and the product.
void MakeUserDataFolder(IApplication& application) {
  std::wstring folder = GetAppDataPath();
  if (folder.empty()) folder = L".";
  // Widens char by char, which leaves plain ASCII names unchanged: the base /data with company Co
  // and product Game gives /data/Co/Game.
  const auto widen = [](const std::string& s) { return std::wstring(s.begin(), s.end()); };
  folder +=
      L"/" + widen(application.GetCompanyName()) + L"/" + widen(application.GetProductFolderName());
  CreateDirectories(folder);
  GrantEveryoneAccess(folder);
  // The trailing slash lets a file name be appended directly; WinMainLoop strips it again for its
  // single-instance check.
  SetAppDataFolder(folder + L"/");
}

int StartAndRun(System& registry, int argc, char** argv, int settingsScope) {
  // Without a display the game could only run unseen until it is killed.
  if (!EnsureVideoStarted()) {
    Log(LogLevel::Error, "No display could be opened (" + std::string(GetVideoStartError()) +
                             "); the game needs one to run.");
    return 1;
  }
  registry.SetArguments(argc, argv);
  registry.Init();
  registry.SetResourceManager(std::make_shared<ResourceManager>());

  const std::shared_ptr<OSServices> services = System::GetServices();
  const std::wstring modulePath = services ? services->GetModuleFileName() : std::wstring();
  ChangeWorkingFolder(FolderOfPath(WideToUtf8(modulePath)));

  const std::shared_ptr<IApplication> application = CreateApplication();
  registry.SetApplication(application);
  // Every step below needs the application, so the run ends here with -1, before the main loop has
  // started.
  if (!application) return -1;
  MakeUserDataFolder(*application);

  const std::shared_ptr<IZoomManager> zoom = application->CreateZoomManager();
  registry.SetZoomManager(zoom);
  const auto profiles = std::make_shared<ProfileManager>(settingsScope);
  registry.SetProfileManager(profiles);
  profiles->CreateGlobalConfiguration();
  if (services) services->BeginTimerPeriod();
  if (const auto cursors = System::GetCursorManager()) cursors->CreateBuiltInCursors();
  if (zoom) zoom->ResetView();

  const auto app = std::dynamic_pointer_cast<KitAppBase>(application);
  const std::shared_ptr<IMainLoop> loop = System::GetMainLoop();
  // A KitAppBase may refuse the run by answering false from ParseCommandLine; the loop is then
  // skipped, but the shut-down still happens and the exit code is 0. An application of another
  // type has no command line to parse.
  if ((!app || app->ParseCommandLine(argc, argv)) && loop) {
    loop->Init();
    loop->Run(argc, argv);
  }
  registry.Shutdown();
  return 0;
}

}  // namespace

int RunSystem(System& registry, int argc, char** argv, int settingsScope) {
  try {
    return StartAndRun(registry, argc, argv, settingsScope);
  } catch (const AbandonedRun& abandoned) {
    registry.Abandon();
    return abandoned.exitCode;
  }
}

}  // namespace Kit
