/*
 * Turns elapsed time into a small transform for a clip: a sway, a spin or a pulse. Each Update
 * starts again from identity, applies damping, advances its clock or angle and stores the result
 * for GetTransform. A disabled modifier returns before all this, so its last transform stays in
 * force.
 */
#include "animation/TTransModifiers.h"

#include <algorithm>
#include <cmath>

namespace Kit {
namespace {

// Damping runs in hundredths of a second; an amplitude below 0.5 is gone.
void Damp(float& amplitude, float damping, float k) {
  // With damping 0.1 and a step of 0.02 s, k is 2 and the factor 0.8, so an amplitude of 10
  // becomes 8.
  amplitude *= 1.0f - damping * k;
  if (std::fabs(amplitude) < 0.5f) amplitude = 0.0f;
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

}  // namespace

void TWaver::SetXDampingScaleFact(float value) { mXDampingScaleFact = Clamp01(value); }
void TWaver::SetYDampingScaleFact(float value) { mYDampingScaleFact = Clamp01(value); }
void TWaver::SetRotDampingScaleFact(float value) { mRotDampingScaleFact = Clamp01(value); }

void TWaver::Update(float dt) {
  if (!mbEnabled) return;
  mTransform.SetIdentity();
  const float k = dt / 0.01f;
  if (mXDampingScaleFact != 0.0f && mWaveScaleX != 0.0f) Damp(mWaveScaleX, mXDampingScaleFact, k);
  if (mYDampingScaleFact != 0.0f && mWaveScaleY != 0.0f) Damp(mWaveScaleY, mYDampingScaleFact, k);
  if (mRotDampingScaleFact != 0.0f && mRotateScale != 0.0f) {
    Damp(mRotateScale, mRotDampingScaleFact, k);
  }
  mTime += dt;
  const float dx = mWaveSpeedX != 0.0f && mWaveScaleX != 0.0f
                       ? std::sin(mWaveSpeedX * mTime) * mWaveScaleX
                       : 0.0f;
  const float dy = mWaveSpeedY != 0.0f && mWaveScaleY != 0.0f
                       ? std::sin(mWaveSpeedY * mTime) * mWaveScaleY
                       : 0.0f;
  if (mRotateSpeed != 0.0f && mRotateScale != 0.0f) {
    mTransform.RotateDeg(mRotateScale * std::sin(mRotateSpeed * mTime));
  }
  if (dx != 0.0f || dy != 0.0f) mTransform.Translate(dx, dy);
  // All three must be exactly zero, which Damp's cut-off makes possible. A waver that never had an
  // amplitude reports on its first enabled update.
  if (mFinishCallback && mWaveScaleX == 0.0f && mWaveScaleY == 0.0f && mRotateScale == 0.0f) {
    // Taken out first: the callback may drop the clip that holds this waver.
    std::function<void()> callback = std::move(mFinishCallback);
    // A moved-from std::function has an unspecified state, so clearing it ensures a single call.
    mFinishCallback = nullptr;
    callback();
  }
}

void TRotator::SetRotationDampingFact(float value) {
  mRotationDampingFact = std::clamp(value, -1000.0f, 1.0f);
}

void TRotator::Update(float dt) {
  if (!mbEnabled) return;
  mTransform.SetIdentity();
  if (dt > 0.0f) {
    if (mRotationDampingFact != 0.0f && mRotationSpeed != 0.0f) {
      // Damping is per second here: speed 100, damping 0.5 and a step of 0.1 s give 95. A negative
      // factor speeds the spin up.
      mRotationSpeed *= 1.0f - dt * mRotationDampingFact;
      // The 0.1 floor lets a spin with minimum 0 come to rest instead of slowing forever.
      if (std::fabs(mRotationSpeed) < std::max(std::fabs(mRotationMinSpeed), 0.1f)) {
        mRotationSpeed = mRotationMinSpeed;
        // Zero damping skips this block from now on, so the speed holds at the limit.
        mRotationDampingFact = 0.0f;
      }
      if (std::fabs(mRotationMaxSpeed) < std::fabs(mRotationSpeed)) {
        mRotationSpeed = mRotationMaxSpeed;
        mRotationDampingFact = 0.0f;
      }
    }
    mAngle += dt * mRotationSpeed;
  }
  if (mAngle != 0.0f) mTransform = KitTransform2D::MakeRotationDeg(mAngle);
}

void TScaler::SetXDampingScaleFact(float value) { mXDampingScaleFact = Clamp01(value); }
void TScaler::SetYDampingScaleFact(float value) { mYDampingScaleFact = Clamp01(value); }

void TScaler::Reset() {
  mTime = 0.0f;
  // Update leaves a zero amplitude's axis at scale 1, so a new pulse needs its amplitudes set
  // again.
  mScaleX = 0.0f;
  mScaleY = 0.0f;
}

void TScaler::Update(float dt) {
  if (!mbEnabled) return;
  mTransform.SetIdentity();
  float sx = 1.0f;
  float sy = 1.0f;
  const float k = dt / 0.01f;
  if (mXDampingScaleFact != 0.0f) Damp(mScaleX, mXDampingScaleFact, k);
  if (mYDampingScaleFact != 0.0f) Damp(mScaleY, mYDampingScaleFact, k);
  mTime += dt;
  // An amplitude of 0.2 swings the scale between 0.8 and 1.2.
  if (mScaleX != 0.0f && mScaleSpeedX != 0.0f) sx = std::sin(mTime * mScaleSpeedX) * mScaleX + 1.0f;
  if (mScaleY != 0.0f && mScaleSpeedY != 0.0f) sy = std::sin(mTime * mScaleSpeedY) * mScaleY + 1.0f;
  if (sx != 1.0f || sy != 1.0f) mTransform = KitTransform2D::MakeScale(sx, sy);
}

}  // namespace Kit
