/*
 * Checks the faders in two ways: how their alpha moves with time, and what they draw. The timing
 * tests set fade times, bounds and cycles, step the fader with Update and read back alpha, phase
 * and direction, with no image involved. The drawing tests seed an image, draw into a recording
 * context and inspect the recorded state and matrix. A last test lets a controller change a
 * fader's alpha.
 */
#include "animation/TFader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/AnimationTestSupport.h"

namespace Kit {
namespace {

// The cap comes first and the lower bound second, which is why the lower bound wins when they
// cross: with 0.8 and 0.2, a value of 0.5 is capped to 0.2 and then raised to 0.8.
TEST(FaderTest, AlphaIsCappedThenRaisedToTheLowerBound) {
  struct Case {
    float min, max, value, expected;
  };
  const Case cases[] = {
      {0.2f, 0.8f, 1.0f, 0.8f},
      {0.2f, 0.8f, 0.0f, 0.2f},
      {0.2f, 0.8f, 0.5f, 0.5f},
      // Crossed bounds: the lower one wins, whatever is asked.
      {0.8f, 0.2f, 0.5f, 0.8f},
      {0.8f, 0.2f, 0.0f, 0.8f},
      {-3.0f, 7.0f, 2.0f, 1.0f},  // the bound setters clamp to [0, 1]
  };
  for (const Case& c : cases) {
    TFader fader;
    fader.SetMinAlphaClamped(c.min);
    fader.SetMaxAlphaClamped(c.max);
    fader.SetAlpha(c.value);
    EXPECT_FLOAT_EQ(fader.GetAlpha(), c.expected) << c.min << " " << c.max << " " << c.value;
  }
  TFader fader;
  fader.SetAlpha(0.4f);
  fader.SetMinAlphaClamped(0.6f);
  EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.4f) << "a bound setter leaves the alpha alone";
  // The bounds are applied when the alpha is next changed: 0.4 + 0.1 = 0.5, raised to 0.6.
  fader.AddAlpha(0.1f);
  EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.6f);
}

// Fade-in 1 s, fade-out 2 s, no holds, one more half cycle after the first.
TFaderInf OneRoundTrip(int* finished) {
  TFaderInf fader;
  fader.SetFadeInTime(1.0f);
  fader.SetFadeOutTime(2.0f);
  fader.SetLooping(false);
  // Counts the half cycles after the first, so 1 means the fade-in and then one fade-out.
  fader.SetCycles(1);
  // The pointer is copied into the callback, so the counter must outlive the fader, including the
  // copy returned here.
  fader.SetFinishCallback([finished] { ++*finished; });
  return fader;
}

TEST(FaderTest, InOutFaderRunsItsHalfCyclesThenStopsOnce) {
  struct Step {
    float time, alpha;
    bool fadingIn, stopped;
  };
  // Steps of 0.25 s; the turn at 1.25 s shows the fade-out alpha at once.
  const Step steps[] = {
      {0.25f, 0.25f, true, false},   {0.5f, 0.5f, true, false},   {1.0f, 1.0f, true, false},
      {1.25f, 0.875f, false, false}, {1.5f, 0.75f, false, false}, {2.5f, 0.25f, false, false},
      {3.0f, 0.0f, false, false},    {3.25f, 0.0f, false, true},  {4.0f, 0.0f, false, true},
  };
  int finished = 0;
  TFaderInf fader = OneRoundTrip(&finished);
  float time = 0.0f;
  for (const Step& s : steps) {
    // 0.25 has an exact float form, so the summed time meets each listed time without drift and
    // the loop stops right on it.
    while (time < s.time) {
      fader.Update(0.25f);
      time += 0.25f;
    }
    // At 1.25 s the fade-out has run 0.25 of its 2 s, so alpha is 1 - 0.125 = 0.875. At 3 s alpha
    // is already 0, but the fader stops only on the next update, once the fade-out time is
    // exceeded.
    EXPECT_NEAR(fader.GetAlpha(), s.alpha, 1e-6) << "at " << s.time;
    EXPECT_EQ(fader.IsFadingIn(), s.fadingIn) << "at " << s.time;
    EXPECT_EQ(fader.IsStopped(), s.stopped) << "at " << s.time;
  }
  // The updates go on after the stop, up to 4 s, so a callback that ran again would show here.
  EXPECT_EQ(finished, 1);
}

TEST(FaderTest, OneLongUpdateThatTurnsTheFaderShowsTheNewDirection) {
  int finished = 0;
  TFaderInf fader = OneRoundTrip(&finished);
  // The first second completes the fade-in and the remaining 0.5 s carries over into the fade-out:
  // 1 - 0.5 / 2 = 0.75.
  fader.Update(1.5f);
  EXPECT_FALSE(fader.IsFadingIn());
  EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.75f);
  EXPECT_FLOAT_EQ(fader.GetPhase(), 0.5f);
  // Phase 0.5 plus 1.6 passes the 2 s fade-out, which was the last half cycle.
  fader.Update(1.6f);
  EXPECT_TRUE(fader.IsStopped());
  EXPECT_EQ(finished, 1);
}

TEST(FaderTest, LoopingFaderHoldsAtBothBounds) {
  TFaderInf fader;
  fader.SetFadeInTime(0.5f);
  fader.SetFadeOutTime(0.5f);
  fader.mWaitTimeHigh = 0.5f;
  fader.mWaitTimeLow = 0.5f;
  fader.SetMinAlphaClamped(0.2f);
  // Alpha runs from 0.2 to 1, so half a fade is 0.6. Each fade takes two steps and each hold two
  // more, which gives three equal values in a row: the end of the fade and its hold.
  const float expected[] = {0.6f, 1.0f, 1.0f, 1.0f, 0.6f, 0.2f, 0.2f, 0.2f, 0.6f, 1.0f};
  for (float alpha : expected) {
    fader.Update(0.25f);
    EXPECT_NEAR(fader.GetAlpha(), alpha, 1e-6);
  }
  EXPECT_FALSE(fader.IsStopped());
}

TEST(FaderTest, BeginTimePlacesTheCycle) {
  TFaderInf fader;
  fader.SetFadeInTime(1.0f);
  fader.SetFadeOutTime(2.0f);
  fader.mWaitTimeHigh = 1.0f;
  // Switched off first, to show that setting the begin time starts the fader again.
  fader.SetRunning(false);
  fader.SetBeginTime(8.0f);  // two whole periods of 4 s
  EXPECT_TRUE(fader.IsRunning());
  EXPECT_TRUE(fader.IsFadingIn());
  EXPECT_FLOAT_EQ(fader.GetPhase(), 0.0f);
  EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.0f);
  // 11.5 less two periods of 4 is 3.5; taking off 1 s of fade-in and 1 s of hold leaves 1.5, and
  // alpha is 1 - 1.5 / 2 = 0.25.
  fader.SetBeginTime(11.5f);  // 3.5 s into the period: 1.5 s into the fade-out
  EXPECT_FALSE(fader.IsFadingIn());
  EXPECT_FLOAT_EQ(fader.GetPhase(), 1.5f);
  EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.25f);
}

TEST(FaderTest, TurnTowardsKeepsTheAlphaAndFinishCycleCountsTheTurn) {
  TFaderInf fader;
  fader.SetFadeInTime(1.0f);
  fader.SetFadeOutTime(2.0f);
  fader.Update(0.5f);
  // Alpha is 0.5 here. The fade-out passes that value halfway through its 2 s, so the phase moves
  // from 0.5 to 1 to keep it.
  fader.TurnTowards(false);
  EXPECT_FALSE(fader.IsFadingIn());
  EXPECT_FALSE(fader.IsLooping());
  EXPECT_FLOAT_EQ(fader.GetPhase(), 1.0f);
  // A step of zero recomputes alpha from the new phase without moving time.
  fader.Update(0.0f);
  EXPECT_FLOAT_EQ(fader.GetAlpha(), 0.5f) << "no jump";
  fader.Update(1.1f);
  EXPECT_TRUE(fader.IsStopped());

  TFaderInf other;
  other.FinishCycle(false);
  EXPECT_EQ(other.GetCycles(), 1);
  other.SetStopped(true);
  // Looping is set again after the stop, so that a change made by FinishCycle would be seen.
  other.SetLooping(true);
  other.FinishCycle(true);
  EXPECT_TRUE(other.IsLooping()) << "a stopped fader ignores it";
}

TEST(FaderTest, ZeroFadeTimeIsAThousandthOfASecond) {
  TFaderInf fader;
  fader.SetFadeInTime(0.0f);
  // Half of the 0.001 s that stands in for zero, hence an alpha of 0.5.
  fader.Update(0.0005f);
  EXPECT_NEAR(fader.GetAlpha(), 0.5f, 1e-4);
}

TEST(FaderTest, SineFaderFollowsItsWaves) {
  TFaderSin fader;
  EXPECT_TRUE(fader.IsAdditive());
  // The sine is mapped from -1..1 to 0..1: its top at a quarter period gives 1, and the further
  // half period below takes it to its bottom, 0.
  fader.Update(std::numbers::pi_v<float> / 2.0f);
  EXPECT_FLOAT_EQ(fader.GetAlpha(), 1.0f);
  fader.Update(std::numbers::pi_v<float>);
  EXPECT_NEAR(fader.GetAlpha(), 0.0f, 1e-6);

  // a = w3 w2 + w1 w0 between the bounds: w2 = w3 = 0.5 at time 0, w0 = 0.
  TFaderSin product;
  product.SetMinAlphaClamped(0.2f);
  product.SetMaxAlphaClamped(0.6f);
  // A wave is given as frequency, phase and amplitude. With frequency and phase 0 its sine is 0,
  // which maps to 0.5.
  product.SetWave({0.0f, 0.0f, 1.0f}, 2);
  product.SetWave({0.0f, 0.0f, 1.0f}, 3);
  // A phase of minus a quarter period makes this wave 0 at time 0, so the product with wave 1
  // drops out whatever wave 1 is.
  product.SetWave({1.0f, -std::numbers::pi_v<float> / 2.0f, 1.0f}, 0);
  // Index 4 lies beyond the four waves of the formula, and the alpha expected below has no share
  // from it.
  product.SetWave({9.0f, 9.0f, 9.0f}, 4);
  product.Update(0.0f);
  // 0.5 times 0.5 is 0.25 of the range from 0.2 to 0.6, so 0.3. The disabled fader below must keep
  // that value through a whole second.
  EXPECT_NEAR(product.GetAlpha(), 0.2f + 0.4f * 0.25f, 1e-6);
  product.SetEnabled(false);
  product.Update(1.0f);
  EXPECT_NEAR(product.GetAlpha(), 0.3f, 1e-6);
}

class FaderDrawTest : public ::testing::Test, public KitTest::ContentFixture {};

TEST_F(FaderDrawTest, AlphaAndColourDecideTheTint) {
  struct Case {
    Color color;
    float alpha;
    bool drawn, colorFlag;
    int drawnAlpha;
  };
  // Alpha scales to 255 and is cut, not rounded: 0.02 gives 5 and 0.995 gives 253. At 0.01 nothing
  // is drawn. White at 0.995 counts as opaque and is drawn untinted, while red at the same alpha
  // still needs its tint.
  const Case cases[] = {
      {Color(255, 255, 255, 255), 0.01f, false, false, 0},
      {Color(255, 255, 255, 255), 0.02f, true, true, 5},
      {Color(255, 255, 255, 255), 0.995f, true, false, 255},
      {Color(255, 0, 0, 255), 0.995f, true, true, 253},
      {Color(255, 0, 0, 255), 1.0f, true, true, 255},
  };
  mResources->AddImage("IMAGE_GLOW", 64, 32);
  for (const Case& c : cases) {
    mGraphics.Clear();
    TFader fader("IMAGE_GLOW");
    fader.SetColor(c.color);
    fader.SetAlpha(c.alpha);
    fader.Draw(&mGraphics, KitTransform2D());
    ASSERT_EQ(Records().size(), c.drawn ? 1u : 0u) << c.alpha;
    if (!c.drawn) continue;
    const GuiDrawRecord& r = Records()[0];
    EXPECT_EQ(r.mState.imageColor, c.colorFlag) << c.alpha;
    EXPECT_EQ(r.mState.color.mAlpha, c.drawnAlpha) << c.alpha;
    EXPECT_EQ(r.mState.color.mRed, 255);
    EXPECT_EQ(r.mState.wrapMode, 1);
    EXPECT_FALSE(r.mState.pixelSnap);
  }
}

TEST_F(FaderDrawTest, ImageIsStretchedToTheTargetSizeAndCentred) {
  mResources->AddImage("IMAGE_GLOW", 64, 32);
  TFader fader("IMAGE_GLOW");
  EXPECT_EQ(fader.GetWidth(), 64);
  fader.SetSize(128, 16);
  fader.SetAlpha(1.0f);
  fader.SetAdditive(true);
  fader.Draw(&mGraphics, KitTransform2D::MakeTranslation(100.0f, 50.0f));
  ASSERT_EQ(Records().size(), 1u);
  const GuiDrawRecord& r = Records()[0];
  // The scale is target over image size: 128 / 64 = 2 and 16 / 32 = 0.5. The translation stays at
  // 100 because the image is centred on the point, and the source width stays the full 64.
  EXPECT_FLOAT_EQ(r.mMatrix.m[0], 2.0f);
  EXPECT_FLOAT_EQ(r.mMatrix.m[4], 0.5f);
  EXPECT_FLOAT_EQ(r.mMatrix.m[6], 100.0f);
  EXPECT_FLOAT_EQ(r.mParams.srcW, 64.0f);
  GuiGraphics additive;
  additive.SetDrawMode(1);
  EXPECT_EQ(r.mState.dstBlend, additive.GetState().dstBlend);

  mGraphics.Clear();
  // A turn of 90 degrees about the centre must leave the translation at the given point; the
  // tolerance covers rounding in the trigonometry.
  fader.DrawAt(&mGraphics, 10, 20, 90.0, 1.0f);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_NEAR(Records()[0].mMatrix.m[6], 10.0f, 1e-4);
  EXPECT_NEAR(Records()[0].mMatrix.m[7], 20.0f, 1e-4);
}

TEST_F(FaderDrawTest, StoppedRunningAndDisabledFadersDrawNothing) {
  mResources->AddImage("IMAGE_GLOW", 64, 32);
  TFaderInf inf("IMAGE_GLOW");
  // Each fader here gets full alpha, so an empty record list comes from its state or its missing
  // image and not from transparency.
  inf.SetAlpha(1.0f);
  inf.SetRunning(false);
  inf.Draw(&mGraphics, KitTransform2D());
  inf.DrawAt(&mGraphics, 0, 0, 0.0, 1.0f);
  TFaderSin sine("IMAGE_GLOW");
  sine.SetAlpha(1.0f);
  sine.SetEnabled(false);
  sine.Draw(&mGraphics, KitTransform2D());
  TFader missing("IMAGE_NONE_SUCH");
  missing.SetAlpha(1.0f);
  missing.Draw(&mGraphics, KitTransform2D());
  EXPECT_TRUE(Records().empty());
}

TEST(FaderControlerTest, ChangesTheAlphaOfALiveFaderOnly) {
  auto fader = std::make_shared<TFader>();
  cFaderControler2 controler;
  controler.mSpeed = 2.0f;
  controler.mFader = fader;
  // A speed of 2 per second over 0.25 s adds 0.5 to the new fader's alpha of 0.
  controler.mUpdate(0.25f);
  EXPECT_FLOAT_EQ(fader->GetAlpha(), 0.5f);
  // Drops the test's own reference; the second update has no value left to check and only has to
  // return.
  fader.reset();
  controler.mUpdate(0.25f);
}

}  // namespace
}  // namespace Kit
