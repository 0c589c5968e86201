#pragma once

// A renderer of the software Direct3D device on a hidden window of the dummy
// video driver, registered as the renderer service for the length of a test.
// The Direct3D 9 and Direct3D 8 suites differ only in the renderer they make
// and in how they read the back buffer.

#include "Renderer/RendererPixelChecks.h"
#include "app/core/OsData.h"
#include "app/core/System.h"
#include "platform/window/NativeWindow.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace KitTest {

class SoftDeviceSystem : public Kit::System {
 public:
  void Init() override {}
};

template <class RendererT>
class SoftDeviceHarness {
 public:
  // Opens the window, makes the renderer through create and binds it;
  // `name` says which renderer failed, in `why`.
  bool Open(std::string& why, const wchar_t* title, const std::string& name,
            const std::function<std::shared_ptr<Kit::Renderer>()>& create) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = SDL_GetError();
      return false;
    }
    mVideo = true;
    mWindow = Kit::NativeWindow::Create(
        title, Kit::NativeWindow::Placement{0, 0, kPixelW, kPixelH}, false,
        [](Kit::HWND, std::uint32_t, Kit::WPARAM, Kit::LPARAM) -> Kit::LRESULT { return 0; });
    if (!mWindow) {
      why = SDL_GetError();
      return false;
    }
    Kit::gSystem = &mSystem;
    mRenderer = std::dynamic_pointer_cast<RendererT>(create());
    if (!mRenderer) {
      why = "no " + name + " renderer";
      return false;
    }
    mSystem.mRenderer = mRenderer;
    Kit::OsWinData data(mWindow.get());
    if (!mRenderer->Init(&data, kPixelW, kPixelH)) {
      why = name + " device refused";
      return false;
    }
    mRenderer->SetClearColor(0xFF000000);
    return true;
  }

  void Close() {
    if (mRenderer) mRenderer->Shutdown();
    mSystem.mRenderer.reset();
    mRenderer.reset();
    Kit::gSystem = nullptr;
    mWindow.reset();
    if (mVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    mVideo = false;
  }

  Kit::Renderer& GetRenderer() { return *mRenderer; }

 protected:
  std::shared_ptr<RendererT> mRenderer;

 private:
  SoftDeviceSystem mSystem;
  bool mVideo = false;
  std::unique_ptr<Kit::NativeWindow> mWindow;
};

}  // namespace KitTest
