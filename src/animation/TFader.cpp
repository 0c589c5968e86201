/*
 * Draws one image stretched to a target size and moves its alpha over time by timed ramps with
 * holds, by a mix of sine waves, or at a constant rate applied from outside. An update works out
 * an alpha and passes it to SetAlpha, which holds it between the bounds; Draw later multiplies it
 * into the combined colour. The image is held weakly and looked up again by id once it is gone, so
 * a fader does not own it.
 */
#include "animation/TFader.h"

#include <algorithm>
#include <cmath>

#include "Renderer/Image.h"
#include "app/core/System.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"

namespace Kit {
namespace {

// Gives an empty pointer for an empty id or while there is no resource manager, so callers must
// test the result.
std::shared_ptr<Image> LookUpImage(const std::string& id) {
  if (id.empty() || !System::GetResourceManager()) return {};
  return System::GetResourceManager()->GetImage(id);
}

// The colour's alpha times a, kept within 0 .. 255.
int ScaledAlpha(int alpha, float a) {
  // The cast drops the fraction: 255 at 0.5 is 127.5 and gives 127.
  const int scaled = static_cast<int>(static_cast<float>(alpha) * a);
  return std::clamp(scaled, 0, 255);
}

}  // namespace

// A failed lookup leaves the size at 0 x 0. ResolveImage may find the image later but does not
// touch the size, so SetSize must then supply it.
TFader::TFader(const std::string& imageId) : mImageId(imageId) {
  const std::shared_ptr<Image> image = LookUpImage(imageId);
  mImage = image;
  if (!image) return;
  mWidth = static_cast<std::int32_t>(image->GetWidth());
  mHeight = static_cast<std::int32_t>(image->GetHeight());
}

std::shared_ptr<Image> TFader::ResolveImage() {
  std::shared_ptr<Image> image = mImage.lock();
  if (image) return image;
  image = LookUpImage(mImageId);
  mImage = image;
  return image;
}

void TFader::SetAlpha(float value) { mAlpha = std::max(std::min(value, mMaxAlpha), mMinAlpha); }

void TFader::SetSize(int width, int height) {
  mWidth = width;
  mHeight = height;
}

void TFader::SetMaxAlphaClamped(float value) { mMaxAlpha = std::clamp(value, 0.0f, 1.0f); }

void TFader::SetMinAlphaClamped(float value) { mMinAlpha = std::clamp(value, 0.0f, 1.0f); }

void TFader::SetColor(const Color& color) {
  // The two factors are stored apart so that either can be replaced and the product rebuilt
  // without undoing the other.
  mOwnColor = color;
  mColor = mOwnColor * mInheritedColor;
}

void TFader::SetInheritedColor(const Color& color) {
  mInheritedColor = color;
  mColor = mOwnColor * mInheritedColor;
}

void TFader::Draw(Graphics* g, const KitTransform2D& world) {
  const std::shared_ptr<Image> image = ResolveImage();
  if (!image || mAlpha <= 0.01f) return;
  const float imageW = image->GetWidth();
  const float imageH = image->GetHeight();
  // The stretch stands left of world in the product, so it applies first: a 64 wide image with a
  // width of 128 is doubled before it is placed.
  const KitTransform2D local = KitTransform2D::MakeScale(static_cast<float>(mWidth) / imageW,
                                                         static_cast<float>(mHeight) / imageH);
  Color color = mColor;
  // A plain white, all but opaque fader draws the image untinted.
  if (color != Color(255, 255, 255, 255) || mAlpha < 0.99f) {
    g->SetImageColorFlag(true);
    if (mAlpha < 1.0f) color.mAlpha = ScaledAlpha(color.mAlpha, mAlpha);
  } else {
    g->SetImageColorFlag(false);
  }
  g->SetColor(color);
  g->SetDrawMode(mAdditive ? 1 : 0);
  g->SetBlending(true);
  g->SetLinearFilter(mLinearFilter);
  g->SetPixelSnap(false);
  g->SetTextureWrapMode(1);
  g->DrawImageTransformedPart(image.get(), local * world, TRect<float>(0.0f, 0.0f, imageW, imageH),
                              0.0f, 0.0f);
}

void TFader::DrawAt(Graphics* g, int x, int y, double rotationDeg, float scale) {
  if (mAlpha == 0.0f) return;
  if (!ResolveImage()) return;
  const KitTransform2D t =
      KitTransform2D::MakeScale(scale, scale) *
      KitTransform2D::MakeRotationDeg(static_cast<float>(rotationDeg)) *
      KitTransform2D::MakeTranslation(static_cast<float>(x), static_cast<float>(y));
  // Draw is virtual, so a subclass's own test for drawing applies here too.
  Draw(g, t);
}

void TFaderInf::SetFadeInTime(float seconds) { mFadeInTime = std::max(seconds, 0.001f); }

void TFaderInf::SetFadeOutTime(float seconds) { mFadeOutTime = std::max(seconds, 0.001f); }

void TFaderInf::Draw(Graphics* g, const KitTransform2D& world) {
  // mStopped is not tested: a fader that has finished goes on drawing at its last alpha, while one
  // that is not running is hidden.
  if (mRunning) TFader::Draw(g, world);
}

void TFaderInf::DrawAt(Graphics* g, int x, int y, double rotationDeg, float scale) {
  if (mRunning) TFader::DrawAt(g, x, y, rotationDeg, scale);
}

// The hold needs no branch: past the ramp the formula overshoots and SetAlpha pins it to the
// bound. With bounds 0.2 and 0.8 and a 2 s fade in, phase 1 gives 0.5 and phase 3 gives 1.1, held
// at 0.8.
void TFaderInf::ApplyPhase() {
  if (mFadingIn) {
    SetAlpha(mMinAlpha + (mMaxAlpha - mMinAlpha) * mPhase / mFadeInTime);
  } else {
    SetAlpha(mMaxAlpha - (mMaxAlpha - mMinAlpha) * mPhase / mFadeOutTime);
  }
}

void TFaderInf::Advance(float rampAndHold) {
  // mCycles counts turns, not half cycles: without looping, 1 plays the current half, turns once
  // and stops at the end of the next.
  if (mLooping || mCycles != 0) {
    mFadingIn = !mFadingIn;
    // The excess carries over: phase 1.3 with a span of 1.0 enters the next half at 0.3.
    mPhase -= rampAndHold;
    if (mCycles != 0) --mCycles;
    return;
  }
  mStopped = true;
  // Taken out first: the callback may drop this fader with its clip.
  std::function<void()> callback = std::move(mFinishCallback);
  mFinishCallback = nullptr;
  if (callback) callback();
}

void TFaderInf::Update(float dt) {
  if (!mRunning || mStopped) return;
  mPhase += dt;
  ApplyPhase();
  const float span = mFadingIn ? mFadeInTime + mWaitTimeHigh : mFadeOutTime + mWaitTimeLow;
  if (mPhase <= span) return;
  Advance(span);
  // A turn shows the new direction's alpha in the same update, so one long
  // step lands where many short ones would.
  if (!mStopped) ApplyPhase();
}

void TFaderInf::SetBeginTime(float t) {
  float period = mWaitTimeHigh + mFadeInTime + mWaitTimeLow + mFadeOutTime;
  if (period == 0.0f) period = 0.0001f;
  // Drops whole periods. With 1 s fades, a 2 s high wait and no low wait the period is 4, so t =
  // 7.5 while fading in leaves 3.5; that is past the 3 s of ramp and hold, so the fader ends up
  // 0.5 s into the fade out.
  float h = t - period * std::trunc(t / period);
  if (mFadingIn) {
    if (h > mFadeInTime + mWaitTimeHigh) {
      h -= mFadeInTime + mWaitTimeHigh;
      mFadingIn = false;
    }
  } else if (h > mFadeOutTime + mWaitTimeLow) {
    h -= mFadeOutTime + mWaitTimeLow;
    mFadingIn = true;
  }
  mPhase = h;
  mRunning = true;
  mStopped = false;
  ApplyPhase();
}

void TFaderInf::FinishCycle(bool fadingIn) {
  if (!mRunning || mStopped) return;
  mLooping = false;
  // If the fader heads the other way it has to finish that half and turn once first; otherwise the
  // current half is the last.
  mCycles = fadingIn != mFadingIn ? 1 : 0;
}

void TFaderInf::TurnTowards(bool fadingIn) {
  if (!mRunning || mStopped) return;
  mLooping = false;
  mCycles = 0;
  if (fadingIn == mFadingIn) return;
  const float range = mMaxAlpha - mMinAlpha;
  // Equal bounds leave nothing to measure: any phase gives the same alpha.
  const float r = range != 0.0f ? std::clamp((mAlpha - mMinAlpha) / range, 0.0f, 1.0f) : 0.0f;
  // Solves the new direction's ramp for the phase that gives the present alpha. With bounds 0 and
  // 1, alpha 0.75 and a 2 s fade out the phase is 0.5, where ApplyPhase again yields 0.75.
  // mFadingIn must still hold the old direction here.
  mPhase = mFadingIn ? (1.0f - r) * mFadeOutTime : r * mFadeInTime;
  mFadingIn = fadingIn;
}

void TFaderSin::SetDefaults() {
  // Wave 1 has frequency 0 and amplitude 2, which makes it a constant 1, and waves 2 and 3 start
  // with amplitude 0. The sum is therefore wave 0 alone, one pulse about every 6.28 s.
  mWaves[0] = {1.0f, 0.0f, 1.0f};
  mWaves[1] = {0.0f, 0.0f, 2.0f};
  mAdditive = true;
}

void TFaderSin::SetWave(const sSinParams& params, int index) {
  if (index < 0 || index > 3) return;
  mWaves[index] = params;
}

void TFaderSin::Draw(Graphics* g, const KitTransform2D& world) {
  if (mEnabled) TFader::Draw(g, world);
}

void TFaderSin::Update(float dt) {
  if (!mEnabled) return;
  mTime += dt;
  float w[4];
  for (int i = 0; i < 4; ++i) {
    const sSinParams& wave = mWaves[i];
    // Lifts the sine from -1 .. 1 to 0 .. amplitude, so no factor is negative unless its amplitude
    // is.
    w[i] = (std::sin(wave.mFrequency * mTime + wave.mPhase) + 1.0f) * 0.5f * wave.mAmplitude;
  }
  const float a = std::clamp(w[3] * w[2] + w[1] * w[0], 0.0f, 1.0f);
  SetAlpha(Between(a));
}

// SetAlpha stops the change at the bounds, and a fader that no longer exists is skipped.
void cFaderControler2::mUpdate(float dt) {
  if (const std::shared_ptr<TFader> fader = mFader.lock())
    fader->SetAlpha(fader->GetAlpha() + mSpeed * dt);
}

}  // namespace Kit
