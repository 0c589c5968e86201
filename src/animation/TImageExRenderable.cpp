/*
 * Shows an image, or one cel of its grid, with optional cel animation, texture scrolling, tint and
 * fading by another fader. Update only advances the clock and the pan; Draw turns the clock into a
 * frame, may call the finish callback, picks the source rectangle and submits it. The grid and
 * source rectangle are copied from the image when it is bound, while the image itself is held
 * weakly and found again by id.
 */
#include "animation/TImageExRenderable.h"

#include <cmath>

#include "Renderer/Image.h"
#include "animation/TFader.h"
#include "app/core/System.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"

namespace Kit {
namespace {

// Read only when SetLinearFilter is called, so a change does not reach contents whose filter is
// already set.
bool gForceImageFiltering = false;

// Draws in a row unchanged after which a content snaps to whole pixels.
constexpr std::int32_t kSnapAfter = 10;

std::shared_ptr<Image> LookUpImage(const std::string& id) {
  if (id.empty() || !System::GetResourceManager()) return {};
  return System::GetResourceManager()->GetImage(id);
}

// A remainder with the sign of offset.
float WrapPan(float offset, float span) {
  // A zero span would divide by zero. Otherwise whole spans are removed: with a span of 64, 70
  // becomes 6 and -70 becomes -6.
  if (span == 0.0f) return offset;
  return offset - span * std::trunc(offset / span);
}

}  // namespace

void SetForceImageFiltering(bool force) { gForceImageFiltering = force; }

bool GetForceImageFiltering() { return gForceImageFiltering; }

TImageExRenderable::TImageExRenderable() {
  mLastWorld.Clear();
  ResetWithImage(nullptr);
}

TImageExRenderable::TImageExRenderable(const std::shared_ptr<Image>& image) {
  mLastWorld.Clear();
  ResetWithImage(image);
}

TImageExRenderable::TImageExRenderable(const std::string& imageId) : mImageId(imageId) {
  mLastWorld.Clear();
  ResetWithImage(LookUpImage(imageId));
}

// A 256 x 128 image with 64 x 64 cels gives 4 columns, 2 rows and 8 frames; a partial cel at the
// edge is not counted. The source rectangle is replaced too, so changes made through GetSourceRect
// are lost.
void TImageExRenderable::TakeGrid(Image& image) {
  mCelWidth = image.GetCelWidth();
  mCelHeight = image.GetCelHeight();
  mRows = static_cast<std::int16_t>(static_cast<int>(image.GetHeight() / mCelHeight));
  mColumns = static_cast<std::int16_t>(static_cast<int>(image.GetWidth() / mCelWidth));
  mFrameCount = static_cast<std::int16_t>(mRows * mColumns);
  mSourceRect = TRect<float>(0.0f, 0.0f, mCelWidth, mCelHeight);
}

void TImageExRenderable::ResetWithImage(const std::shared_ptr<Image>& image) {
  mImage = image;
  mCurrentFrame = 0;
  mbColorize = false;
  mbAnimating = false;
  mbVisible = true;
  mbReversed = false;
  mElapsed = 0.0f;
  mColumns = 1;
  mRows = 1;
  mCelWidth = 1.0f;
  mCelHeight = 1.0f;
  mStartFrame = 0;
  mFrameCount = 1;
  mSourceRect = TRect<float>(0.0f, 0.0f, mCelWidth, mCelHeight);
  mPanU = mPanV = 0.0f;
  mPanSpeedU = mPanSpeedV = 0.0f;
  mbPaused = false;
  mbLinearFilter = true;
  mbBlending = true;
  // Any count above kSnapAfter marks a content not drawn since the reset; UpdateSnap then takes
  // the next transform as its reference.
  mStillDraws = 100000;
  mDrawMode = 0;
  mOwnColor = Color(255, 255, 255, 255);
  mInheritedColor = mOwnColor;
  mColor = mOwnColor;
  // Comes last so that the image's grid replaces the 1 x 1 default, which stays when there is no
  // image.
  if (image) TakeGrid(*image);
}

void TImageExRenderable::SetStartFrame(int frame) {
  mElapsed = 0.0f;
  mbPaused = false;
  // The start frame is also an offset: UpdateFrame adds it to the cel that the clock selects.
  mStartFrame = mCurrentFrame = static_cast<std::int16_t>(frame);
  mbAnimating = !(mColumns <= 1 && mRows <= 1);
}

// Unlike SetStartFrame, leaves the paused and animating flags alone, so a paused animation stays
// paused at its first frame.
void TImageExRenderable::RewindToStartFrame() {
  mElapsed = 0.0f;
  mCurrentFrame = mStartFrame;
}

void TImageExRenderable::SetColor(const Color& color) {
  mOwnColor = color;
  mColor = mOwnColor * mInheritedColor;
}

void TImageExRenderable::SetInheritedColor(const Color& color) {
  mInheritedColor = color;
  mColor = mOwnColor * mInheritedColor;
}

void TImageExRenderable::SetLinearFilter(bool on) { mbLinearFilter = on || gForceImageFiltering; }

void TImageExRenderable::SetImageName(const std::string& imageId) {
  mImageId = imageId;
  const std::shared_ptr<Image> image = LookUpImage(imageId);
  mImage = image;
  // When the id is not found the previous grid and source rectangle stay in place.
  if (image) TakeGrid(*image);
}

std::shared_ptr<Image> TImageExRenderable::ResolveImage() {
  std::shared_ptr<Image> image = mImage.lock();
  if (image) return image;
  image = LookUpImage(mImageId);
  mImage = image;
  return image;
}

// The shared pointer is released on return, so the raw pointer is good only while something else
// owns the image.
Image* TImageExRenderable::GetImage() { return ResolveImage().get(); }

int TImageExRenderable::GetCelWidthPx() {
  const std::shared_ptr<Image> image = ResolveImage();
  return image ? static_cast<int>(image->GetCelWidth()) : 0;
}

int TImageExRenderable::GetCelHeightPx() {
  const std::shared_ptr<Image> image = ResolveImage();
  return image ? static_cast<int>(image->GetCelHeight()) : 0;
}

void TImageExRenderable::Update(float dt) {
  if (mbAnimating && !mbPaused) mElapsed += dt;
  // Pausing stops the clock above but not the pan. Wrapping by the source size keeps the offsets
  // from growing without limit.
  if (mPanSpeedU == 0.0f && mPanSpeedV == 0.0f) return;
  mPanU = WrapPan(mPanU + mPanSpeedU * dt, mSourceRect.w);
  mPanV = WrapPan(mPanV + mPanSpeedV * dt, mSourceRect.h);
}

bool TImageExRenderable::DrawColor(Color& out) const {
  out = mColor;
  if (!mAlphaSource) return true;
  const float a = mAlphaSource->GetAlpha();
  // Below 0.05 the content is not drawn at all, and from 0.95 up the colour passes unchanged. In
  // between, a colorized content has its own alpha scaled, 200 at 0.5 giving 100, while any other
  // takes plain white with alpha 127 at 0.5.
  if (a < 0.05f) return false;
  if (a < 0.95f) {
    if (mbColorize) {
      out.mAlpha = static_cast<int>(a * static_cast<float>(out.mAlpha));
    } else {
      out = Color(255, 255, 255, static_cast<int>(a * 255.0f));
    }
  }
  return true;
}

void TImageExRenderable::UpdateFrame(Image& image) {
  // The image is asked in hundredths, so 2.5 on the clock becomes 250. The sum may exceed the
  // frame count; Draw wraps it.
  mCurrentFrame = static_cast<std::int16_t>(
      image.GetCelForTime(static_cast<int>(mElapsed * 100.0f)) + mStartFrame);
  const AnimInfo* const anim = image.GetAnimInfo();
  const int total = anim ? anim->mTotalAnimTime : 0;
  // A total of 150 is reached at 1.5 on the clock. Without an animation description the total is 0
  // and the callback is not called.
  if (mFinishCallback && total > 0 && static_cast<float>(total) <= mElapsed * 100.0f && !mbPaused) {
    // A copy: the callback may replace itself or drop this content's clip.
    const std::function<void()> callback = mFinishCallback;
    callback();
  }
  // Mirrors the frame within the count: of 8 frames, 2 becomes 5, and 10 wraps to 2 and also
  // becomes 5. A grid with no whole cel has a count of 0, which the remainder cannot take.
  if (mbReversed && mFrameCount != 0) {
    mCurrentFrame = static_cast<std::int16_t>(mFrameCount - mCurrentFrame % mFrameCount - 1);
  }
}

// The first draw after a reset snaps at once. After a move the count restarts at 0, and the tenth
// unchanged draw in a row snaps again, so moving contents keep their fractional positions.
bool TImageExRenderable::UpdateSnap(const KitTransform2D& world) {
  if (mStillDraws > kSnapAfter) {
    mLastWorld = world;
    mStillDraws = kSnapAfter;
  }
  if (world.SameTranslationScaleRotation(mLastWorld)) {
    if (mStillDraws < kSnapAfter) ++mStillDraws;
  } else {
    mStillDraws = 0;
  }
  mLastWorld = world;
  return mStillDraws == kSnapAfter;
}

void TImageExRenderable::Draw(Graphics* g, const KitTransform2D& world) {
  // Held for the whole draw: a finish callback may release this content.
  const std::shared_ptr<TImageExRenderable> keepAlive = weak_from_this().lock();
  // Holding the image here keeps it alive through the callback and the drawing below.
  const std::shared_ptr<Image> image = ResolveImage();
  if (!mbVisible || !image) return;
  Color color;
  if (!DrawColor(color)) return;
  if (mElapsed < 0.0f) mElapsed = 0.0f;
  if (mbAnimating) UpdateFrame(*image);
  // Guards the remainders below against a grid with no columns or rows. With 4 columns and 2 rows,
  // frame 6 is column 2 of row 1, and frame 9 wraps to column 1 of row 0.
  const int columns = mColumns != 0 ? mColumns : 1;
  const int rows = mRows != 0 ? mRows : 1;
  const int column = mCurrentFrame % columns;
  const int row = (mCurrentFrame / columns) % rows;
  // Reached only by draws that pass the tests above, so hidden ones do not count towards standing
  // still.
  const bool snap = UpdateSnap(world);

  g->SetColor(color);
  g->SetDrawMode(mDrawMode);
  g->SetImageColorFlag(mbColorize);
  g->SetBlending(mbBlending);
  g->SetLinearFilter(mbLinearFilter);
  g->SetPixelSnap(snap);

  TRect<float> source(mCelWidth * static_cast<float>(column) + mSourceRect.x,
                      mCelHeight * static_cast<float>(row) + mSourceRect.y, mSourceRect.w,
                      mSourceRect.h);
  // Panning moves the source off its cel and perhaps past the image's edge, so it is applied only
  // to a repeatable image.
  if ((mPanU != 0.0f || mPanV != 0.0f) && image->IsRepeatable()) {
    g->SetTextureWrapMode(0);
    source.x -= mPanU;
    source.y -= mPanV;
  } else {
    g->SetTextureWrapMode(1);
    if (source.x < 0.0f || source.y < 0.0f) return;
  }
  // Half the difference between source and cel width: an 80 wide source on a 64 wide cel gives 8,
  // and an unchanged source rectangle gives 0.
  const float dx = (mSourceRect.w - static_cast<float>(GetCelWidthPx())) * 0.5f;
  g->DrawImageTransformedPart(image.get(), world, source, dx, 0.0f);
}

}  // namespace Kit
