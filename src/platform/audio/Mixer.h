#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Kit {

class MixSource;

// Sums every playing source into 16-bit stereo at one output rate. The audio
// device's callback pulls from it; tests pull from it directly, with no
// device at all. Sources keep their own state under the mixer's lock, so the
// callback never sees a half-changed buffer.
class Mixer {
 public:
  static constexpr unsigned kDefaultRate = 44100;

  explicit Mixer(unsigned rate = kDefaultRate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  unsigned GetRate() const { return mRate; }
  std::recursive_mutex& GetLock() { return mLock; }

  // Both take the lock; adding a source twice keeps one entry.
  void Add(MixSource* source);
  void Remove(MixSource* source);
  std::size_t GetSourceCount();

  // Fills `frames` interleaved stereo frames. A sum that would pass
  // kLimitCeiling (music under two loud effects) is brought down to it by
  // a limiter instead of clipping: the gain drops at once to what the
  // loudest channel of the frame allows and comes back to unity over about
  // kLimitReleaseMilliseconds. A sum below the ceiling passes unchanged.
  static constexpr float kLimitCeiling = 31800.0f;
  static constexpr unsigned kLimitReleaseMilliseconds = 80;
  void Mix(std::int16_t* out, std::size_t frames);

  // A source taken out while it sounds leaves the level it last gave
  // (left, right, full scale ±32768); the mixer brings that level down to
  // silence over kFadeOutMilliseconds instead of dropping it in one
  // sample, which clicks. Takes the lock.
  static constexpr unsigned kFadeOutMilliseconds = 5;
  void FadeOut(float left, float right);
  // True while a fade-out is still to be mixed.
  bool IsFadingOut();

 private:
  void MixFadeOut(std::size_t frames);
  void Limit(std::size_t frames);

  const unsigned mRate;
  const std::size_t mFadeOutFrames;
  // What is left each frame of the way back to unity gain.
  const float mLimitDecay;
  // How far the limiter's gain stands below unity: 0 while it passes the
  // mix unchanged.
  float mLimitCut = 0.0f;
  std::recursive_mutex mLock;
  std::vector<MixSource*> mSources;
  std::vector<float> mScratch;
  float mTail[2] = {};
  float mTailStep[2] = {};
  std::size_t mTailFrames = 0;
};

}  // namespace Kit
