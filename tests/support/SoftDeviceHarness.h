#pragma once

// A renderer of the software Direct3D device on a hidden window of the dummy
// video driver, registered as the renderer service for the length of a test.
// The Direct3D 9 and Direct3D 8 pixel suites, the whole-chain picture and
// the application's frame tests all draw through it and read its back
// buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer.h"
#include "app/core/OsData.h"
#include "app/core/System.h"
#include "support/HeadlessVideo.h"
#include "support/PixelCompare.h"
#include "support/TestRegistry.h"

namespace KitTest {

template <class RendererT>
class SoftDeviceHarness {
 public:
  using Maker = std::function<std::shared_ptr<Kit::Renderer>()>;

  // Opens a width by height window (kPixelW by kPixelH unless given), makes the renderer through
  // create and binds it; `name` says which renderer failed, in `why`. The renderer joins registry,
  // or the harness's own registry (which gSystem points at while the harness is open) when none is
  // given.
  bool Open(std::string& why, const wchar_t* title, const std::string& name, const Maker& create,
            int width = kPixelW, int height = kPixelH, Kit::System* registry = nullptr) {
    mVideo = std::make_unique<HeadlessVideo>();
    if (!mVideo->Ready()) {
      why = mVideo->Error();
      return false;
    }
    mWindow = mVideo->OpenWindow(title, width, height);
    if (!mWindow) {
      why = mVideo->Error();
      return false;
    }
    if (!registry) {
      mOwnSystem = std::make_unique<TestRegistry>();
      registry = mOwnSystem.get();
    }
    mRegistry = registry;
    mRenderer = std::dynamic_pointer_cast<RendererT>(create());
    if (!mRenderer) {
      why = "no " + name + " renderer";
      return false;
    }
    mRegistry->SetRenderer(mRenderer);
    Kit::OsWinData data(mWindow.get());
    if (!mRenderer->Init(&data, width, height)) {
      why = name + " device refused";
      return false;
    }
    mRenderer->SetClearColor(0xFF000000);
    mWidth = width;
    mHeight = height;
    return true;
  }

  void Close() {
    if (mRenderer) mRenderer->Shutdown();
    if (mRegistry) mRegistry->SetRenderer(nullptr);
    mRenderer.reset();
    mRegistry = nullptr;
    mOwnSystem.reset();
    mWindow.reset();
    mVideo.reset();
  }

  Kit::Renderer& GetRenderer() { return *mRenderer; }
  const std::shared_ptr<RendererT>& Device() const { return mRenderer; }

  // The back buffer as 0xAARRGGBB words, rows top first.
  std::vector<std::uint32_t> BackBuffer() const {
    std::vector<std::uint32_t> pixels = ReadBackBuffer(*mRenderer->GetDevice());
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(mWidth) * mHeight)
        << "the back buffer could not be read";
    pixels.resize(static_cast<std::size_t>(mWidth) * mHeight);
    return pixels;
  }

 protected:
  std::shared_ptr<RendererT> mRenderer;

 private:
  std::unique_ptr<TestRegistry> mOwnSystem;
  Kit::System* mRegistry = nullptr;
  std::unique_ptr<HeadlessVideo> mVideo;
  std::unique_ptr<Kit::NativeWindow> mWindow;
  int mWidth = 0;
  int mHeight = 0;
};

}  // namespace KitTest
