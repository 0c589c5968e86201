/*
 * Lets a test run the sound manager with no real clock: the manager reads its time from mNow, and
 * its device is built on mMixer, from which Pull takes mixed samples. The free functions read a
 * buffer's bytes and format back for comparison.
 */
#pragma once

#include "sound/DSoundManager.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/SoundDevice.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace KitTest {

// A sound manager on a bare mixer, with a clock the test moves by hand.
struct MixedSoundManager {
  std::shared_ptr<Kit::Mixer> mMixer = std::make_shared<Kit::Mixer>();
  std::uint32_t mNow = 0;
  // Both callbacks hold this, so the struct must stay where it was built.
  Kit::DSoundManager mManager{[this] { return std::make_shared<Kit::SoundDevice>(mMixer); },
                              [this] { return mNow; }};

  MixedSoundManager() { mManager.Init(); }

  std::vector<std::int16_t> Pull(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    mMixer->Mix(out.data(), frames);
    return out;
  }
};

// The bytes held by a buffer.
inline std::string BufferBytes(const std::shared_ptr<Kit::SoundBuffer>& buffer) {
  void* data = nullptr;
  std::uint32_t length = 0;
  // A null buffer or a refused lock gives an empty string.
  if (!buffer || !buffer->Lock(0, 0, &data, &length)) return {};
  std::string bytes(static_cast<const char*>(data), length);
  buffer->Unlock(data, length);
  return bytes;
}

inline Kit::WaveFormat BufferFormat(const std::shared_ptr<Kit::SoundBuffer>& buffer) {
  Kit::WaveFormat format;
  if (buffer) buffer->GetFormat(&format);
  return format;
}

}  // namespace KitTest
