#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "resources/ResourceManager.h"
#include "sound/SoundManager.h"
#include "support/ImageMaker.h"
#include "support/ImageMemoryBackend.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "app/core/PakInterfaceBase.h"

namespace KitTest {

// A sound manager that "loads" a sound when path + ".wav" opens through the
// file layer. Like the real one it does not reserve the id it reports free.
class FakeSoundManager : public Kit::SoundManager {
 public:
  bool Init() override { return true; }
  bool IsInitialized() override { return true; }
  int LoadSound(const std::string&) override { return -1; }
  bool LoadSound(unsigned int id, const std::string& fileName) override {
    Kit::PakFileHandle* const file = Kit::p_fopen((fileName + ".wav").c_str(), "rb");
    if (!file) return false;
    Kit::p_fclose(file);
    // Widens the window between the free-id query and the load.
    std::this_thread::yield();
    if (mDuringLoad) mDuringLoad();
    const std::lock_guard<std::mutex> lock(mMutex);
    mLoaded[id] = fileName;
    ++mLoads;
    return true;
  }
  void ReleaseSound(unsigned int id) override {
    const std::lock_guard<std::mutex> lock(mMutex);
    mLoaded.erase(id);
    ++mReleases;
  }
  void SetVolume(float) override {}
  bool SetBaseVolume(unsigned int, float) override { return true; }
  bool SetBasePan(unsigned int, int) override { return true; }
  std::shared_ptr<Kit::SoundInstance> GetSoundInstance(unsigned int) override { return {}; }
  float GetSoundDuration(unsigned int) override { return 0; }
  void ReleaseSounds() override {}
  void ReleaseChannels() override {}
  float GetMasterVolume() override { return 1; }
  void SetMasterVolume(float) override {}
  void NoOperation() override {}
  void StopAll() override {}
  int GetFreeSoundId() override {
    const std::lock_guard<std::mutex> lock(mMutex);
    for (int id = 0; id < 256; ++id) {
      if (mLoaded.find(id) == mLoaded.end()) return id;
    }
    return -1;
  }
  int GetNumSounds() override { return static_cast<int>(mLoaded.size()); }
  void SetMuted(bool) override {}
  void Update(float) override {}

  std::mutex mMutex;
  std::map<unsigned int, std::string> mLoaded;
  // Runs inside every successful load, as a long decode would.
  std::function<void()> mDuringLoad;
  int mLoads = 0;
  int mReleases = 0;
};

// A working folder of its own, a registry with a memory renderer and a fake
// sound manager, and a resource manager.
class ResourceFixture {
 public:
  ResourceFixture() : mFolder(true) {
    mRegistry.SetRenderer(mRenderer);
    mRegistry.SetSoundManager(mSounds);
    mManager = std::make_unique<Kit::ResourceManager>();
    mManager->SetResourceFolder("properties/atlases/textures");
    mManager->SetAtlasFolder("properties/atlases");
  }

  std::string Write(const std::string& relative, const std::string& bytes) const {
    const std::string path = mFolder.File(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path, bytes);
    return path;
  }
  // Writes and reads a manifest made of the given sections' XML.
  bool LoadManifest(const std::string& sections,
                    const std::string& name = "properties/Manifest.xml") {
    Write(name, "<ResourceManifest>\n" + sections + "\n</ResourceManifest>\n");
    return mManager->LoadResourceManifest(name);
  }

  TempFolder mFolder;
  TestRegistry mRegistry;
  std::shared_ptr<ImageMemoryRenderer> mRenderer = std::make_shared<ImageMemoryRenderer>();
  std::shared_ptr<FakeSoundManager> mSounds = std::make_shared<FakeSoundManager>();
  std::unique_ptr<Kit::ResourceManager> mManager;
};

// The image's pixels read back upright, empty when it has none.
inline std::vector<std::uint32_t> Bits(Kit::Image* image) {
  if (!image) return {};
  std::vector<std::uint32_t> pixels(static_cast<size_t>(image->GetWidthInt()) *
                                    image->GetHeightInt());
  if (!image->GetBits(pixels.data(), static_cast<int>(pixels.size() * 4))) return {};
  return pixels;
}

// A w x h picture of one colour per pixel, distinct per seed.
inline TestPicture Pattern(int w, int h, std::uint32_t seed) {
  TestPicture picture{w, h, {}};
  for (int i = 0; i < w * h; ++i) {
    picture.mPixels.push_back(0xFF000000u |
                              (seed * 0x10101u + static_cast<std::uint32_t>(i) * 0x0301u));
  }
  return picture;
}

}  // namespace KitTest
