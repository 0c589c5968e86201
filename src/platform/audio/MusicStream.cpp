/*
 * Streams one decoded track into the mixer's float output, resampling it linearly to the output
 * rate. The public calls change state under the mixer's lock, while MixInto pulls frames through
 * NextFrame, which has Refill decode another block when the current one is used up. Output lies
 * between the frames mPrev and mNext, at the fraction mPhase. Reset and SetPosition move the
 * source and then call Restart, so that the next mix primes a new pair.
 */
#include "platform/audio/MusicStream.h"

#include "platform/audio/Mixer.h"

#include <mutex>

namespace Kit {

namespace {

constexpr int kBlockFrames = 2048;

}  // namespace

// mChannels, mRate and mBlock are built from mSource, not from the moved-from parameter, which
// relies on mSource being declared before them. The source must not be null.
MusicStream::MusicStream(std::shared_ptr<Mixer> mixer, std::unique_ptr<SampleSource> source)
    : mMixer(std::move(mixer)),
      mSource(std::move(source)),
      mChannels(mSource->GetChannelCount()),
      mRate(mSource->GetSampleRate()),
      mBlock(static_cast<std::size_t>(kBlockFrames) * static_cast<std::size_t>(mChannels)) {}

MusicStream::~MusicStream() {
  const std::lock_guard guard(mMixer->GetLock());
  FadeOutOnMixer();
  mMixer->Remove(this);
}

void MusicStream::Play() {
  const std::lock_guard guard(mMixer->GetLock());
  mPlaying = true;
  mMixer->Add(this);
}

void MusicStream::Stop() {
  const std::lock_guard guard(mMixer->GetLock());
  // This has to come before mPlaying is cleared, because FadeOutOnMixer does nothing for a stream
  // that is not playing.
  FadeOutOnMixer();
  mPlaying = false;
  mMixer->Remove(this);
}

void MusicStream::Reset() {
  const std::lock_guard guard(mMixer->GetLock());
  mSource->Reset();
  Restart();
}

bool MusicStream::IsPlaying() {
  const std::lock_guard guard(mMixer->GetLock());
  return mPlaying;
}

void MusicStream::SetVolume(float volume) {
  const std::lock_guard guard(mMixer->GetLock());
  mVolume = volume < 0.0f ? 0.0f : volume;
}

float MusicStream::GetVolume() {
  const std::lock_guard guard(mMixer->GetLock());
  return mVolume;
}

void MusicStream::SetRepeat(bool repeat) {
  const std::lock_guard guard(mMixer->GetLock());
  mRepeat = repeat;
}

bool MusicStream::GetRepeat() {
  const std::lock_guard guard(mMixer->GetLock());
  return mRepeat;
}

int MusicStream::GetLength() {
  const std::lock_guard guard(mMixer->GetLock());
  return mSource->GetLength();
}

void MusicStream::SetPosition(int frame) {
  const std::lock_guard guard(mMixer->GetLock());
  mSource->SetPosition(frame);
  Restart();
}

int MusicStream::GetPosition() {
  const std::lock_guard guard(mMixer->GetLock());
  // The source has read up to a block ahead of what is heard, so once primed the position comes
  // from mPrevFrame.
  return mPrimed ? mPrevFrame : mSource->GetPosition();
}

void MusicStream::FadeOutOnMixer() {
  if (!mPlaying || !mPrimed) return;
  const auto phase = static_cast<float>(mPhase);
  mMixer->FadeOut((mPrev[0] + (mNext[0] - mPrev[0]) * phase) * mVolume,
                  (mPrev[1] + (mNext[1] - mPrev[1]) * phase) * mVolume);
}

// Forgets what was decoded: the next mix starts at the source's position.
void MusicStream::Restart() {
  mBlockFrames = 0;
  mBlockIndex = 0;
  mPrimed = false;
  mEnding = false;
  mPhase = 0.0;
}

bool MusicStream::Refill() {
  mBlockIndex = 0;
  mBlockFrames = mSource->Read(kBlockFrames, mBlock.data());
  // A repeating stream gets one more read from the start; if that yields nothing too, the stream
  // ends instead of looping forever.
  if (mBlockFrames > 0 || !mRepeat) return mBlockFrames > 0;
  mSource->Reset();
  mBlockFrames = mSource->Read(kBlockFrames, mBlock.data());
  return mBlockFrames > 0;
}

bool MusicStream::NextFrame(float& left, float& right) {
  if (mBlockIndex >= mBlockFrames && !Refill()) return false;
  const std::int16_t* const frame =
      mBlock.data() + static_cast<std::size_t>(mBlockIndex) * static_cast<std::size_t>(mChannels);
  // With one channel both indices are 0, so mono goes to both sides.
  left = frame[0];
  right = frame[mChannels - 1];
  ++mBlockIndex;
  return true;
}

bool MusicStream::MixInto(float* out, std::size_t frames, unsigned rate) {
  if (!mPlaying) return false;
  if (!mPrimed) {
    mPrevFrame = mSource->GetPosition();
    if (!NextFrame(mPrev[0], mPrev[1])) {
      mPlaying = false;
      return false;
    }
    mEnding = !NextFrame(mNext[0], mNext[1]);
    if (mEnding) {
      mNext[0] = mPrev[0];
      mNext[1] = mPrev[1];
    }
    mPrimed = true;
  }
  // Source frames per output frame: 22050 Hz into 44100 Hz gives 0.5, while 88200 Hz gives 2 and
  // the inner loop advances twice per output.
  const double step = static_cast<double>(mRate) / rate;
  const int length = mSource->GetLength();
  for (std::size_t i = 0; i < frames; ++i) {
    const auto phase = static_cast<float>(mPhase);
    out[i * 2] += (mPrev[0] + (mNext[0] - mPrev[0]) * phase) * mVolume;
    out[i * 2 + 1] += (mPrev[1] + (mNext[1] - mPrev[1]) * phase) * mVolume;
    mPhase += step;
    while (mPhase >= 1.0) {
      mPhase -= 1.0;
      if (mEnding) {
        // Played to the end: stopped, and back at the start for the next play.
        mPlaying = false;
        mSource->Reset();
        Restart();
        return false;
      }
      mPrev[0] = mNext[0];
      mPrev[1] = mNext[1];
      mPrevFrame = length > 0 ? (mPrevFrame + 1) % length : 0;
      // At the end mNext keeps the last frame, now also in mPrev, so that level is held until
      // mPhase next reaches 1.
      if (!NextFrame(mNext[0], mNext[1])) mEnding = true;
    }
  }
  return true;
}

}  // namespace Kit
