#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/IApplication.h"
#include "app/core/StringHelpers.h"
#include "app/core/System.h"
#include "graphics/GuiGraphics.h"
#include "support/SeededResources.h"
#include "support/TestRegistry.h"

namespace KitTest {

// An application that answers its width and a text table, nothing else.
class TextTableApp : public Kit::IApplication {
 public:
  void Init() override {}
  void Shutdown() override {}
  float StepFrame() override { return 0.0f; }
  void Redraw() override {}
  void Quit() override {}
  void RequestClose() override {}
  void SetWindowClosed() override {}
  bool IsQuitting() override { return false; }
  bool WantsFullscreen() override { return false; }
  bool IsActive() override { return true; }
  void SetActive(bool) override {}
  void SetMinimized(bool) override {}
  bool IsUpdating() override { return true; }
  std::wstring GetTitle() override { return L"test"; }
  // As the application base answers: the table's text, else the id.
  std::wstring GetString(const std::string& id) override {
    const auto found = mStrings.find(id);
    return found == mStrings.end() ? Kit::StringToWString(id) : found->second;
  }
  int GetWidth() override { return mWidth; }
  int GetHeight() override { return 768; }
  void OnWindowModeChanged(bool) override {}
  void SetAllowWindowToggle(bool) override {}
  void SetWindowedAllowed(bool) override {}
  void SetFullscreenToggle(bool) override {}
  void SetAppFlag(bool) override {}
  bool GetAppFlag() override { return false; }
  bool IsLoadingGroup() override { return false; }
  std::string GetCompanyName() override { return "Co"; }
  std::string GetProductFolderName() override { return "Game"; }
  void TrimScreenResources() override {}
  bool IsTrimming() override { return false; }
  bool UsesBackBuffer() override { return false; }
  std::shared_ptr<Kit::IZoomManager> CreateZoomManager() override { return nullptr; }

  std::map<std::string, std::wstring> mStrings;
  int mWidth = 1024;
};

// A registry with a seeded resource manager as the global one, and a
// recording context that keeps each primitive with its draw state.
class ContentFixture {
 public:
  ContentFixture() : mPreviousResources(Kit::gResourceManager) {
    mRegistry.mResourceManager = mResources;
    Kit::gResourceManager = mResources;
  }
  ~ContentFixture() { Kit::gResourceManager = mPreviousResources; }

  // An image of w x h cut into cels of cw x ch.
  Kit::Image* AddSheet(const std::string& id, float w, float h, float cw, float ch) {
    Kit::Image* image = mResources->AddImage(id, w, h);
    image->GetResource()->mCelWidth = cw;
    image->GetResource()->mCelHeight = ch;
    return image;
  }
  const std::vector<Kit::GuiDrawRecord>& Records() const { return mGraphics.GetRecords(); }

  TestRegistry mRegistry;
  std::shared_ptr<SeededResourceManager> mResources = std::make_shared<SeededResourceManager>();
  Kit::GuiGraphics mGraphics;

 private:
  std::shared_ptr<Kit::ResourceManager> mPreviousResources;
};

}  // namespace KitTest
