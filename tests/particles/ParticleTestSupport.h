/*
 * Stands in for the sound and drawing back ends so that particle tests can run without a device,
 * and builds a neutral particle description to start from. The fakes do no real work: they record
 * calls in public members that a test reads afterwards. The sound manager creates the counting
 * sounds and shares ownership of them, so a test can still inspect one after the code under test
 * has dropped it.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/RenderTypes.h"
#include "graphics/Graphics.h"
#include "particles/hgeParticleSystem.h"
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"

namespace KitTest {

// A sound instance that counts what was asked of it.
class CountingSound : public Kit::SoundInstance {
 public:
  void Release() override { mReleased = true; }
  void SetBaseVolume(float) override {}
  void SetBasePan(int) override {}
  void AdjustPitch(float) override {}
  void SetVolume(float) override {}
  void SetPan(int) override {}
  float GetDuration() override { return 1.0f; }
  bool Play(bool looping, bool autoRelease) override {
    ++mPlays;
    mLooping = looping;
    mAutoRelease = autoRelease;
    return true;
  }
  void Stop() override {}
  void Pause() override { ++mPauses; }
  // Stop, Pause and the passing of time do not change the answer; once played, a sound counts as
  // playing until Release is called.
  bool IsPlaying() override { return mPlays > 0 && !mReleased; }
  bool IsReleased() override { return mReleased; }
  float GetVolume() override { return 1.0f; }
  void UpdateFade(float) override {}
  void SetFadeOutStep(float) override {}

  int mPlays = 0;
  int mPauses = 0;
  bool mLooping = false;
  bool mAutoRelease = false;
  bool mReleased = false;
};

// Hands out a new counting instance for every id below 256 while it has
// channels; keeps every instance it gave.
class CountingSoundManager : public Kit::SoundManager {
 public:
  bool Init() override { return true; }
  bool IsInitialized() override { return true; }
  int LoadSound(const std::string&) override { return -1; }
  bool LoadSound(unsigned int, const std::string&) override { return false; }
  void ReleaseSound(unsigned int) override {}
  void SetVolume(float) override {}
  bool SetBaseVolume(unsigned int, float) override { return true; }
  bool SetBasePan(unsigned int, int) override { return true; }
  std::shared_ptr<Kit::SoundInstance> GetSoundInstance(unsigned int id) override {
    // Counted before the refusal below, so refused requests show up too: three requests, one of
    // them made with mChannels false, give a count of 3 but only two entries in mGiven.
    ++mRequests[id];
    if (id >= 256 || !mChannels) return {};
    auto sound = std::make_shared<CountingSound>();
    mGiven[id].push_back(sound);
    return sound;
  }
  float GetSoundDuration(unsigned int) override { return 1.0f; }
  void ReleaseSounds() override {}
  void ReleaseChannels() override {}
  float GetMasterVolume() override { return 1.0f; }
  void SetMasterVolume(float) override {}
  void NoOperation() override {}
  void StopAll() override {}
  int GetFreeSoundId() override { return 0; }
  int GetNumSounds() override { return 0; }
  void SetMuted(bool) override {}
  void Update(float) override {}

  bool mChannels = true;
  std::map<unsigned int, int> mRequests;
  std::map<unsigned int, std::vector<std::shared_ptr<CountingSound>>> mGiven;
};

// A draw context that keeps copies of the instance batches it is handed.
class InstanceCapture : public Kit::Graphics {
 public:
  void SubmitImageInstances(Kit::Image* image, Kit::ImageInstance* records, int count) override {
    mImages.push_back(image);
    // The records are copied because the pointer belongs to the caller, who may reuse the array. A
    // count of 0 still adds an empty batch, so mImages[i] and mBatches[i] describe the same call.
    mBatches.emplace_back(records, records + count);
  }

  std::vector<Kit::Image*> mImages;
  std::vector<std::vector<Kit::ImageInstance>> mBatches;
};

// A description that emits from (0, 0) straight up at speed 1, with long
// lives, no forces, size 1, and two white stops.
inline HGE::THgeParticleSystemInfo PlainInfo() {
  HGE::THgeParticleSystemInfo info;
  info.nEmission = 0.0f;
  info.fLifetime = -1.0f;
  // Equal minimum and maximum leave no room for a random choice, so tests can compute exact
  // results.
  info.fParticleLifeMin = 10.0f;
  info.fParticleLifeMax = 10.0f;
  info.fSpeedMin = 1.0f;
  info.fSpeedMax = 1.0f;
  info.fSizeStart = 1.0f;
  info.fSizeEnd = 1.0f;
  // Must match the number of stops filled in below.
  info.m_colorsActive = 2;
  info.m_colors[0] = {1.0f, 1.0f, 1.0f, 1.0f};
  info.m_colors[1] = {1.0f, 1.0f, 1.0f, 1.0f};
  return info;
}

}  // namespace KitTest
