// The game's own sound effects, as the build makes them: each one loads
// through the sound manager, plays and is heard in the mixed output, at a
// level that neither clips nor vanishes, and ends on its own well within a
// few seconds (an effect that rang on would pile up under the music).
#include "SoundTestSupport.h"

#include "sound/SoundInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::filesystem::path kSounds =
    std::filesystem::path(KIT_GAMEDATA_DIR) / "dataGM/Game/sounds";

TEST(GameSoundsTest, EveryEffectIsHeardAndEndsOnItsOwn) {
  ASSERT_TRUE(std::filesystem::is_directory(kSounds)) << kSounds;
  int effects = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
    if (entry.path().extension() != ".ogg") continue;
    ++effects;
    const std::string name = entry.path().stem().string();
    KitTest::MixedSoundManager sound;
    const int id = sound.mManager.LoadSound((kSounds / name).string());
    ASSERT_GE(id, 0) << name;
    const float seconds = sound.mManager.GetSoundDuration(static_cast<unsigned>(id));
    EXPECT_GT(seconds, 0.1f) << name;
    EXPECT_LT(seconds, 3.0f) << name;

    auto instance = sound.mManager.GetSoundInstance(static_cast<unsigned>(id));
    ASSERT_TRUE(instance) << name;
    ASSERT_TRUE(instance->Play(false, false)) << name;
    const std::size_t frames =
        static_cast<std::size_t>((seconds + 0.1f) * Kit::Mixer::kDefaultRate);
    const auto out = sound.Pull(frames);
    int peak = 0;
    double energy = 0;
    for (const std::int16_t v : out) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      energy += static_cast<double>(v) * v;
    }
    const double rms = std::sqrt(energy / static_cast<double>(out.size()));
    EXPECT_GT(peak, 8000) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";
    EXPECT_GT(rms, 500.0) << name << " is mostly silence";
    EXPECT_FALSE(instance->IsPlaying()) << name << " is still playing after its length";
  }
  EXPECT_GE(effects, 24) << "the build made fewer effects than the manifest declares";
}

}  // namespace
