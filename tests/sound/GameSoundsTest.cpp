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
#include <utility>
#include <vector>

namespace {

const std::filesystem::path kSounds =
    std::filesystem::path(KIT_GAMEDATA_DIR) / "dataGM/Game/sounds";
const std::filesystem::path kMusic = std::filesystem::path(KIT_GAMEDATA_DIR) / "dataGM/Game/music";

int PeakOf(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (const std::int16_t v : samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

// Each effect's peak when played alone, loudest first.
std::vector<std::pair<int, std::string>> EffectsByPeak() {
  std::vector<std::pair<int, std::string>> found;
  for (const auto& entry : std::filesystem::directory_iterator(kSounds)) {
    if (entry.path().extension() != ".ogg") continue;
    KitTest::MixedSoundManager sound;
    // The sound manager finds a sound by its name without the extension.
    const std::string path = (kSounds / entry.path().stem()).string();
    const int id = sound.mManager.LoadSound(path);
    if (id < 0) continue;
    auto instance = sound.mManager.GetSoundInstance(static_cast<unsigned>(id));
    if (!instance || !instance->Play(false, false)) continue;
    const float seconds = sound.mManager.GetSoundDuration(static_cast<unsigned>(id));
    found.emplace_back(
        PeakOf(sound.Pull(static_cast<std::size_t>(seconds * Kit::Mixer::kDefaultRate))), path);
  }
  std::sort(found.rbegin(), found.rend());
  return found;
}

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
    const int peak = PeakOf(out);
    double energy = 0;
    for (const std::int16_t v : out) energy += static_cast<double>(v) * v;
    const double rms = std::sqrt(energy / static_cast<double>(out.size()));
    EXPECT_GT(peak, 8000) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";
    EXPECT_GT(rms, 500.0) << name << " is mostly silence";
    EXPECT_FALSE(instance->IsPlaying()) << name << " is still playing after its length";
  }
  EXPECT_GE(effects, 24) << "the build made fewer effects than the manifest declares";
}

// The worst the mix meets in play: a music track at full volume with the
// two loudest effects started over it again and again, at every part of
// the track, and still no sample reaches full scale.
TEST(GameSoundsTest, MusicWithTheTwoLoudestEffectsNeverClips) {
  const auto effects = EffectsByPeak();
  ASSERT_GE(effects.size(), 2u);
  for (const char* track : {"game", "menu"}) {
    KitTest::MixedSoundManager sound;
    const int music = sound.mManager.LoadSound((kMusic / track).string());
    ASSERT_GE(music, 0) << track;
    const float length = sound.mManager.GetSoundDuration(static_cast<unsigned>(music));
    std::vector<int> loud;
    for (std::size_t i = 0; i < 2; ++i) {
      loud.push_back(sound.mManager.LoadSound(effects[i].second));
      ASSERT_GE(loud.back(), 0) << effects[i].second;
    }
    auto musicInstance = sound.mManager.GetSoundInstance(static_cast<unsigned>(music));
    ASSERT_TRUE(musicInstance && musicInstance->Play(true, false)) << track;
    // One pair of effects every third of a second over the whole track.
    const std::size_t step = Kit::Mixer::kDefaultRate / 3;
    const std::size_t steps =
        static_cast<std::size_t>(length * Kit::Mixer::kDefaultRate) / step + 1;
    int peak = 0, clipped = 0;
    for (std::size_t n = 0; n < steps; ++n) {
      for (const int id : loud) {
        auto effect = sound.mManager.GetSoundInstance(static_cast<unsigned>(id));
        ASSERT_TRUE(effect && effect->Play(false, true));
      }
      const auto out = sound.Pull(step);
      peak = std::max(peak, PeakOf(out));
      clipped += static_cast<int>(std::count_if(
          out.begin(), out.end(), [](std::int16_t v) { return v >= 32767 || v <= -32767; }));
    }
    EXPECT_EQ(clipped, 0) << track << " under " << effects[0].second << " and "
                          << effects[1].second;
    // The mix stays loud: the limiter holds it at its ceiling, not far below.
    EXPECT_GT(peak, 24000) << track;
  }
}

}  // namespace
