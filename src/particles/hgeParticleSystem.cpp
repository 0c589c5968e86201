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
  for (int i = 0; i < mAliveCount; ++i)
    mParticles[static_cast<std::size_t>(i)].transform = transform;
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
  const float ex = mInfo.LocationX();
  const float ey = mInfo.LocationY();
  int i = 0;
  while (i < mAliveCount) {
    Particle& p = mParticles[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age < p.terminalAge) {
      MoveParticle(p, ex, ey, dt);
      ++i;
      continue;
    }
    // The last live particle takes the dead one's place and is moved in
    // this same pass.
    --mAliveCount;
    if (i != mAliveCount) p = mParticles[static_cast<std::size_t>(mAliveCount)];
  }
}

// Radial and tangential pull from the emitter, gravity, then the move by
// the whole velocity: velocities are per step.
void hgeParticleSystem::MoveParticle(Particle& p, float ex, float ey, float dt) const {
  float nx = p.locationX - ex;
  float ny = p.locationY - ey;
  const float inverse = Kit::FastInvSqrt(nx * nx + ny * ny);
  nx *= inverse;
  ny *= inverse;
  p.velocityX += (nx * p.radialAccel + -ny * p.tangentialAccel) * dt;
  p.velocityY += (ny * p.radialAccel + nx * p.tangentialAccel) * dt;
  p.velocityY += p.gravity * dt;
  p.locationX += p.velocityX;
  p.locationY += p.velocityY;
  p.spin += p.spinDelta * dt;
  p.size += p.sizeDelta * dt;
  float start = 0.0f;
  const int s = SegmentAt(p.age, p.terminalAge, start);
  const float t = p.age - start;
  const hgeColor& from = p.segmentStart[s];
  const hgeColor& delta = p.segmentDelta[s];
  p.color = {from.r + delta.r * t, from.g + delta.g * t, from.b + delta.b * t,
             from.a + delta.a * t};
}

void hgeParticleSystem::Emit(float dt) {
  const float needed = mInfo.nEmission * dt + mEmissionResidue;
  const float whole = std::trunc(needed);
  mEmissionResidue = needed - whole;
  const int count = whole > 0.0f ? static_cast<int>(std::min(whole, float(kMaxParticles))) : 0;
  const std::size_t capacity = mParticles.size();
  if (capacity <= static_cast<std::size_t>(count + mAliveCount)) {
    const std::size_t wanted =
        std::max(static_cast<std::size_t>(count + mAliveCount + 1), capacity + 64);
    mParticles.resize(std::min(wanted, static_cast<std::size_t>(kMaxParticles)));
  }
  for (int n = 0; n < count; ++n) {
    if (static_cast<std::size_t>(mAliveCount) >= mParticles.size() || mAliveCount >= kMaxParticles)
      break;
    CreateParticle(mParticles[static_cast<std::size_t>(mAliveCount)]);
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
