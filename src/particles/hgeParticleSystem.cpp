#include "particles/hgeParticleSystem.h"

#include "app/core/FloatHelpers.h"
#include "app/core/Random.h"
#include "app/core/System.h"
#include "sound/SoundInstance.h"
#include "sound/SoundManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace HGE {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

// The first system made seeds the particle generator, once per process.
void SeedOnFirstSystem() {
  static bool seeded = false;
  if (seeded) return;
  seeded = true;
  Kit::SeedRandFloat(0);
}

float Draw(float min, float max) { return Kit::ParticleRandFloat(min, max); }

// A new instance of the sound, playing; empty when none can be had.
std::shared_ptr<Kit::SoundInstance> PlaySoundOnce(int id, bool looping) {
  const std::shared_ptr<Kit::SoundManager> sounds = Kit::System::GetSoundManager();
  if (!sounds) return {};
  std::shared_ptr<Kit::SoundInstance> sound = sounds->GetSoundInstance(static_cast<unsigned>(id));
  if (sound) sound->Play(looping, true);
  return sound;
}

hgeColor Times(const hgeColor& a, const hgeColor& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Clamped(float value, float low, float high) { return std::min(std::max(value, low), high); }

// The loops of a step run down whole lanes of particle values, each
// particle on its own and with no branch, so that the compiler can work on
// several at once; the lanes never overlap. Each is also compiled for
// AVX2 (eight particles a time, and no fused multiply-add, so the values
// are the same), taken where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
#define KIT_LANE_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define KIT_LANE_LOOP
#endif

// Adds dt to every age; true when a particle has reached its end.
KIT_LANE_LOOP bool AgeAll(float* __restrict age, const float* __restrict terminalAge, int n,
                          float dt) {
  int ended = 0;
  for (int i = 0; i < n; ++i) {
    const float a = age[i] + dt;
    age[i] = a;
    ended |= a < terminalAge[i] ? 0 : 1;
  }
  return ended != 0;
}

// Radial and tangential pull from the emitter at (ex, ey), gravity, then
// the move by the whole velocity: velocities are per step.
KIT_LANE_LOOP void PushAll(float* __restrict x, float* __restrict y, float* __restrict vx,
                           float* __restrict vy, float* __restrict spin, float* __restrict size,
                           const float* __restrict gravity, const float* __restrict radial,
                           const float* __restrict tangential, const float* __restrict spinDelta,
                           const float* __restrict sizeDelta, int n, float ex, float ey, float dt) {
  for (int i = 0; i < n; ++i) {
    float nx = x[i] - ex;
    float ny = y[i] - ey;
    const float inverse = Kit::FastInvSqrt(nx * nx + ny * ny);
    nx *= inverse;
    ny *= inverse;
    float velocityY = vy[i] + (ny * radial[i] + nx * tangential[i]) * dt;
    vx[i] += (nx * radial[i] + -ny * tangential[i]) * dt;
    velocityY += gravity[i] * dt;
    vy[i] = velocityY;
    x[i] += vx[i];
    y[i] += velocityY;
    spin[i] += spinDelta[i] * dt;
    size[i] += sizeDelta[i] * dt;
  }
}

// One channel of each particle's colour, along the segment its age is in
// (of segments 0 to last), from that segment's start; which segment is a
// choice of values.
KIT_LANE_LOOP void ColorAll(float* __restrict color, const float* __restrict age,
                            const float* __restrict end0, const float* __restrict end1,
                            const float* __restrict from0, const float* __restrict from1,
                            const float* __restrict from2, const float* __restrict delta0,
                            const float* __restrict delta1, const float* __restrict delta2, int n,
                            int last) {
  if (last == 0) {
    for (int i = 0; i < n; ++i) color[i] = from0[i] + delta0[i] * (age[i] - 0.0f);
  } else if (last == 1) {
    for (int i = 0; i < n; ++i) {
      // Every value is loaded before the choice, so that choosing is a
      // blend of values rather than a load that may not happen.
      const float a = age[i], e0 = end0[i];
      const float f0 = from0[i], f1 = from1[i], d0 = delta0[i], d1 = delta1[i];
      const bool first = a <= e0;
      const float start = first ? 0.0f : e0;
      const float from = first ? f0 : f1;
      const float delta = first ? d0 : d1;
      color[i] = from + delta * (a - start);
    }
  } else {
    for (int i = 0; i < n; ++i) {
      const float a = age[i], e0 = end0[i], e1 = end1[i];
      const float f0 = from0[i], f1 = from1[i], f2 = from2[i];
      const float d0 = delta0[i], d1 = delta1[i], d2 = delta2[i];
      const bool first = a <= e0;
      const bool second = a <= e1;
      const float start = first ? 0.0f : (second ? e0 : e1);
      const float from = first ? f0 : (second ? f1 : f2);
      const float delta = first ? d0 : (second ? d1 : d2);
      color[i] = from + delta * (a - start);
    }
  }
}

}  // namespace

hgeParticleSystem::hgeParticleSystem() { SeedOnFirstSystem(); }

hgeParticleSystem::hgeParticleSystem(const hgeParticleSystem* prototype) : hgeParticleSystem() {
  if (prototype) *this = *prototype;
  mMoveDelay = 0.0f;
}

// The sound instances are dropped without being stopped: a start sound
// that loops is the sound manager's to end.
hgeParticleSystem::~hgeParticleSystem() = default;

void hgeParticleSystem::Update(float dt) {
  // A non-finite frame time would never run down.
  if (!std::isfinite(dt)) return;
  mStepTimer += dt;
  while (mStepTimer >= kStep) {
    Step(kStep);
    mStepTimer -= kStep;
  }
}

void hgeParticleSystem::Fire() {
  mPaused = false;
  if (mStartSound && !mStartSound->IsReleased()) mStartSound->Play(mInfo.m_loopedSound, true);
  mStopping = false;
  mAge = mInfo.fLifetime == -1.0f ? kAgeEndless : 0.0f;
  mStepTimer = 0.0f;
  mEmissionResidue = 1.0f;
}

void hgeParticleSystem::Stop(bool killParticles) {
  mAge = kAgeStopped;
  mStopping = true;
  if (killParticles) mAliveCount = 0;
}

void hgeParticleSystem::StopOrFinish() {
  if (mInfinite) {
    mStopping = true;
  } else {
    mAge = kAgeStopped;
  }
}

void hgeParticleSystem::SetPaused(bool paused) {
  mPaused = paused;
  if (!mStartSound || mStartSound->IsReleased()) return;
  if (paused) {
    mStartSound->Pause();
  } else {
    mStartSound->Play(mInfo.m_loopedSound, true);
  }
}

void hgeParticleSystem::MoveTo(float x, float y, float delay) {
  if (delay == 0.0f) {
    mAge = kAgeStopped;
    mStopping = true;
    SetTransform(Kit::KitTransform2D::MakeTranslation(x, y), false);
    Fire();
  }
  mMoveDelay = delay;
  mMoveTargetX = x;
  mMoveTargetY = y;
}

void hgeParticleSystem::SetTransform(const Kit::KitTransform2D& transform, bool keepParticles) {
  mTransform = transform;
  if (keepParticles) return;
  for (int i = 0; i < mAliveCount; ++i) mParticles.Transform(i) = transform;
}

void hgeParticleSystem::SetScale(float scale) { mScale = Clamped(scale, 0.01f, 100.0f); }

void hgeParticleSystem::SetColorRGBA(int r, int g, int b, int a) {
  SetColorMultiplied(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

void hgeParticleSystem::SetColorMultiplied(float r, float g, float b, float a) {
  mTint = {Clamped(r, 0.0f, 1.0f), Clamped(g, 0.0f, 1.0f), Clamped(b, 0.0f, 1.0f),
           Clamped(a, 0.0f, 1.0f)};
  UpdateDrawColor();
}

void hgeParticleSystem::GetTint(float* r, float* g, float* b, float* a) const {
  *r = mTint.r;
  *g = mTint.g;
  *b = mTint.b;
  *a = mTint.a;
}

void hgeParticleSystem::SetBaseColor(float r, float g, float b, float a) {
  mBaseColor = {Clamped(r, 0.0f, 1.0f), Clamped(g, 0.0f, 1.0f), Clamped(b, 0.0f, 1.0f),
                Clamped(a, 0.0f, 1.0f)};
  UpdateDrawColor();
}

void hgeParticleSystem::SetBaseColorRGBA(int r, int g, int b, int a) {
  mBaseColor = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  UpdateDrawColor();
}

void hgeParticleSystem::GetBaseColor(float* r, float* g, float* b, float* a) const {
  *r = mBaseColor.r;
  *g = mBaseColor.g;
  *b = mBaseColor.b;
  *a = mBaseColor.a;
}

void hgeParticleSystem::UpdateDrawColor() { mDrawColor = Times(mTint, mBaseColor); }

float hgeParticleSystem::GetMaxDuration() const {
  if (mInfo.fLifetime < 0.0f) return FLT_MAX;
  return mInfo.fLifetime + mInfo.fParticleLifeMax;
}

std::shared_ptr<Kit::IParticleSystem> hgeParticleSystem::CopyFromPrototype() const {
  return std::make_shared<hgeParticleSystem>(this);
}

// The order inside a step matters: a delayed move fires before the step
// ages and emits, and particles move before new ones join them.
void hgeParticleSystem::Step(float dt) {
  RunDelayedMove(dt);
  StartSoundWhenDue(dt);
  Age(dt);
  MoveParticles(dt);
  if (!mPaused && (mInfinite ? !mStopping : mAge != kAgeStopped)) Emit(dt);
  mPrevLocationX = mInfo.LocationX();
  mPrevLocationY = mInfo.LocationY();
}

void hgeParticleSystem::RunDelayedMove(float dt) {
  if (mPaused || mMoveDelay <= 0.0f) return;
  mMoveDelay -= dt;
  if (mMoveDelay > 0.0f) return;
  mMoveDelay = 0.0f;
  MoveTo(mMoveTargetX, mMoveTargetY, 0.0f);
}

// The start sound plays once in the system's life; while the sound manager
// has no channel it is asked again at every step.
void hgeParticleSystem::StartSoundWhenDue(float dt) {
  mSoundTimer += dt;
  if (mSoundTimer < mInfo.m_delaySoundStart || mStartSoundId < 0 || mStartSound) return;
  mStartSound = PlaySoundOnce(mStartSoundId, mInfo.m_loopedSound);
}

void hgeParticleSystem::Age(float dt) {
  if (mAge < 0.0f || mPaused || (mInfinite && mStopping)) return;
  mAge += dt;
  if (mAge < mInfo.fLifetime) return;
  if (mInfinite) {
    mStopping = true;
  } else {
    mAge = kAgeStopped;
  }
  if (mEndSoundId >= 0 && !mEndSound) mEndSound = PlaySoundOnce(mEndSoundId, false);
}

void hgeParticleSystem::MoveParticles(float dt) {
  AgeParticles(dt);
  PushParticles(mInfo.LocationX(), mInfo.LocationY(), dt);
  RefreshSegmentEnds();
  ColorLiveParticles();
}

void hgeParticleSystem::AgeParticles(float dt) {
  float* const age = mParticles.Lane(ParticleLanes::kAge);
  const float* const terminalAge = mParticles.Lane(ParticleLanes::kTerminalAge);
  // Every particle ages first (a particle that takes a dead one's place has
  // then been aged already); most steps nobody dies.
  if (!AgeAll(age, terminalAge, mAliveCount, dt)) return;
  int i = 0;
  while (i < mAliveCount) {
    if (age[i] < terminalAge[i]) {
      ++i;
      continue;
    }
    --mAliveCount;
    if (i != mAliveCount) mParticles.Copy(mAliveCount, i);
  }
}

void hgeParticleSystem::PushParticles(float ex, float ey, float dt) {
  using L = ParticleLanes;
  ParticleLanes& p = mParticles;
  PushAll(p.Lane(L::kX), p.Lane(L::kY), p.Lane(L::kVelocityX), p.Lane(L::kVelocityY),
          p.Lane(L::kSpin), p.Lane(L::kSize), p.Lane(L::kGravity), p.Lane(L::kRadial),
          p.Lane(L::kTangential), p.Lane(L::kSpinDelta), p.Lane(L::kSizeDelta), mAliveCount, ex, ey,
          dt);
}

void hgeParticleSystem::SegmentEnds(float life, float& end0, float& end1) const {
  end0 = 0.0f + (life - 0.0f) * mInfo.m_colTimePeriods[0];
  end1 = end0 + (life - end0) * mInfo.m_colTimePeriods[1];
}

void hgeParticleSystem::RefreshSegmentEnds() {
  const float* periods = mInfo.m_colTimePeriods;
  if (periods[0] == mEndPeriods[0] && periods[1] == mEndPeriods[1]) return;
  float* const end0 = mParticles.Lane(ParticleLanes::kSegmentEnd0);
  float* const end1 = mParticles.Lane(ParticleLanes::kSegmentEnd1);
  const float* const life = mParticles.Lane(ParticleLanes::kTerminalAge);
  for (int i = 0; i < mAliveCount; ++i) SegmentEnds(life[i], end0[i], end1[i]);
  mEndPeriods[0] = periods[0];
  mEndPeriods[1] = periods[1];
}

void hgeParticleSystem::ColorLiveParticles() {
  using L = ParticleLanes;
  // Stops beyond the four a description can hold are not looked at.
  const int last = std::clamp(mInfo.m_colorsActive - 2, 0, 2);
  ParticleLanes& p = mParticles;
  for (int c = 0; c < 4; ++c) {
    ColorAll(p.Lane(L::kColor + c), p.Lane(L::kAge), p.Lane(L::kSegmentEnd0),
             p.Lane(L::kSegmentEnd1), p.Lane(L::kSegmentStart + c),
             p.Lane(L::kSegmentStart + 4 + c), p.Lane(L::kSegmentStart + 8 + c),
             p.Lane(L::kSegmentDelta + c), p.Lane(L::kSegmentDelta + 4 + c),
             p.Lane(L::kSegmentDelta + 8 + c), mAliveCount, last);
  }
}

void hgeParticleSystem::Emit(float dt) {
  const float needed = mInfo.nEmission * dt + mEmissionResidue;
  const float whole = std::trunc(needed);
  mEmissionResidue = needed - whole;
  const int count = whole > 0.0f ? static_cast<int>(std::min(whole, float(kMaxParticles))) : 0;
  const std::size_t capacity = mParticles.Capacity();
  if (capacity <= static_cast<std::size_t>(count + mAliveCount)) {
    const std::size_t wanted =
        std::max(static_cast<std::size_t>(count + mAliveCount + 1), capacity + 64);
    mParticles.Resize(std::min(wanted, static_cast<std::size_t>(kMaxParticles)));
  }
  for (int n = 0; n < count; ++n) {
    if (static_cast<std::size_t>(mAliveCount) >= mParticles.Capacity() ||
        mAliveCount >= kMaxParticles)
      break;
    // A new particle takes over its place's record: colour segments past
    // the active ones keep what was there.
    Particle p = mParticles.Get(mAliveCount);
    CreateParticle(p);
    float end0 = 0.0f, end1 = 0.0f;
    SegmentEnds(p.terminalAge, end0, end1);
    mParticles.Set(mAliveCount, p, end0, end1);
    ++mAliveCount;
  }
}

// Every value is drawn in a fixed order, so a seeded generator gives the
// same effect every time.
void hgeParticleSystem::CreateParticle(Particle& p) {
  p.age = 0.0f;
  p.terminalAge = Draw(mInfo.fParticleLifeMin, mInfo.fParticleLifeMax);
  PlaceParticle(p);
  LaunchParticle(p);
  p.gravity = Draw(mInfo.fGravityMin, mInfo.fGravityMax);
  p.radialAccel = Draw(mInfo.fRadialAccelMin, mInfo.fRadialAccelMax);
  p.tangentialAccel = Draw(mInfo.fTangentialAccelMin, mInfo.fTangentialAccelMax);
  GrowParticle(p);
  p.transform = mTransform;
  ColorParticle(p);
}

void hgeParticleSystem::LaunchParticle(Particle& p) {
  float angle = mInfo.fDirection - kHalfPi + Draw(0.0f, mInfo.fSpread) - mInfo.fSpread * 0.5f;
  if (mInfo.bRelative) {
    angle += std::atan2(mPrevLocationY - mInfo.LocationY(), mPrevLocationX - mInfo.LocationX()) +
             kHalfPi;
  }
  const float speed = Draw(mInfo.fSpeedMin, mInfo.fSpeedMax);
  p.velocityX = std::cos(angle) * speed;
  p.velocityY = std::sin(angle) * speed;
}

// Size and spin start somewhere between their start value and the way to
// their end value, and reach the end value at death.
void hgeParticleSystem::GrowParticle(Particle& p) {
  const THgeParticleSystemInfo& i = mInfo;
  p.size = Draw(i.fSizeStart, i.fSizeStart + (i.fSizeEnd - i.fSizeStart) * i.fSizeVar);
  p.sizeDelta = (i.fSizeEnd - p.size) / p.terminalAge;
  p.spin = Draw(i.fSpinStart, i.fSpinStart + (i.fSpinEnd - i.fSpinStart) * i.fSpinVar);
  p.spinDelta = (i.fSpinEnd - p.spin) / p.terminalAge;
}

void hgeParticleSystem::PlaceParticle(Particle& p) {
  const float ex = mInfo.LocationX();
  const float ey = mInfo.LocationY();
  if (mInfo.m_emiterShape == EMITTER_POINT) {
    // Spread along the way the emitter came since the last step.
    const float along = Draw(0.0f, 1.0f);
    p.locationX = mPrevLocationX + (ex - mPrevLocationX) * along;
    p.locationY = mPrevLocationY + (ey - mPrevLocationY) * along;
    p.locationX += Draw(-2.0f, 2.0f);
    p.locationY += Draw(-2.0f, 2.0f);
    return;
  }
  p.locationX = ex;
  p.locationY = ey;
  const float a = mInfo.m_shapeSizeA;
  const float b = mInfo.m_shapeSizeB;
  if (mInfo.m_emiterShape == EMITTER_ELLIPSE) {
    const float angle = Kit::RandFloatTo(1.0f) * kTwoPi;
    const float r = Kit::RandFloatTo(1.0f);
    p.locationX += std::cos(angle) * a * r;
    p.locationY += std::sin(angle) * b * r;
  } else if (mInfo.m_emiterShape == EMITTER_RECTANGLE) {
    p.locationX += Kit::RandFloatTo(2.0f) * a - a;
    p.locationY += Kit::RandFloatTo(2.0f) * b - b;
  }
}

// Segments are coloured from the last to the first; each runs from its
// randomised start colour to exactly the next stop.
void hgeParticleSystem::ColorParticle(Particle& p) const {
  float end = p.terminalAge;
  for (int s = mInfo.m_colorsActive - 2; s >= 0; --s) {
    float start = 0.0f;
    SegmentAt(end, p.terminalAge, start);
    const hgeColor& c0 = mInfo.m_colors[s];
    const hgeColor& c1 = mInfo.m_colors[s + 1];
    hgeColor& from = p.segmentStart[s];
    from.r = Draw(c0.r, c0.r + (c1.r - c0.r) * mInfo.fColorVar);
    from.g = Draw(c0.g, c0.g + (c1.g - c0.g) * mInfo.fColorVar);
    from.b = Draw(c0.b, c0.b + (c1.b - c0.b) * mInfo.fColorVar);
    from.a = Draw(c0.a, c0.a + (c1.a - c0.a) * mInfo.fAlphaVar);
    const float span = end - start;
    p.segmentDelta[s] = {(c1.r - from.r) / span, (c1.g - from.g) / span, (c1.b - from.b) / span,
                         (c1.a - from.a) / span};
    if (s == 0) p.color = from;
    end = start;
  }
}

int hgeParticleSystem::SegmentAt(float age, float life, float& start) const {
  const int last = mInfo.m_colorsActive - 2;
  float boundary = 0.0f;
  for (int k = 0; k < last; ++k) {
    const float next = boundary + (life - boundary) * mInfo.m_colTimePeriods[k];
    if (age <= next) {
      start = boundary;
      return k;
    }
    boundary = next;
  }
  start = boundary;
  return last;
}

std::shared_ptr<hgeParticleSystem> AsParticleSystem(std::shared_ptr<Kit::IParticleSystem> system) {
  return std::dynamic_pointer_cast<hgeParticleSystem>(std::move(system));
}

void RegisterParticleSystemMaker() {
  Kit::SetParticleSystemMaker([] { return std::make_shared<hgeParticleSystem>(); });
}

}  // namespace HGE
