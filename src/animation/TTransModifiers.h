#pragma once

#include <cfloat>
#include <functional>

#include "clip/TTransModifer.h"
#include "clip/transform/KitTransform2D.h"

namespace Kit {

// Sways a clip: sine offsets in x and y and a sine rotation, each of which
// can be damped until it dies out.
class TWaver : public TTransModifer {
 public:
  KitTransform2D GetTransform() const override { return mTransform; }
  void Update(float dt) override;
  // Restarts the clock only.
  void Reset() override { mTime = 0.0f; }
  TTransModifer* Clone() const override { return new TWaver(*this); }

  // Clamped to [0, 1].
  void SetXDampingScaleFact(float value);
  void SetYDampingScaleFact(float value);
  void SetRotDampingScaleFact(float value);
  // Called once when all three amplitudes have died out.
  void SetFinishCallback(std::function<void()> callback) { mFinishCallback = std::move(callback); }

  float mWaveScaleX = 0.0f;
  float mWaveSpeedX = 0.0f;
  float mWaveScaleY = 0.0f;
  float mWaveSpeedY = 0.0f;
  float mRotateScale = 0.0f;
  float mRotateSpeed = 0.0f;
  float mYDampingScaleFact = 0.0f;
  float mXDampingScaleFact = 0.0f;
  float mRotDampingScaleFact = 0.0f;
  float mTime = 0.0f;
  bool mbEnabled = true;

 private:
  KitTransform2D mTransform;
  std::function<void()> mFinishCallback;
};

// Spins a clip at a speed in degrees per second that damping can lower (or,
// negative, raise) until it reaches the minimum (or maximum) speed.
class TRotator : public TTransModifer {
 public:
  KitTransform2D GetTransform() const override { return mTransform; }
  void Update(float dt) override;
  void Reset() override { mAngle = 0.0f; }
  TTransModifer* Clone() const override { return new TRotator(*this); }

  // Clamped to [-1000, 1].
  void SetRotationDampingFact(float value);
  float GetAngle() const { return mAngle; }

  float mRotationDampingFact = 0.0f;
  float mRotationSpeed = 0.0f;
  float mRotationMinSpeed = 0.0f;
  float mRotationMaxSpeed = FLT_MAX;
  bool mbEnabled = true;

 private:
  float mAngle = 0.0f;
  KitTransform2D mTransform;
};

// Pulses a clip's scale around 1 along sines in x and y.
class TScaler : public TTransModifer {
 public:
  KitTransform2D GetTransform() const override { return mTransform; }
  void Update(float dt) override;
  // Zero amplitudes end the pulse for good.
  void Reset() override;
  TTransModifer* Clone() const override { return new TScaler(*this); }

  // Clamped to [0, 1].
  void SetXDampingScaleFact(float value);
  void SetYDampingScaleFact(float value);

  float mXDampingScaleFact = 0.0f;
  float mScaleSpeedX = 0.0f;
  float mScaleX = 0.0f;
  float mYDampingScaleFact = 0.0f;
  float mScaleSpeedY = 0.0f;
  float mScaleY = 0.0f;
  float mTime = 0.0f;
  bool mbEnabled = true;

 private:
  KitTransform2D mTransform;
};

}  // namespace Kit
