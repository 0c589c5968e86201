/*
 * Drives TSoundXAudio through a real sound manager and software mixer and judges it by the mixed
 * samples as well as by its own state. The fixture writes two constant-level WAV files and
 * registers both managers before a test creates any content. Tests pull output through Peak, and
 * each call uses up part of a playing sound, so the number and order of those calls matter. The
 * clock handed to the manager stays at 0 throughout.
 */
#include "clip/TSoundXAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "clip/Clip.h"
#include "clip/Scene.h"
#include "clip/TTimeAnimation.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDevice.h"
#include "resources/ResourceManager.h"
#include "sound/DSoundManager.h"
#include "sound/SoundInstance.h"
#include "support/SoundMaker.h"
#include "support/TempFolder.h"
#include "support/TestRegistry.h"
#include "support/TextFiles.h"

namespace Kit {
namespace {

// A sound manager on a bare software mixer, reached through the registry,
// and a resource manager that loads sound files by path.
class SoundContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here also keeps the test body from running, so no test goes on with a
    // manager that did not start.
    ASSERT_TRUE(mSounds->Init());
    mRegistry.SetSoundManager(mSounds);
    mRegistry.SetResourceManager(std::make_shared<ResourceManager>());
    // The levels are far enough apart that a peak above 4000 can come from the tone but not from
    // an unamplified hum.
    mTone = WriteTone("tone", 8000);
    mHum = WriteTone("hum", 3000);
  }

  // A tenth of a second of a constant level; the path without extension.
  std::string WriteTone(const std::string& name, std::int16_t level) {
    // A constant level makes the peak independent of which part of the sound a block happens to
    // cover.
    const std::string samples = KitTest::Pcm16(std::vector<std::int16_t>(4410, level));
    EXPECT_TRUE(KitTest::WriteFileBytes(mFolder.File(name + ".wav"),
                                        KitTest::MakeSimpleWav(1, 44100, 16, samples)));
    return mFolder.File(name);
  }
  // The loudest sample of the next stretch of mixed output.
  int Peak(std::size_t frames = 512) {
    // Two interleaved samples per frame, left and right.
    std::vector<std::int16_t> out(frames * 2);
    mMixer->Mix(out.data(), frames);
    int peak = 0;
    // Widening to int first keeps abs(-32768) in range.
    for (std::int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }

  KitTest::TempFolder mFolder;
  KitTest::TestRegistry mRegistry;
  std::shared_ptr<Mixer> mMixer = std::make_shared<Mixer>();
  std::uint32_t mNow = 0;
  // Both callbacks read members through this, so mMixer and mNow are declared, and therefore
  // initialised, before the manager.
  std::shared_ptr<DSoundManager> mSounds = std::make_shared<DSoundManager>(
      [this] { return std::make_shared<SoundDevice>(mMixer); }, [this] { return mNow; });
  std::string mTone;
  std::string mHum;
};

TEST_F(SoundContentTest, HoldsItsSoundSilentlyUntilPlayed) {
  TSoundXAudio sound(mTone);
  ASSERT_TRUE(sound.GetInstance());
  EXPECT_EQ(sound.GetSoundId(), mTone);
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_EQ(Peak(), 0);
  sound.Play();
  EXPECT_TRUE(sound.IsPlaying());
  const int loud = Peak();
  EXPECT_GT(loud, 4000);
  sound.SetVolume(0.5f);
  const int half = Peak();
  // The tolerance is a tenth of the expected value: a peak of 8000 must drop to 4000, give or take
  // 400.
  EXPECT_NEAR(half, loud / 2, loud / 20);
  sound.Stop();
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_EQ(Peak(), 0);
}

TEST_F(SoundContentTest, AOncePlayReleasesItselfWhenDone) {
  TSoundXAudio sound(mTone);
  sound.Play();
  // Twice the 4410 frames in the file, enough to run past its end.
  Peak(8820);
  EXPECT_TRUE(sound.GetInstance()->IsReleased());
}

TEST_F(SoundContentTest, CloneAndTemplateAreHeardApart) {
  auto original = std::make_unique<TSoundXAudio>(mTone);
  std::unique_ptr<TClipContent> copy(original->Clone());
  auto* clone = static_cast<TSoundXAudio*>(copy.get());
  ASSERT_TRUE(clone->GetInstance());
  EXPECT_NE(clone->GetInstance(), original->GetInstance());
  EXPECT_EQ(clone->GetSoundId(), mTone);

  original->Play();
  const int one = Peak();
  clone->Play();
  // Two equal constant levels add up, so 8000 becomes about 16000, well over the 12000 asked for;
  // a single voice could not reach it.
  EXPECT_GT(Peak(), one * 3 / 2) << "both are heard";
  clone->Stop();
  EXPECT_NEAR(Peak(), one, one / 20) << "stopping the copy leaves the template playing";
  copy.reset();
  EXPECT_NEAR(Peak(), one, one / 20) << "so does destroying it";
  original.reset();
  // Only four blocks of 512 frames were mixed before this one, 2048 of the tone's 4410, so the
  // silence cannot come from the sound running out.
  EXPECT_EQ(Peak(), 0) << "the template's own release stops it";
}

TEST_F(SoundContentTest, SwitchingSounds) {
  TSoundXAudio sound(mTone);
  sound.Play();
  // Holding the instance here lets the test ask for its release after the content has let go of
  // it.
  const std::shared_ptr<SoundInstance> first = sound.GetInstance();
  sound.SetSound(mTone);
  EXPECT_EQ(sound.GetInstance(), first) << "the same id is left alone";
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_GT(Peak(), 4000);

  sound.SetSound(mHum);
  EXPECT_EQ(sound.GetSoundId(), mHum);
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_TRUE(first->IsReleased());
  EXPECT_EQ(Peak(), 0);
  sound.Play();
  EXPECT_GT(Peak(), 1000);

  sound.SetSound(mFolder.File("missing"));
  EXPECT_EQ(sound.GetSoundId(), mHum) << "a failed lookup keeps the old id";
  // The id still names the hum although no instance is left, so an id alone does not show that a
  // sound is loaded.
  EXPECT_FALSE(sound.GetInstance());
  sound.Play();
  sound.SetVolume(0.3f);
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_EQ(Peak(), 0);
}

TEST_F(SoundContentTest, WithoutAnInstanceOnlyTheFlagChanges) {
  TSoundXAudio none("");
  EXPECT_FALSE(none.GetInstance());
  EXPECT_TRUE(none.GetSoundId().empty());
  none.Play();
  EXPECT_FALSE(none.IsPlaying());
  none.Stop();
  EXPECT_FALSE(none.IsPlaying());
  std::unique_ptr<TClipContent> copy(none.Clone());
  EXPECT_FALSE(static_cast<TSoundXAudio*>(copy.get())->GetInstance());
}

}  // namespace
}  // namespace Kit

namespace Kit {
namespace {

TEST_F(SoundContentTest, TimelineKeysSwitchPlayAndFadeTheSound) {
  // Keys at frames 5 and 20, both playing; the first names the sound.
  auto scene = Scene::Create();
  scene->mRoot = Clip::Create("_root", scene);
  auto animation = std::make_shared<TTimeAnimation>();
  const ClipBase::Ptr owner = scene->mRoot->AddChild(animation, "Anim");
  animation->SetOwner(owner);
  auto sound = std::make_shared<TSoundXAudio>(mHum);
  // The timeline below carries the same name, Voice, which ties its keys to this sound. It starts
  // with the hum, so that a change of id proves the key's file was applied.
  owner->AddChild(std::shared_ptr<TClipContent>(), "PIVOT_Voice")->AddChild(sound, "Voice");
  sKeyFrame first;
  first.mFrame = 5;
  first.mState = std::make_shared<bool>(true);
  first.mFile = std::make_shared<std::string>(mTone);
  first.mVolume = std::make_shared<float>(0.2f);
  sKeyFrame second;
  second.mFrame = 20;
  second.mState = std::make_shared<bool>(true);
  second.mVolume = std::make_shared<float>(0.8f);
  animation->AddTimeline(sTimeline{"Voice", {first, second}});

  // One update runs frames 0 to 9: frame 5 lies exactly on the first key,
  // frame 9 gets the volume 4/14 of the way.
  animation->Update(10 * TTimeAnimation::kFrameLength + 0.0001f);
  EXPECT_EQ(sound->GetSoundId(), mTone);
  EXPECT_TRUE(sound->IsPlaying());
  ASSERT_TRUE(sound->GetInstance());
  // 0.2 + 0.6 * 4 / 14 is about 0.371. The divisor is one less than the 15 frames between the
  // keys, so by this formula frame 19 already has the full 0.8.
  EXPECT_NEAR(sound->GetInstance()->GetVolume(), 0.2f + 0.6f * 4 / 14, 1e-5);
  EXPECT_GT(Peak(), 0);
}

}  // namespace
}  // namespace Kit
