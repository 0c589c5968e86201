/*
 * These tests fire single particle systems, step them a fixed number of times and compare ages,
 * counts, particle values, sounds and draw records with values worked out separately. Most advance
 * by exactly one step per update, so a step count can stand for a time. Randomness is held down in
 * two ways: the generator is seeded, and one test repeats its draws with ParticleDraws. A plain
 * model of the step, kept in ParticleReference.h, serves as a second opinion on moving particles.
 * Sound ids 3 and 4 are also the keys under which the sound manager records its requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "app/core/FloatHelpers.h"
#include "app/core/Random.h"
#include "particles/ParticleReference.h"
#include "particles/ParticleTestSupport.h"
#include "particles/hgeParticleSystem.h"
#include "support/SeededResources.h"
#include "support/TestRegistry.h"

namespace {

using HGE::hgeParticleSystem;
using HGE::Particle;
using HGE::THgeParticleSystemInfo;

constexpr float kStep = hgeParticleSystem::kStep;

// The particle generator's draws worked out here, not by the function under
// test: state = state * 214013 + 2531011, and its top sixteen bits scaled
// into the range in single precision.
class ParticleDraws {
 public:
  // The seed has to be the one given to Kit::SeedRandFloat for both sequences to agree.
  explicit ParticleDraws(std::uint32_t seed) : mState(seed) {}
  float operator()(float min, float max) {
    // Unsigned arithmetic wraps at 32 bits, which the sequence relies on.
    mState = mState * 214013u + 2531011u;
    // Both ends can be reached, as the top sixteen bits run from 0 to 65535. Seed 0 gives state
    // 2531011, whose top bits are 38, so a draw from 0 to 1 returns about 0.00058. A min above max
    // works too and runs downwards.
    return min + (max - min) * static_cast<float>(mState >> 16) / 65535.0f;
  }

 private:
  std::uint32_t mState;
};

// n steps summed in single precision, as the system sums them.
float Steps(int n) {
  // A product n * kStep is rounded once while a running sum is rounded at each addition, so the
  // two can differ in the last bits and fail the exact comparisons.
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) sum += kStep;
  return sum;
}

// The location members are integers that hold the bits of floats. Assigning the float would
// convert it to a whole number, so the bits are copied.
void SetLocation(THgeParticleSystemInfo& info, float x, float y) {
  std::memcpy(&info.vecLocation.mX, &x, sizeof x);
  std::memcpy(&info.vecLocation.mY, &y, sizeof y);
}

// One update per step. A single call with n steps' worth of time could round to one step fewer.
void RunSteps(hgeParticleSystem& ps, int n) {
  for (int i = 0; i < n; ++i) ps.Update(kStep);
}

class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() {
    mRegistry.SetResourceManager(mResources);
    mRegistry.SetSoundManager(mSounds);
    mImage = mResources->AddImage("IMAGE_SPARK", 16.0f, 8.0f);
    mResources->AddSound("SOUND_START", 3);
    mResources->AddSound("SOUND_END", 4);
    // A fixed seed makes each test draw the same values in each run.
    Kit::SeedRandFloat(777);
  }

  // A system with the description, its texture set.
  std::unique_ptr<hgeParticleSystem> Make(const THgeParticleSystemInfo& info) {
    // The description goes in before ResolveSounds, which works on the sound paths in it.
    auto ps = std::make_unique<hgeParticleSystem>();
    ps->GetInfo() = info;
    ps->SetImage(mResources->GetImage("IMAGE_SPARK"));
    ps->ResolveSounds();
    return ps;
  }

  KitTest::TestRegistry mRegistry;
  std::shared_ptr<KitTest::SeededResourceManager> mResources =
      std::make_shared<KitTest::SeededResourceManager>();
  std::shared_ptr<KitTest::CountingSoundManager> mSounds =
      std::make_shared<KitTest::CountingSoundManager>();
  Kit::Image* mImage = nullptr;
};

TEST_F(ParticleSystemTest, UpdateRunsWholeStepsOfAThirtiethAndKeepsTheRest) {
  THgeParticleSystemInfo info = KitTest::PlainInfo();
  info.fLifetime = 100.0f;
  auto ps = Make(info);
  ps->Fire();
  ps->Update(0.1f);
  // Three steps add up to slightly more than 0.1f, so only two of them run and almost a whole step
  // is left in the timer.
  EXPECT_EQ(ps->GetAge(), Steps(2));
  EXPECT_EQ(ps->GetStepTimer(), 0.1f - kStep - kStep);
  EXPECT_LT(ps->GetStepTimer(), kStep);
  ps->Update(0.1f);
  ps->Update(0.1f);
  // The same shortfall carries on: 0.3 s gives eight steps, not nine.
  EXPECT_EQ(ps->GetAge(), Steps(8));

  // Nearly a full step was waiting in the timer. Fire has to clear it along with the age, or the
  // next 0.02 s would already complete a step.
  ps->Fire();
  ps->Update(0.02f);
  EXPECT_EQ(ps->GetAge(), 0.0f);
  // Together 0.04 s, enough for one step.
  ps->Update(0.02f);
  EXPECT_EQ(ps->GetAge(), Steps(1));
}

TEST_F(ParticleSystemTest, EmissionCarriesItsResidueAndFireEmitsAtOnce) {
  struct Case {
    float emission;
    // Live particles after each of four steps. At 45 per second the sums are 1.5 + 1 = 2.5, 0.5 +
    // 1.5 = 2, 1.5 and 2, so 2, 2, 1 and 2 are born and the fractions carry over.
    int alive[4];
  };
  const Case cases[] = {
      // 1.5 a step: 1.5 + the residue of 1 that Fire leaves, then 0.5 carried.
      {45.0f, {2, 4, 5, 7}},
      // Far below one a step: only the first step emits.
      {1.0f, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.emission);
    THgeParticleSystemInfo info = KitTest::PlainInfo();
    info.nEmission = c.emission;
    auto ps = Make(info);
    // A system that has not been fired and is not infinite steps without emitting.
    RunSteps(*ps, 1);
    EXPECT_EQ(ps->GetAliveCount(), 0) << "not fired";
    ps->Fire();
    for (const int alive : c.alive) {
      RunSteps(*ps, 1);
      EXPECT_EQ(ps->GetAliveCount(), alive);
    }
  }
}

// Repeats the births of a particle draw by draw from the same seed. A change in the number or
// order of draws in the system shifts each value after it and fails this test.
TEST_F(ParticleSystemTest, ANewParticleDrawsItsValuesInOrderAndThenMoves) {
  THgeParticleSystemInfo info;
  // A negative lifetime never runs out.
  info.fLifetime = -1.0f;
  info.fParticleLifeMin = 1.0f;
  info.fParticleLifeMax = 3.0f;
  SetLocation(info, 10.0f, 20.0f);
  info.fDirection = 0.5f;
  info.fSpread = 1.0f;
  info.fSpeedMin = 1.0f;
  info.fSpeedMax = 2.0f;
  info.fGravityMin = 0.1f;
  info.fGravityMax = 0.3f;
  info.fRadialAccelMin = -1.0f;
  info.fRadialAccelMax = 1.0f;
  info.fTangentialAccelMin = 0.5f;
  info.fTangentialAccelMax = 1.0f;
  info.fSizeStart = 2.0f;
  info.fSizeEnd = 4.0f;
  info.fSizeVar = 0.5f;
  info.fSpinStart = 1.0f;
  info.fSpinEnd = 3.0f;
  info.fSpinVar = 0.25f;
  info.m_colorsActive = 2;
  info.m_colors[0] = {1.0f, 0.5f, 0.0f, 1.0f};
  info.m_colors[1] = {0.0f, 0.0f, 1.0f, 0.0f};
  info.fColorVar = 0.5f;
  info.fAlphaVar = 0.25f;
  auto ps = Make(info);
  ps->Fire();
  // Seeded after Fire and right before the step, so that the first draw of the sequence is the
  // particle's first one.
  Kit::SeedRandFloat(4242);
  RunSteps(*ps, 1);
  ASSERT_EQ(ps->GetAliveCount(), 1);

  // The same draws, in the order the Part gives them. The emitter moved
  // from (0, 0), where a system that was never placed starts.
  ParticleDraws R(4242);
  // Each draw has a statement of its own, because C++ does not fix the order in which the operands
  // of one expression are evaluated.
  const float life = R(1.0f, 3.0f);
  // One fraction for both axes: the particle is born on the straight line between the emitter's
  // last place and its present one.
  const float along = R(0.0f, 1.0f);
  float x = 10.0f * along;
  float y = 20.0f * along;
  // Then up to 2 units of scatter on each axis, drawn separately.
  x += R(-2.0f, 2.0f);
  y += R(-2.0f, 2.0f);
  // The quarter turn makes direction 0 point along negative y. The spread of 1 is centred on the
  // direction, adding between -0.5 and 0.5.
  const float angle = 0.5f - 1.5707964f + R(0.0f, 1.0f) - 0.5f;
  const float speed = R(1.0f, 2.0f);
  const float gravity = R(0.1f, 0.3f);
  const float radial = R(-1.0f, 1.0f);
  const float tangential = R(0.5f, 1.0f);
  // A start value lies between the start and a share of the way to the end: 2 + (4 - 2) * 0.5 = 3
  // is the upper limit here.
  const float size = R(2.0f, 3.0f);
  const float spin = R(1.0f, 1.5f);
  // The colours follow the same rule with fColorVar. Red goes from 1 towards 0, so its range runs
  // downwards, to 1 + (0 - 1) * 0.5 = 0.5.
  const float red = R(1.0f, 0.5f);
  const float green = R(0.5f, 0.25f);
  const float blue = R(0.0f, 0.5f);
  // Alpha has a share of its own, fAlphaVar: 1 + (0 - 1) * 0.25 = 0.75.
  const float alpha = R(1.0f, 0.75f);

  const Particle& p = ps->GetParticle(0);
  // The step that creates a particle does not age or move it.
  EXPECT_EQ(p.age, 0.0f);
  EXPECT_FLOAT_EQ(p.terminalAge, life);
  EXPECT_FLOAT_EQ(p.locationX, x);
  EXPECT_FLOAT_EQ(p.locationY, y);
  EXPECT_FLOAT_EQ(p.velocityX, std::cos(angle) * speed);
  EXPECT_FLOAT_EQ(p.velocityY, std::sin(angle) * speed);
  EXPECT_FLOAT_EQ(p.gravity, gravity);
  EXPECT_FLOAT_EQ(p.radialAccel, radial);
  EXPECT_FLOAT_EQ(p.tangentialAccel, tangential);
  EXPECT_FLOAT_EQ(p.size, size);
  // A rate per second, worked out from the size that was drawn, so the particle reaches the end
  // size exactly when its life is over.
  EXPECT_FLOAT_EQ(p.sizeDelta, (4.0f - size) / life);
  EXPECT_FLOAT_EQ(p.spin, spin);
  EXPECT_FLOAT_EQ(p.spinDelta, (3.0f - spin) / life);
  EXPECT_FLOAT_EQ(p.color.r, red);
  EXPECT_FLOAT_EQ(p.color.g, green);
  EXPECT_FLOAT_EQ(p.color.b, blue);
  EXPECT_FLOAT_EQ(p.color.a, alpha);
  // With two stops the single segment spans the whole life.
  EXPECT_FLOAT_EQ(p.segmentDelta[0].b, (1.0f - blue) / life);

  // One step later it has been pushed away from the emitter and along.
  const float dx = x - 10.0f;
  const float dy = y - 20.0f;
  // The system's approximate inverse square root has to be used here as well. An exact one differs
  // by more than the few last bits that EXPECT_FLOAT_EQ allows.
  const float inverse = Kit::FastInvSqrt(dx * dx + dy * dy);
  const float nx = dx * inverse;
  const float ny = dy * inverse;
  // The radial pull acts along (nx, ny) and the tangential one at right angles to it, along (-ny,
  // nx).
  const float vx = std::cos(angle) * speed + (nx * radial - ny * tangential) * kStep;
  const float vy =
      std::sin(angle) * speed + (ny * radial + nx * tangential) * kStep + gravity * kStep;
  RunSteps(*ps, 1);
  const Particle& moved = ps->GetParticle(0);
  EXPECT_FLOAT_EQ(moved.age, kStep);
  EXPECT_FLOAT_EQ(moved.velocityX, vx);
  EXPECT_FLOAT_EQ(moved.velocityY, vy);
  // The whole velocity is added at each step, without the step's length. Speeds are therefore in
  // units per step, while accelerations are per second.
  EXPECT_FLOAT_EQ(moved.locationX, x + vx);
  EXPECT_FLOAT_EQ(moved.locationY, y + vy);
  EXPECT_FLOAT_EQ(moved.size, size + (4.0f - size) / life * kStep);
  EXPECT_FLOAT_EQ(moved.color.a, alpha + (0.0f - alpha) / life * kStep);
}

TEST_F(ParticleSystemTest, ATimedSystemEmitsSixtyStepsThenPlaysItsEndSoundOnce) {
  THgeParticleSystemInfo info = KitTest::PlainInfo();
  // Two particles a step.
  info.nEmission = 60.0f;
  info.fLifetime = 2.0f;
  info.m_soundStartPath = "D:\\art\\data\\Game\\SOUND_START";
  info.m_soundEndPath = "SOUND_END";
  auto ps = Make(info);
  // Everything up to the tool's data folder has been cut from the path, leaving the name under
  // which the sound is registered.
  EXPECT_EQ(ps->GetInfo().m_soundStartPath, "SOUND_START");
  EXPECT_EQ(ps->GetStartSoundId(), 3);
  EXPECT_EQ(ps->GetEndSoundId(), 4);
  ps->Fire();
  RunSteps(*ps, 60);
  // After sixty steps the system is still running, so the end has to come in the next one.
  EXPECT_GE(ps->GetAge(), 0.0f);
  EXPECT_LT(ps->GetAge(), 2.0f);
  // Three in the first step (two and Fire's residue), two in each other.
  EXPECT_EQ(ps->GetAliveCount(), 121);
  EXPECT_EQ(mSounds->mRequests[4], 0);
  ASSERT_EQ(mSounds->mGiven[3].size(), 1u);
  EXPECT_EQ(mSounds->mGiven[3][0]->mPlays, 1);
  EXPECT_TRUE(mSounds->mGiven[3][0]->mAutoRelease);

  // This step finds the lifetime over: it stops the system, emits nothing and starts the end
  // sound.
  RunSteps(*ps, 1);
  EXPECT_EQ(ps->GetAge(), hgeParticleSystem::kAgeStopped);
  EXPECT_EQ(ps->GetAliveCount(), 121);
  ASSERT_EQ(mSounds->mGiven[4].size(), 1u);
  EXPECT_EQ(mSounds->mGiven[4][0]->mPlays, 1);
  EXPECT_FALSE(mSounds->mGiven[4][0]->mLooping);

  // The start sound has finished; firing again plays neither sound again.
  mSounds->mGiven[3][0]->mReleased = true;
  // The second run lasts 70 steps and so passes its end again, which would show in the request
  // counts if either sound were allowed a second time.
  ps->Fire();
  RunSteps(*ps, 70);
  EXPECT_EQ(mSounds->mRequests[3], 1);
  EXPECT_EQ(mSounds->mRequests[4], 1);
  EXPECT_EQ(mSounds->mGiven[3][0]->mPlays, 1);
  // Particles live their ten seconds and die.
  RunSteps(*ps, 300);
  EXPECT_EQ(ps->GetAliveCount(), 0);
}

TEST_F(ParticleSystemTest, TheStartSoundWaitsForItsDelayAndForAChannel) {
  THgeParticleSystemInfo info = KitTest::PlainInfo();
  info.m_soundStartPath = "SOUND_START";
  info.m_delaySoundStart = 0.1f;
  info.m_loopedSound = true;
  auto ps = Make(info);
  mSounds->mChannels = false;
  // Two steps are about 0.067 s, less than the delay of 0.1 s. The system is never fired in this
  // test, so the delay runs without Fire.
  RunSteps(*ps, 2);
  EXPECT_EQ(mSounds->mRequests[3], 0);
  RunSteps(*ps, 2);
  // The delay is over at the third step, and both the third and the fourth step ask in vain.
  EXPECT_EQ(mSounds->mRequests[3], 2) << "asked again at every step";
  mSounds->mChannels = true;
  RunSteps(*ps, 2);
  // One sound for two steps: once it has been given a sound, the system stops asking.
  ASSERT_EQ(mSounds->mGiven[3].size(), 1u);
  const auto& sound = mSounds->mGiven[3][0];
  EXPECT_TRUE(sound->mLooping);

  ps->SetPaused(true);
  EXPECT_EQ(sound->mPauses, 1);
  ps->SetPaused(false);
  // The first play is the start itself and the second is the resume after the pause.
  EXPECT_EQ(sound->mPlays, 2);
}

TEST_F(ParticleSystemTest, AnInfiniteSystemEmitsBeforeFireAndFreezesItsAgeAtTheEnd) {
  THgeParticleSystemInfo info = KitTest::PlainInfo();
  // One particle a step.
  info.nEmission = 30.0f;
  info.fLifetime = 1.0f;
  auto ps = Make(info);
  ps->SetInfinite(true);
  RunSteps(*ps, 3);
  EXPECT_GT(ps->GetAliveCount(), 0);
  // Emitting before Fire does not start the clock.
  EXPECT_EQ(ps->GetAge(), hgeParticleSystem::kAgeStopped);

  ps->Fire();
  int steps = 0;
  // The limit of 100 ends the loop even if the system never reports that it is stopping.
  while (!ps->IsStopping() && steps < 100) {
    RunSteps(*ps, 1);
    ++steps;
  }
  EXPECT_EQ(steps, 30);
  const float frozen = ps->GetAge();
  // A timed system would have its age set to kAgeStopped at this point. An infinite one keeps the
  // age it had reached.
  EXPECT_GE(frozen, 1.0f);
  const int alive = ps->GetAliveCount();
  RunSteps(*ps, 5);
  EXPECT_EQ(ps->GetAge(), frozen);
  // Emission has ended and no particle is old enough to die, so the count stands still.
  EXPECT_EQ(ps->GetAliveCount(), alive);

  // StopOrFinish ends emission each mode's own way.
  ps->Fire();
  ps->StopOrFinish();
  EXPECT_TRUE(ps->IsStopping());
  // No step has run since Fire, so the age is still 0 and freezing leaves it there.
  EXPECT_EQ(ps->GetAge(), 0.0f);
  ps->SetInfinite(false);
  ps->StopOrFinish();
  // With infinite switched off, the same call goes the way of a timed system and marks it stopped.
  EXPECT_EQ(ps->GetAge(), hgeParticleSystem::kAgeStopped);
}

// The age leaves kAgeStopped only when the system is fired, so the first step with another age is
// the step in which the move took place.
TEST_F(ParticleSystemTest, ADelayedMovePlacesAndFiresInTheStepItRunsOut) {
  struct Case {
    const char* name;
    // A delay that reaches exactly zero counts as run out, so two steps' worth fires in step 2. A
    // tenth of a second fires in step 3, and a negative delay never does.
    float delay;
    bool paused;
    int firedAtStep;  // 0: never within ten steps
  };
  const Case cases[] = {
      {"a tenth", 0.1f, false, 3},
      {"exactly two steps", 0.06666667f, false, 2},
      {"paused", 0.1f, true, 0},
      {"negative", -1.0f, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THgeParticleSystemInfo info = KitTest::PlainInfo();
    info.fLifetime = 100.0f;
    auto ps = Make(info);
    // Set before the move, since a paused system must not count the delay down.
    ps->SetPaused(c.paused);
    ps->MoveTo(30.0f, 40.0f, c.delay);
    int fired = 0;
    for (int step = 1; step <= 10 && fired == 0; ++step) {
      RunSteps(*ps, 1);
      if (ps->GetAge() != hgeParticleSystem::kAgeStopped) fired = step;
    }
    EXPECT_EQ(fired, c.firedAtStep);
    if (fired != 0) {
      EXPECT_EQ(ps->GetTransform().GetTranslation().x, 30.0f);
      EXPECT_EQ(ps->GetTransform().GetTranslation().y, 40.0f);
      EXPECT_EQ(ps->GetAge(), kStep) << "fired before the step aged it";
    } else {
      // Without firing there is no placing either: the system is still where it started.
      EXPECT_EQ(ps->GetTransform().GetTranslation().x, 0.0f);
    }
  }
}

TEST_F(ParticleSystemTest, TransformsScalesAndColoursAreKeptAsSet) {
  THgeParticleSystemInfo info = KitTest::PlainInfo();
  info.nEmission = 60.0f;
  auto ps = Make(info);
  ps->MoveTo(5.0f, 6.0f, 0.0f);
  RunSteps(*ps, 1);
  ASSERT_GT(ps->GetAliveCount(), 0);
  // A particle takes a copy of the emitter's transform when it is born.
  EXPECT_EQ(ps->GetParticle(0).transform.m20, 5.0f);

  ps->SetTransform(Kit::KitTransform2D::MakeTranslation(50.0f, 60.0f), true);
  // With true, the particles already flying keep the transform they had. With false, as below,
  // they move along with the emitter.
  EXPECT_EQ(ps->GetParticle(0).transform.m20, 5.0f);
  ps->SetTransform(Kit::KitTransform2D::MakeTranslation(70.0f, 80.0f), false);
  EXPECT_EQ(ps->GetParticle(0).transform.m20, 70.0f);

  ps->SetScale(0.0f);
  // The scale is held between 0.01 and 100, so it can never become zero.
  EXPECT_EQ(ps->GetScale(), 0.01f);
  ps->SetScale(1000.0f);
  EXPECT_EQ(ps->GetScale(), 100.0f);

  ps->SetColorMultiplied(2.0f, -1.0f, 0.5f, 1.0f);
  float r, g, b, a;
  ps->GetTint(&r, &g, &b, &a);
  // Each channel is limited to the range 0 to 1 on its own: 2 becomes 1, -1 becomes 0, and 0.5
  // stays.
  EXPECT_EQ(r, 1.0f);
  EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(b, 0.5f);
  ps->SetBaseColor(0.25f, 0.5f, 3.0f, 0.5f);
  ps->GetBaseColor(&r, &g, &b, &a);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(a, 0.5f);

  // Without an end to the lifetime the answer is the largest float.
  EXPECT_EQ(ps->GetMaxDuration(), 3.4028235e38f);
  ps->GetInfo().fLifetime = 2.0f;
  // Two seconds of emission plus the ten seconds that the last particle may live.
  EXPECT_EQ(ps->GetMaxDuration(), 12.0f);

  // A copy takes the particles and the emitter's state, not a pending move.
  ps->MoveTo(1.0f, 2.0f, 0.5f);
  const auto copy = HGE::AsParticleSystem(ps->CopyFromPrototype());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetAliveCount(), ps->GetAliveCount());
  EXPECT_EQ(copy->GetImage(), mImage);
  EXPECT_EQ(copy->GetScale(), 100.0f);
  // Twenty steps are about 0.67 s, beyond the delay of 0.5 s. Only the original has a move
  // waiting, so only the original goes to x = 1.
  RunSteps(*copy, 20);
  EXPECT_EQ(copy->GetTransform().m20, 70.0f);
  RunSteps(*ps, 20);
  EXPECT_EQ(ps->GetTransform().m20, 1.0f);
}

TEST_F(ParticleSystemTest, ColoursRunThroughTheirSegments) {
  // Two stops: one segment over the whole life, to exactly the last stop.
  THgeParticleSystemInfo info = KitTest::PlainInfo();
  info.fParticleLifeMin = info.fParticleLifeMax = 1.0f;
  info.m_colors[0] = {1.0f, 0.0f, 0.0f, 1.0f};
  info.m_colors[1] = {0.0f, 1.0f, 0.0f, 0.0f};
  auto two = Make(info);
  two->Fire();
  // The first step only creates the particle, so its age is now fifteen steps, about half of its
  // life of 1.
  RunSteps(*two, 16);
  const Particle& p = two->GetParticle(0);
  EXPECT_FLOAT_EQ(p.color.r, 1.0f - p.age);
  EXPECT_FLOAT_EQ(p.color.g, p.age);

  // Four stops with periods 0.25 and 0.5 over a life of 2: segments start
  // at 0, 0.5 and 0.5 + 1.5 x 0.5 = 1.25.
  info.fParticleLifeMin = info.fParticleLifeMax = 2.0f;
  info.m_colorsActive = 4;
  info.m_colTimePeriods[0] = 0.25f;
  info.m_colTimePeriods[1] = 0.5f;
  info.m_colors[2] = {0.0f, 0.0f, 1.0f, 1.0f};
  info.m_colors[3] = {1.0f, 1.0f, 1.0f, 0.5f};
  auto four = Make(info);
  four->Fire();
  // One probe for each segment. The particle is one step younger than the count says, so its ages
  // are about 0.3, 0.97 and 1.63 s, which lie in the segments starting at 0, 0.5 and 1.25.
  struct Probe {
    int steps;
    float start;
    HGE::hgeColor from, to;
    // The length of the segment in seconds: 0.5, then 1.25 - 0.5 = 0.75, then 2 - 1.25 = 0.75.
    float span;
  };
  const Probe probes[] = {
      {10, 0.0f, info.m_colors[0], info.m_colors[1], 0.5f},
      {30, 0.5f, info.m_colors[1], info.m_colors[2], 0.75f},
      {50, 1.25f, info.m_colors[2], info.m_colors[3], 0.75f},
  };
  int done = 0;
  for (const Probe& probe : probes) {
    // The step counts are totals from the start, so only the difference is run.
    RunSteps(*four, probe.steps - done);
    done = probe.steps;
    const Particle& q = four->GetParticle(0);
    // How far the particle is through its segment, from 0 to 1.
    const float t = (q.age - probe.start) / probe.span;
    SCOPED_TRACE(q.age);
    EXPECT_NEAR(q.color.r, probe.from.r + (probe.to.r - probe.from.r) * t, 1e-5);
    EXPECT_NEAR(q.color.b, probe.from.b + (probe.to.b - probe.from.b) * t, 1e-5);
    EXPECT_NEAR(q.color.a, probe.from.a + (probe.to.a - probe.from.a) * t, 1e-5);
  }
}

// Every live particle, stepped, holds exactly the values of a plain model
// of the step: all forces at work, two to four colour stops, an emitter
// that moves, colour periods changed while particles live, and particles
// dying and being born all along.
TEST_F(ParticleSystemTest, SteppedParticlesMatchAPlainModelBitForBit) {
  for (const int stops : {2, 3, 4}) {
    SCOPED_TRACE(stops);
    THgeParticleSystemInfo info;
    // Ten births a step keep a few hundred particles alive, below the limit on storage.
    info.nEmission = 300.0f;
    info.fLifetime = -1.0f;
    info.fParticleLifeMin = 0.2f;
    info.fParticleLifeMax = 1.5f;
    info.fSpread = 6.2831855f;
    info.fSpeedMin = 0.5f;
    info.fSpeedMax = 3.0f;
    info.fGravityMin = -2.0f;
    info.fGravityMax = 2.0f;
    info.fRadialAccelMin = -5.0f;
    info.fRadialAccelMax = 5.0f;
    info.fTangentialAccelMin = -5.0f;
    info.fTangentialAccelMax = 5.0f;
    info.fSizeStart = 1.0f;
    info.fSizeEnd = 3.0f;
    info.fSizeVar = 0.5f;
    info.fSpinEnd = 4.0f;
    info.fSpinVar = 0.5f;
    info.m_colorsActive = stops;
    info.m_colTimePeriods[0] = 0.3f;
    info.m_colTimePeriods[1] = 0.6f;
    info.m_colors[0] = {1.0f, 0.2f, 0.0f, 1.0f};
    info.m_colors[1] = {0.1f, 0.9f, 0.3f, 0.7f};
    info.m_colors[2] = {0.0f, 0.0f, 1.0f, 0.4f};
    info.m_colors[3] = {0.5f, 0.5f, 0.5f, 0.0f};
    info.fColorVar = 0.5f;
    info.fAlphaVar = 0.5f;
    SetLocation(info, 100.0f, 50.0f);
    auto ps = Make(info);
    ps->Fire();
    int mostAlive = 0;
    for (int step = 0; step < 120; ++step) {
      // Moving the emitter every ten steps changes the point that the radial and tangential forces
      // refer to for particles already in flight.
      if (step % 10 == 0) SetLocation(ps->GetInfo(), 100.0f + step, 50.0f - step * 0.5f);
      // Particles alive at this moment keep the colour rates of their birth, while their segment
      // is looked up with the new period.
      if (step == 60) ps->GetInfo().m_colTimePeriods[0] = 0.5f;
      // The order matters here. The particles are copied after the description has changed and
      // before the system steps, so that model and system start from the same values under the
      // same settings.
      std::vector<Particle> expected = KitTest::LiveParticles(*ps);
      KitTest::ReferenceStep(expected, ps->GetInfo(), kStep);
      ps->Update(kStep);
      // Only as many particles as the model kept are compared. The newborn ones come after them
      // and are left out.
      ASSERT_EQ(KitTest::FirstDifference(*ps, expected), "") << "step " << step;
      mostAlive = std::max(mostAlive, ps->GetAliveCount());
    }
    // Guards against an empty success, since comparing no particles would also find no difference.
    EXPECT_GT(mostAlive, 100);
  }
}

TEST_F(ParticleSystemTest, StorageHoldsAtMostFiveHundredParticles) {
  THgeParticleSystemInfo info = KitTest::PlainInfo();
  // Over thirty million births are due in one step, far more than can be stored.
  info.nEmission = 1.0e9f;
  auto ps = Make(info);
  ps->Fire();
  RunSteps(*ps, 1);
  EXPECT_EQ(ps->GetAliveCount(), hgeParticleSystem::kMaxParticles);
  RunSteps(*ps, 3);
  // Full storage stays full and takes no more, as no particle dies within these steps.
  EXPECT_EQ(ps->GetAliveCount(), hgeParticleSystem::kMaxParticles);
}

TEST_F(ParticleSystemTest, EmitterShapesKeepParticlesInsideThem) {
  struct Case {
    int shape;
    // The lambdas capture nothing, which is what lets them be stored as plain function pointers.
    bool (*inside)(float x, float y);
  };
  const Case cases[] = {
      {HGE::EMITTER_ELLIPSE,
       [](float x, float y) { return (x * x) / 400.0f + (y * y) / 100.0f <= 1.0001f; }},
      {HGE::EMITTER_RECTANGLE,
       [](float x, float y) { return std::fabs(x) <= 20.0f && std::fabs(y) <= 10.0f; }},
      {9, [](float x, float y) { return x == 0.0f && y == 0.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    THgeParticleSystemInfo info = KitTest::PlainInfo();
    // 100 a step and the one that Fire adds make the 101 expected below.
    info.nEmission = 3000.0f;
    info.fSpeedMin = info.fSpeedMax = 0.0f;
    // The shape number 9 stands for one that is neither ellipse nor rectangle: each particle must
    // then be born exactly at the emitter.
    info.m_emiterShape = c.shape;
    // Half the extent on each axis, so the shapes reach from -20 to 20 in x and from -10 to 10 in
    // y.
    info.m_shapeSizeA = 20.0f;
    info.m_shapeSizeB = 10.0f;
    auto ps = Make(info);
    ps->Fire();
    RunSteps(*ps, 1);
    ASSERT_EQ(ps->GetAliveCount(), 101);
    float widest = 0.0f;
    for (int i = 0; i < ps->GetAliveCount(); ++i) {
      const Particle& p = ps->GetParticle(i);
      EXPECT_TRUE(c.inside(p.locationX, p.locationY)) << p.locationX << ", " << p.locationY;
      widest = std::max(widest, std::fabs(p.locationX));
    }
    // Being inside is not enough, as particles all born at the centre would pass too. At least one
    // has to be beyond half the width.
    if (c.shape != 9) {
      EXPECT_GT(widest, 10.0f) << "spread over the shape";
    }
  }
}

TEST_F(ParticleSystemTest, RenderDrawsEveryParticleInOneBatch) {
  THgeParticleSystemInfo info = KitTest::PlainInfo();
  info.nEmission = 30.0f;
  info.mbAdditiveBlend = true;
  // With equal start and end the spin and the size stay constant, which keeps the expected
  // matrices simple.
  info.fSpinStart = info.fSpinEnd = 0.75f;
  info.fSizeStart = info.fSizeEnd = 1.5f;
  SetLocation(info, 4.0f, -2.0f);
  auto ps = Make(info);
  Kit::KitTransform2D place =
      Kit::KitTransform2D::MakeRotation(0.5f) * Kit::KitTransform2D::MakeTranslation(100.0f, 50.0f);
  ps->SetTransform(place, false);
  ps->Fire();
  RunSteps(*ps, 3);
  ps->SetScale(2.0f);
  // The tint and the base colour are both multiplied into each particle's own colour.
  ps->SetColorRGBA(255, 0, 0, 128);
  ps->SetBaseColorRGBA(255, 255, 255, 128);

  KitTest::InstanceCapture g;
  // Image colour, linear filter and pixel snap start out opposite to what the checks below expect,
  // so a pass means that Render set them itself.
  g.SetDrawMode(0);
  g.SetImageColorFlag(false);
  g.SetLinearFilter(false);
  g.SetPixelSnap(true);
  g.SetTextureWrapMode(0);
  ps->Render(&g);
  ASSERT_EQ(g.mBatches.size(), 1u);
  EXPECT_EQ(g.mImages[0], mImage);
  const std::vector<Kit::ImageInstance>& batch = g.mBatches[0];
  ASSERT_EQ(static_cast<int>(batch.size()), ps->GetAliveCount());
  const Kit::GraphicsState& state = g.GetState();
  EXPECT_EQ(state.dstBlend, Kit::BlendFactor::One) << "additive";
  EXPECT_TRUE(state.imageColor);
  EXPECT_TRUE(state.blending);
  EXPECT_TRUE(state.linearFilter);
  EXPECT_FALSE(state.pixelSnap);
  EXPECT_EQ(state.wrapMode, Kit::AddressMode::Clamp);
  // The state's colour is plain white, because each record in the batch carries its colour itself.
  EXPECT_EQ(state.color, Kit::Color(255, 255, 255, 255));

  for (int i = 0; i < ps->GetAliveCount(); ++i) {
    SCOPED_TRACE(i);
    const Particle& p = ps->GetParticle(i);
    const Kit::ImageInstance& record = batch[static_cast<std::size_t>(i)];
    // Positions count from the emitter at (4, -2), hence minus 4 and plus 2, and only that offset
    // goes through the system's transform.
    const Kit::KitVector2 at = place.TransformPoint({p.locationX - 4.0f, p.locationY + 2.0f});
    // The angle is the system's 0.5 plus spin times age, and the scale of 3 is the particle's size
    // of 1.5 times the system's 2. The translation stands last so that it is neither turned nor
    // scaled.
    const Kit::KitTransform2D expected = Kit::KitTransform2D::MakeRotation(0.5f + p.spin * p.age) *
                                         Kit::KitTransform2D::MakeScale(3.0f, 3.0f) *
                                         Kit::KitTransform2D::MakeTranslation(at.x, at.y);
    Kit::KitMatrix3 matrix;
    expected.CopyToMatrix3(matrix);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(record.transform.m[k], matrix.m[k], 1e-4) << k;
    EXPECT_EQ(record.width, 16.0f);
    EXPECT_EQ(record.height, 8.0f);
    EXPECT_EQ(record.srcX, 0.0f);
    // The source rectangle is given as a share of the texture, so 1 means its full width.
    EXPECT_EQ(record.srcW, 1.0f);
    EXPECT_EQ(record.srcH, 1.0f);
    // White particles through a red tint, alpha 128/255 twice over.
    EXPECT_EQ(record.color, 0x40FF0000u);
  }

  // Without an image nothing is drawn and no state is touched.
  KitTest::InstanceCapture untouched;
  untouched.SetPixelSnap(true);
  // Made from the system above, so the missing image is what keeps it from drawing.
  auto bare = std::make_unique<hgeParticleSystem>(ps.get());
  bare->SetImage(nullptr);
  bare->Render(&untouched);
  EXPECT_TRUE(untouched.mBatches.empty());
  // Still set, which shows that Render returned before it changed any state.
  EXPECT_TRUE(untouched.GetState().pixelSnap);
}

}  // namespace
