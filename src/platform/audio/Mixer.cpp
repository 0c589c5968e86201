#include "platform/audio/Mixer.h"

#include "platform/audio/MixSource.h"

#include <algorithm>
#include <cmath>

namespace Kit {

Mixer::Mixer(unsigned rate)
    : mRate(rate),
      mFadeOutFrames(std::max<std::size_t>(1, rate * kFadeOutMilliseconds / 1000)),
      mLimitDecay(std::exp(-1000.0f / (static_cast<float>(std::max(1u, rate)) *
                                       static_cast<float>(kLimitReleaseMilliseconds)))) {}

void Mixer::Add(MixSource* source) {
  const std::lock_guard guard(mLock);
  if (std::find(mSources.begin(), mSources.end(), source) == mSources.end())
    mSources.push_back(source);
}

void Mixer::Remove(MixSource* source) {
  const std::lock_guard guard(mLock);
  mSources.erase(std::remove(mSources.begin(), mSources.end(), source), mSources.end());
}

std::size_t Mixer::GetSourceCount() {
  const std::lock_guard guard(mLock);
  return mSources.size();
}

void Mixer::Mix(std::int16_t* out, std::size_t frames) {
  const std::lock_guard guard(mLock);
  mScratch.assign(frames * 2, 0.0f);
  // A source that finishes is dropped here; it has already marked itself
  // stopped inside MixInto.
  for (std::size_t i = 0; i < mSources.size();) {
    if (mSources[i]->MixInto(mScratch.data(), frames, mRate))
      ++i;
    else
      mSources.erase(mSources.begin() + static_cast<std::ptrdiff_t>(i));
  }
  MixFadeOut(frames);
  Limit(frames);
  for (std::size_t i = 0; i < frames * 2; ++i) {
    const float v = std::clamp(std::nearbyint(mScratch[i]), -32768.0f, 32767.0f);
    out[i] = static_cast<std::int16_t>(v);
  }
}

void Mixer::Limit(std::size_t frames) {
  for (std::size_t i = 0; i < frames; ++i) {
    float* frame = &mScratch[i * 2];
    const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
    // Both channels share one gain, so the stereo picture does not move.
    const float cut = peak > kLimitCeiling ? 1.0f - kLimitCeiling / peak : 0.0f;
    // The limiter keeps how far below unity its gain stands: the release
    // shrinks that by a factor, which floats do exactly even when it is
    // tiny, where a gain near one would stop short of it.
    if (cut > mLimitCut)
      mLimitCut = cut;
    else
      mLimitCut = cut + (mLimitCut - cut) * mLimitDecay;
    // Within half a step of a 16-bit sample of unity the gain is unity
    // again, so a quiet mix after a loud one comes out exact.
    if (mLimitCut < 1.0f / 65536.0f) mLimitCut = 0.0f;
    if (mLimitCut <= 0.0f) continue;
    frame[0] *= 1.0f - mLimitCut;
    frame[1] *= 1.0f - mLimitCut;
  }
}

void Mixer::FadeOut(float left, float right) {
  const std::lock_guard guard(mLock);
  // A fade still running goes on from where it is, with the new level on
  // top, over a whole fade-out again.
  mTail[0] += left;
  mTail[1] += right;
  mTailFrames = mFadeOutFrames;
  for (int c = 0; c < 2; ++c) mTailStep[c] = mTail[c] / static_cast<float>(mFadeOutFrames);
}

bool Mixer::IsFadingOut() {
  const std::lock_guard guard(mLock);
  return mTailFrames > 0;
}

void Mixer::MixFadeOut(std::size_t frames) {
  for (std::size_t i = 0; i < frames && mTailFrames > 0; ++i, --mTailFrames) {
    for (int c = 0; c < 2; ++c) {
      mTail[c] -= mTailStep[c];
      mScratch[i * 2 + static_cast<std::size_t>(c)] += mTail[c];
    }
  }
  if (mTailFrames == 0) mTail[0] = mTail[1] = 0.0f;
}

}  // namespace Kit
