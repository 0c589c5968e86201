/*
 * Carries the game from mounting its archives to releasing its resources, while derived classes
 * supply the names, hooks and Update. Startup comes before the window; Init then prepares the back
 * buffer and notes the main thread's id. StepFrame turns the millisecond clock into a capped,
 * scaled time for Update. Quit uses the noted id to tell a call from another thread from one on
 * the main thread.
 */
#include "app/KitAppBase.h"

#include <algorithm>

#include "Renderer/Image.h"
#include "Renderer/Renderer.h"
#include "app/InputManager.h"
#include "app/WinServices.h"
#include "app/WinZoomManager.h"
#include "app/core/OSServices.h"
#include "app/core/PakInterface.h"
#include "app/core/Random.h"
#include "app/core/System.h"
#include "platform/threads/Thread.h"

namespace Kit {

KitAppBase* gKitAppBase = nullptr;

KitAppBase::KitAppBase() {
  gKitAppBase = this;
  const std::string stem = GetExecutableName();
  mExeName.assign(stem.begin(), stem.end());
  gResourceManager = System::GetResourceManager();
  mResourceManager = gResourceManager;
}

KitAppBase::~KitAppBase() = default;

void KitAppBase::Startup() {
  MountPaks();
  GetWindowTitle(mTitle);
}

void KitAppBase::MountPaks() {
  PakInterface& paks = GetPakInterface();
  const std::string base = "Game";
  // The second place is tried only when the first fails. With neither, loose folders serve
  // instead, the language's folder added before the common one, for example
  // "../Sanvell/data/Game_de/" and then "../Sanvell/data/Game/".
  if (!paks.AddPakFile(base + ".pak", "") && !paks.AddPakFile("../Resources/" + base + ".pak", "")) {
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
  const auto services = System::GetServices();
  const std::string language = services ? services->GetSystemLanguage() : "en";
  if (paks.AddPakFile(base + "_" + language + ".pak", "") ||
      paks.AddPakFile("../Resources/" + base + "_" + language + ".pak", "")) {
    if (services) services->SetStoredString(language);
    return;
  }
  // With language "de" and no German archive in either place, the English one is tried. "en" is
  // stored even if that fails too.
  if (!paks.AddPakFile(base + "_en.pak", "")) paks.AddPakFile("../Resources/" + base + "_en.pak", "");
  if (services) services->SetStoredString("en");
}

void KitAppBase::Init() {
  const auto renderer = System::GetRenderer();
  // This must precede the test below, so that a renderer without render targets takes the linear
  // filter path and does not throw.
  if (renderer && !renderer->SupportsRenderTargets()) mUseBackBuffer = false;
  if (renderer && mUseBackBuffer) {
    mBackBuffer = renderer->CreateImage();
    if (!mBackBuffer || !mBackBuffer->Create(mWidth, mHeight, 0)) throw std::string("create back render target failed");
  } else if (renderer) {
    renderer->SetForceLinearFilter(true);
  }
  mMainThreadId = GetCurrentThreadIdValue();
  if (mQuitRequested) return;
  const auto services = System::GetServices();
  mInitTime = services ? services->GetMilliseconds() : 0;
  SeedRandom(mInitTime);
}

float KitAppBase::StepFrame() {
  const auto services = System::GetServices();
  const std::uint32_t now = services ? services->GetMilliseconds() : 0;
  if (!mFrameClockStarted) {
    mLastFrameClock = now;
    mFrameClockStarted = true;
  }
  // The unsigned difference survives the counter's wrap: from 4294967291 to 5 gives 10 ms. The
  // first call gives 0, because the last clock was just set to now.
  mLastFrameTime = static_cast<float>(now - mLastFrameClock) / 1000.0f;
  mLastFrameClock = now;
  // After a stall of 2.5 s, Update receives 0.1 s times the time scale, while mLastFrameTime keeps
  // the full 2.5.
  const float dt = std::min(mLastFrameTime, 0.1f) * mTimeScale;
  Update(dt);
  return dt;
}

void KitAppBase::Redraw() {
  const auto renderer = System::GetRenderer();
  if (!renderer || !renderer->BeginFrame()) return;
  renderer->ClearColorBuffer();
  renderer->EndFrame();
}

void KitAppBase::Shutdown() {
  if (mBackBuffer) mBackBuffer.reset();
  // Both pointers share ownership of the manager, so both must be dropped for the application to
  // let go of it.
  gResourceManager.reset();
  mResourceManager.reset();
}

void KitAppBase::Quit() {
  const std::uint32_t mainThread = mMainThreadId;
  // An id of 0 means Init has not run yet, and the call counts as the main thread's; TApplication
  // quits this way when its product is unknown. Another thread only raises mLoadingAborted, which
  // IsQuitting does not look at.
  if (mainThread != 0 && mainThread != GetCurrentThreadIdValue()) {
    mLoadingAborted = true;
    return;
  }
  mQuitRequested = true;
}

void KitAppBase::SetActive(bool active) {
  // Repeated calls with the same state return here, so the hooks run only on a change. mUpdating
  // is renewed before them and is already correct inside.
  if (mActive == active) return;
  mActive = active;
  mUpdating = mActive && !mMinimized;
  if (active) {
    OnActivated();
  } else {
    OnDeactivated();
  }
}

void KitAppBase::SetMinimized(bool minimized) {
  mMinimized = minimized;
  mUpdating = mActive && !mMinimized;
}

void KitAppBase::OnDeactivated() {
  if (const auto input = System::GetInputManager()) input->Reset();
}

std::wstring KitAppBase::GetString(const std::string& id) {
  const auto found = mStrings.find(id);
  if (found != mStrings.end()) return found->second;
  return std::wstring(id.begin(), id.end());
}

std::shared_ptr<IZoomManager> KitAppBase::CreateZoomManager() { return std::make_shared<WinZoomManager>(); }

bool KitAppBase::ParseCommandLine(int argc, char** argv) {
  for (int i = 0; i < argc; ++i) HandleSwitch(argv[i] ? argv[i] : "");
  return true;
}

}  // namespace Kit
