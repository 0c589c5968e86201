#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core/Color.h"
#include "clip/TAlphaSource.h"
#include "clip/transform/TClipContent.h"

namespace Kit {

class Image;

// A content that draws one image stretched to a target size, with an alpha
// held between a lower and an upper bound. It doubles as an alpha source:
// clips and other contents can follow its alpha.
class TFader : public TUpdatable, public TAlphaSource {
 public:
  // No image and no target size; only readers of saved data start here.
  TFader() = default;
  // Looks the image up; the target size is the image's size.
  explicit TFader(const std::string& imageId);

  TClipContent* Clone() override { return new TFader(*this); }
  void Draw(Graphics* g, const KitTransform2D& world) override;
  void SetInheritedColor(const Color& color) override;

  // Draws scaled, then rotated by rotationDeg, then moved to (x, y); an
  // alpha of exactly 0 draws nothing.
  virtual void DrawAt(Graphics* g, int x, int y, double rotationDeg, float scale);
  // Capped at the upper bound, then raised to the lower: when the bounds
  // cross, the lower one wins.
  virtual void SetAlpha(float value);
  virtual void SetSize(int width, int height);

  float GetAlpha() const override { return mAlpha; }
  void AddAlpha(float delta) { SetAlpha(mAlpha + delta); }
  // Clamped to [0, 1]; the current alpha is left as it is.
  void SetMaxAlphaClamped(float value);
  void SetMinAlphaClamped(float value);
  float GetMaxAlpha() const { return mMaxAlpha; }
  float GetMinAlpha() const { return mMinAlpha; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  void SetColor(const Color& color);
  const Color& GetCombinedColor() const { return mColor; }
  void SetAdditive(bool additive) { mAdditive = additive; }
  bool IsAdditive() const { return mAdditive; }
  void SetLinearFilter(bool on) { mLinearFilter = on; }
  const std::string& GetImageName() const { return mImageId; }

 protected:
  // The image, looked up again by id once the weak pointer has expired.
  std::shared_ptr<Image> ResolveImage();
  // lower + (upper - lower) x share.
  float Between(float share) const { return mMinAlpha + (mMaxAlpha - mMinAlpha) * share; }

  std::weak_ptr<Image> mImage;
  std::string mImageId;
  float mAlpha = 0.0f;
  float mMaxAlpha = 1.0f;
  float mMinAlpha = 0.0f;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  Color mOwnColor{255, 255, 255, 255};
  Color mInheritedColor{255, 255, 255, 255};
  Color mColor{255, 255, 255, 255};
  bool mAdditive = false;
  bool mLinearFilter = true;
};

// Fades in, holds at the upper bound, fades out and holds at the lower
// bound, for a number of half cycles or for ever.
class TFaderInf : public TFader {
 public:
  TFaderInf() = default;
  explicit TFaderInf(const std::string& imageId) : TFader(imageId) {}

  TClipContent* Clone() override { return new TFaderInf(*this); }
  void Draw(Graphics* g, const KitTransform2D& world) override;
  void Update(float dt) override;
  void DrawAt(Graphics* g, int x, int y, double rotationDeg, float scale) override;

  // At least 0.001 s, so the ramps never divide by zero.
  void SetFadeInTime(float seconds);
  void SetFadeOutTime(float seconds);
  void SetFadingIn(bool fadingIn) { mFadingIn = fadingIn; }
  void SetLooping(bool looping) { mLooping = looping; }
  void SetCycles(int cycles) { mCycles = cycles; }
  void SetRunning(bool running) { mRunning = running; }
  void SetStopped(bool stopped) { mStopped = stopped; }
  void SetFinishCallback(std::function<void()> callback) { mFinishCallback = std::move(callback); }
  // Places the cycle at time t, as if it had run that long from the start
  // of the current direction.
  void SetBeginTime(float t);
  // Stops at the end of the half cycle that heads in the direction.
  void FinishCycle(bool fadingIn);
  // Turns towards the direction at once, without a jump in alpha, and stops
  // at the end of that half cycle.
  void TurnTowards(bool fadingIn);

  bool IsFadingIn() const { return mFadingIn; }
  bool IsRunning() const { return mRunning; }
  bool IsStopped() const { return mStopped; }
  bool IsLooping() const { return mLooping; }
  int GetCycles() const { return mCycles; }
  float GetPhase() const { return mPhase; }

  float mWaitTimeLow = 0.0f;
  float mWaitTimeHigh = 0.0f;

 private:
  // The alpha for the phase in the current direction.
  void ApplyPhase();
  // Past the current ramp and hold: turn, or end the cycle.
  void Advance(float rampAndHold);

  float mFadeInTime = 1.0f;
  float mFadeOutTime = 1.0f;
  float mPhase = 0.0f;
  bool mRunning = true;
  bool mStopped = false;
  bool mFadingIn = true;
  bool mLooping = true;
  std::int32_t mCycles = 0;
  std::function<void()> mFinishCallback;
};

// An alpha that follows a product of sine waves: a = w3 w2 + w1 w0.
class TFaderSin : public TFader {
 public:
  struct sSinParams {
    float mFrequency = 0.0f;
    float mPhase = 0.0f;
    float mAmplitude = 0.0f;
  };

  TFaderSin() { SetDefaults(); }
  explicit TFaderSin(const std::string& imageId) : TFader(imageId) { SetDefaults(); }

  TClipContent* Clone() override { return new TFaderSin(*this); }
  void Draw(Graphics* g, const KitTransform2D& world) override;
  void Update(float dt) override;

  // An index above 3 is ignored.
  void SetWave(const sSinParams& params, int index);
  const sSinParams& GetWave(int index) const { return mWaves[index]; }
  void SetEnabled(bool enabled) { mEnabled = enabled; }
  bool IsEnabled() const { return mEnabled; }

 private:
  void SetDefaults();

  float mTime = 0.0f;
  bool mEnabled = true;
  sSinParams mWaves[4];
};

// Changes a fader's alpha at a constant rate while a timed command runs it.
class cFaderControler2 {
 public:
  virtual ~cFaderControler2() = default;

  void mUpdate(float dt);

  float mSpeed = 0.0f;
  std::weak_ptr<TFader> mFader;
};

}  // namespace Kit
