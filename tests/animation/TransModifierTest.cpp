/*
 * Pins the motion of three time-driven transform modifiers: a sine offset and rocking, a steady
 * rotation, and a pulsing scale. Each test sets the public speeds and amplitudes, advances the
 * modifier with Update and inspects the transform it gives. The results depend on the time added
 * up so far as well as on the last step, so the number and order of updates matter. Damping
 * changes the speeds and amplitudes themselves, which is why the tests read those fields back.
 */
#include "animation/TTransModifiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace Kit {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Where the transform takes the origin and the point (1, 0).
struct Mapped {
  float x, y, ux, uy;
};
Mapped Map(const KitTransform2D& t) {
  const KitVector2 o = t.TransformPoint({0.0f, 0.0f});
  const KitVector2 u = t.TransformPoint({1.0f, 0.0f});
  // Taking the mapped origin away leaves the direction of the x axis alone, so a translation
  // cannot disturb an angle worked out from ux and uy.
  return {o.x, o.y, u.x - o.x, u.y - o.y};
}

TEST(WaverTest, OffsetsFollowTheirSines) {
  struct Case {
    float time, dx;
  };
  // The offset is 10 * sin(pi * time): a quarter second gives 10 * 0.7071, half a second the full
  // 10, and one second brings it back to 0.
  const Case cases[] = {{0.5f, 10.0f}, {1.0f, 0.0f}, {1.5f, -10.0f}, {0.25f, 7.0710678f}};
  for (const Case& c : cases) {
    TWaver waver;
    waver.mWaveScaleX = 10.0f;
    waver.mWaveSpeedX = kPi;
    waver.Update(c.time);
    const Mapped m = Map(waver.GetTransform());
    EXPECT_NEAR(m.x, c.dx, 1e-4) << c.time;
    EXPECT_NEAR(m.y, 0.0f, 1e-6);
  }
  TWaver rocking;
  rocking.mRotateScale = 30.0f;
  rocking.mRotateSpeed = kPi;
  rocking.mWaveScaleY = 4.0f;
  rocking.mWaveSpeedY = kPi;
  rocking.Update(0.5f);
  const Mapped m = Map(rocking.GetTransform());
  // Half a second puts both sines at 1. If the offset were rotated by the 30 degrees as well, y
  // would be 4 * cos(30), about 3.46, instead of 4.
  EXPECT_NEAR(m.y, 4.0f, 1e-4) << "the offset is applied after the rotation";
  // A positive mRotateScale turns the x axis towards negative y, hence the minus sign.
  EXPECT_NEAR(std::atan2(m.uy, m.ux), -30.0f * kPi / 180.0f, 1e-4);
}

TEST(WaverTest, DampingDiesOutAndCallsTheFinishOnce) {
  TWaver waver;
  waver.mWaveScaleX = 10.0f;
  waver.mWaveSpeedX = 1.0f;
  waver.SetXDampingScaleFact(0.01f);
  int finished = 0;
  waver.SetFinishCallback([&finished] { ++finished; });
  waver.Update(0.01f);
  // This step takes one percent of the amplitude: 10 * 0.99.
  EXPECT_NEAR(waver.mWaveScaleX, 9.9f, 1e-5);
  int updates = 1;
  // At one percent a step the amplitude needs about 300 updates to fall from 10 to below 0.5. The
  // limit of 1000 only keeps the loop from running forever if it never becomes zero.
  while (waver.mWaveScaleX != 0.0f && updates < 1000) {
    const float before = waver.mWaveScaleX;
    waver.Update(0.01f);
    ++updates;
    if (waver.mWaveScaleX == 0.0f) {
      EXPECT_LT(before * 0.99f, 0.5f) << "zeroed on the update that takes it below 0.5";
    }
  }
  EXPECT_EQ(waver.mWaveScaleX, 0.0f);
  // One more update with the amplitude already at zero, to show that coming to rest is reported
  // once and not on every later update.
  waver.Update(0.01f);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(waver.GetTransform().IsTranslationOnly());

  TWaver clamped;
  // The setters hold the factor between 0 and 1: -2 becomes 0, 3 becomes 1, and 0.5 passes
  // unchanged.
  clamped.SetXDampingScaleFact(-2.0f);
  clamped.SetYDampingScaleFact(3.0f);
  clamped.SetRotDampingScaleFact(0.5f);
  EXPECT_EQ(clamped.mXDampingScaleFact, 0.0f);
  EXPECT_EQ(clamped.mYDampingScaleFact, 1.0f);
  EXPECT_EQ(clamped.mRotDampingScaleFact, 0.5f);
}

TEST(WaverTest, ResetRestartsTheClockOnlyAndCloneCopiesEverything) {
  TWaver waver;
  waver.mWaveScaleX = 10.0f;
  waver.mWaveSpeedX = kPi;
  waver.Update(0.5f);
  // Amplitude and speed survive, so the same half second leads to the same offset of 10 again.
  waver.Reset();
  EXPECT_EQ(waver.mTime, 0.0f);
  waver.Update(0.5f);
  EXPECT_NEAR(Map(waver.GetTransform()).x, 10.0f, 1e-4);
  std::unique_ptr<TTransModifer> copy(waver.Clone());
  // The clock is copied too: the clone goes on from 0.5 to 1.0, where the sine is 0. A clone
  // starting at zero would show 10 here.
  copy->Update(0.5f);
  EXPECT_NEAR(Map(copy->GetTransform()).x, 0.0f, 1e-4);
  waver.mbEnabled = false;
  waver.Update(0.5f);
  EXPECT_NEAR(Map(waver.GetTransform()).x, 10.0f, 1e-4) << "a disabled waver keeps its transform";
}

TEST(RotatorTest, AngleCurvesUnderDamping) {
  struct Case {
    const char* name;
    float speed, damping, minimum, maximum, dt;
    int updates;
    float angle, speedAfter, dampingAfter;
  };
  // With a step of one second, the first update turns by the speed times one minus the damping:
  // 100 * 0.5 = 50, or 10 * 2 = 20. Once the speed reaches its limit the damping is cleared, so
  // later updates turn by the plain limit speed, 30 or 35.
  const Case cases[] = {
      {"undamped", 90.0f, 0.0f, 0.0f, FLT_MAX, 1.0f, 2, 180.0f, 90.0f, 0.0f},
      // Damped below 0.1 at once: stops, and keeps its angle.
      {"stopped", 1.0f, 1.0f, 0.0f, FLT_MAX, 1.0f, 3, 0.0f, 0.0f, 0.0f},
      // Settles at its minimum speed.
      {"minimum", 100.0f, 0.5f, 30.0f, FLT_MAX, 1.0f, 3, 50.0f + 30.0f + 30.0f, 30.0f, 0.0f},
      // Negative damping speeds up until the maximum holds it.
      {"maximum", 10.0f, -1.0f, 0.0f, 35.0f, 1.0f, 3, 20.0f + 35.0f + 35.0f, 35.0f, 0.0f},
      {"no time", 10.0f, 0.5f, 0.0f, FLT_MAX, 0.0f, 2, 0.0f, 10.0f, 0.5f},
  };
  for (const Case& c : cases) {
    TRotator rotator;
    rotator.mRotationSpeed = c.speed;
    rotator.SetRotationDampingFact(c.damping);
    rotator.mRotationMinSpeed = c.minimum;
    rotator.mRotationMaxSpeed = c.maximum;
    for (int i = 0; i < c.updates; ++i) rotator.Update(c.dt);
    EXPECT_NEAR(rotator.GetAngle(), c.angle, 1e-3) << c.name;
    EXPECT_NEAR(rotator.mRotationSpeed, c.speedAfter, 1e-3) << c.name;
    EXPECT_EQ(rotator.mRotationDampingFact, c.dampingAfter) << c.name;
  }
}

TEST(RotatorTest, TransformRotatesByTheUnwrappedAngle) {
  TRotator rotator;
  rotator.mRotationSpeed = 90.0f;
  rotator.Update(2.0f);
  Mapped m = Map(rotator.GetTransform());
  EXPECT_NEAR(m.ux, -1.0f, 1e-5);
  EXPECT_NEAR(m.uy, 0.0f, 1e-5);
  // Four more seconds add 360 degrees to the 180 already reached. The angle is kept at 540 rather
  // than being brought back to 180.
  rotator.Update(4.0f);
  EXPECT_FLOAT_EQ(rotator.GetAngle(), 540.0f);
  // Reset clears the angle, and disabling the rotator keeps the next update from turning it by
  // another 90 degrees.
  rotator.Reset();
  rotator.mbEnabled = false;
  rotator.Update(1.0f);
  EXPECT_EQ(rotator.GetAngle(), 0.0f);
  TRotator clamped;
  // The range is uneven, from -1000 to 1, because negative damping is allowed and speeds the
  // rotation up.
  clamped.SetRotationDampingFact(-5000.0f);
  EXPECT_EQ(clamped.mRotationDampingFact, -1000.0f);
  clamped.SetRotationDampingFact(4.0f);
  EXPECT_EQ(clamped.mRotationDampingFact, 1.0f);
}

TEST(ScalerTest, ScalePulsesAroundOne) {
  struct Case {
    float time, sx;
  };
  // The scale is 1 + sin(2 * pi * time), so an amplitude of 1 swings between 2 and 0 and passes
  // through 1 at half a second.
  const Case cases[] = {{0.25f, 2.0f}, {0.75f, 0.0f}, {0.5f, 1.0f}};
  for (const Case& c : cases) {
    TScaler scaler;
    scaler.mScaleX = scaler.mScaleY = 1.0f;
    scaler.mScaleSpeedX = scaler.mScaleSpeedY = 2.0f * kPi;
    scaler.Update(c.time);
    EXPECT_NEAR(scaler.GetTransform().m00, c.sx, 1e-5) << c.time;
    EXPECT_NEAR(scaler.GetTransform().m11, c.sx, 1e-5) << c.time;
  }
}

TEST(ScalerTest, ResetEndsThePulseForGood) {
  TScaler scaler;
  scaler.mScaleX = 1.0f;
  scaler.mScaleSpeedX = 2.0f * kPi;
  scaler.Update(0.25f);
  // Unlike the waver's Reset, this one does not let the motion start over. The two updates after
  // it add up to 0.75, where a living pulse would give a scale of 0 instead of 1.
  scaler.Reset();
  scaler.Update(0.25f);
  scaler.Update(0.5f);
  EXPECT_FLOAT_EQ(scaler.GetTransform().m00, 1.0f);

  // Damping runs even while the amplitude is zero, and zeroes small ones.
  TScaler damped;
  damped.mScaleY = 0.6f;
  damped.mScaleSpeedY = 1.0f;
  damped.SetYDampingScaleFact(0.5f);
  // The loss grows with the time step: 0.001 takes five percent, 0.6 to 0.57, and the tenfold step
  // after it brings the amplitude low enough to be zeroed.
  damped.Update(0.001f);
  EXPECT_NEAR(damped.mScaleY, 0.57f, 1e-5);
  damped.Update(0.01f);
  EXPECT_EQ(damped.mScaleY, 0.0f);
}

}  // namespace
}  // namespace Kit
