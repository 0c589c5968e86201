#pragma once

#include "sound/SoundManager.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Kit {

class DSoundInstance;
class SoundBuffer;
class SoundDevice;
struct WaveFormat;

// The sound manager on the platform's software mixer. Sounds are decoded
// whole at load time (Ogg Vorbis, WAV, AU) into static buffers; playing one
// duplicates its buffer, sharing the samples. Takes no lock: loading touches
// only the id being loaded, channel work happens on the main thread.
class DSoundManager : public SoundManager {
 public:
  static constexpr unsigned int kMaxSounds = 256;
  static constexpr unsigned int kMaxChannels = 32;
  // Finished channels are swept when more than this has passed.
  static constexpr std::uint32_t kReapIntervalMs = 1000;

  using DeviceFactory = std::function<std::shared_ptr<SoundDevice>()>;
  using TickSource = std::function<std::uint32_t()>;

  // On the process's audio output and the platform's millisecond clock.
  DSoundManager();
  // Tests give their own device (a bare mixer) and clock.
  DSoundManager(DeviceFactory deviceFactory, TickSource ticks);
  ~DSoundManager() override;
  DSoundManager(const DSoundManager&) = delete;
  DSoundManager& operator=(const DSoundManager&) = delete;

  bool Init() override;
  bool IsInitialized() override;
  int LoadSound(const std::string& fileName) override;
  bool LoadSound(unsigned int id, const std::string& fileName) override;
  void ReleaseSound(unsigned int id) override;
  void SetVolume(float volume) override;
  bool SetBaseVolume(unsigned int id, float volume) override;
  bool SetBasePan(unsigned int id, int pan) override;
  std::shared_ptr<SoundInstance> GetSoundInstance(unsigned int id) override;
  float GetSoundDuration(unsigned int id) override;
  void ReleaseSounds() override;
  void ReleaseChannels() override;
  float GetMasterVolume() override;
  void SetMasterVolume(float volume) override;
  void NoOperation() override;
  void StopAll() override;
  int GetFreeSoundId() override;
  int GetNumSounds() override;
  void SetMuted(bool muted) override;
  void Update(float dt) override;

  // The readers, tried in this order by LoadSound on the name plus ".ogg",
  // ".wav" and ".au". Each fills the id's buffer; false leaves the attempt
  // to the next.
  bool LoadOggSound(unsigned int id, const std::string& path);
  bool LoadWavSound(unsigned int id, const std::string& path);
  bool LoadAuSound(unsigned int id, const std::string& path);

  // The named file's last-write time as a FILETIME, looked at without
  // opening it; false with time 0 when it is missing.
  static bool GetFileWriteTime(const std::string& path, std::uint64_t& time);

  // The sound under an id, for tests and diagnostics; null when empty.
  std::shared_ptr<SoundBuffer> GetSourceSound(unsigned int id) const;

 private:
  friend class DSoundInstance;

  // Makes the id's buffer and locks it whole; null (the buffer may stay in
  // the slot) when either fails.
  std::uint8_t* CreateLockedBuffer(unsigned int id, const WaveFormat& format, std::uint32_t bytes,
                                   std::uint32_t* locked);
  // Takes the first free channel, reaping released instances; -1 if none.
  int FindFreeChannel();
  void ReapChannels();
  void ApplyChannelVolumes();

  const DeviceFactory mDeviceFactory;
  const TickSource mTicks;

  std::array<std::shared_ptr<SoundBuffer>, kMaxSounds> mSourceSounds;
  std::array<std::string, kMaxSounds> mSourceFileNames;
  std::array<float, kMaxSounds> mBaseVolumes{};
  std::array<int, kMaxSounds> mBasePans{};
  std::array<std::shared_ptr<DSoundInstance>, kMaxChannels> mPlayingSounds;
  float mMasterVolume = 1.0f;
  float mVolume = 1.0f;
  float mMuteFactor = 1.0f;
  std::uint32_t mLastReapTime = 0;
  std::shared_ptr<SoundDevice> mDirectSound;
};

}  // namespace Kit
