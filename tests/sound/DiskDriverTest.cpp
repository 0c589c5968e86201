// Plays a sound through the whole chain: file, sound manager, mixer, SDL's
// audio device. SDL's "disk" driver writes exactly the device's samples to a
// file, where the test looks for the sound.
#include "sound/DSoundManager.h"
#include "sound/SoundInstance.h"

#include "support/SoundMaker.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <thread>

namespace {

TEST(DiskDriver, APlayedWavReachesTheDeviceUnscrambledAtItsGain) {
  KitTest::TempFolder folder;
  const std::string output = folder.File("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);

  // A tenth of a second at the device's own rate, so the samples reach the
  // device one to one; its first sample is far from zero to align on.
  std::vector<std::int16_t> samples(4410);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(std::lround(
        20000 * std::sin(2 * std::numbers::pi * 441 * static_cast<double>(i) / 44100 + 1.0)));
  const std::uint8_t key = 0x6B;
  ASSERT_TRUE(KitTest::WriteFileBytes(
      folder.File("tone.wav"),
      KitTest::MakeWav({KitTest::FmtChunk(1, 44100, 16), KitTest::XorChunk(key),
                        KitTest::DataChunk(KitTest::Pcm16(samples), key)})));

  {
    Kit::DSoundManager manager;
    ASSERT_TRUE(manager.Init());
    ASSERT_TRUE(manager.IsInitialized());
    const int id = manager.LoadSound(folder.File("tone"));
    ASSERT_GE(id, 0);
    auto instance = manager.GetSoundInstance(static_cast<unsigned int>(id));
    ASSERT_TRUE(instance);
    instance->SetVolume(0.5f);
    ASSERT_TRUE(instance->Play(false, true));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (instance->IsPlaying() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(instance->IsPlaying());
    instance.reset();
    // The manager closes the device, which writes out the last block.
  }

  const std::string bytes = KitTest::ReadFileBytes(output);
  std::vector<std::int16_t> mixed(bytes.size() / 2);
  for (std::size_t i = 0; i < mixed.size(); ++i)
    mixed[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i * 2]) |
                                         (static_cast<std::uint8_t>(bytes[i * 2 + 1]) << 8));
  std::size_t start = 0;
  while (start < mixed.size() && mixed[start] == 0) ++start;
  start -= start % 2;
  ASSERT_GE(mixed.size(), start + samples.size() * 2)
      << "sound not found in " << bytes.size() << " bytes";

  // Volume 0.5 is an attenuation of 605 hundredths of a decibel.
  const double gain = std::pow(10.0, -605.0 / 2000.0);
  int mismatches = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double expected = samples[i] * gain;
    if (std::abs(mixed[start + i * 2] - expected) > 1.0 ||
        std::abs(mixed[start + i * 2 + 1] - expected) > 1.0)
      ++mismatches;
  }
  EXPECT_EQ(mismatches, 0);
  // Nothing follows the sound.
  for (std::size_t i = start + samples.size() * 2; i < mixed.size(); ++i)
    ASSERT_EQ(mixed[i], 0) << i;
}

}  // namespace
