#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/core/Color.h"
#include "app/core/TRect.h"
#include "clip/TAnimatedContent.h"
#include "clip/transform/TClipContent.h"

namespace Kit {

class Image;
class TFader;

// The process-wide switch that forces linear filtering on every image
// content; the application turns it off when it is created.
void SetForceImageFiltering(bool force);
bool GetForceImageFiltering();

// A content that shows an image: one picture, one cel of a sprite sheet, or
// a cel animation timed by the image's animation description. It can also
// scroll its texture (pan), and it snaps to whole pixels while it stands
// still.
class TImageExRenderable : public TUpdatable,
                           public TAnimatedImage,
                           public std::enable_shared_from_this<TImageExRenderable> {
 public:
  TImageExRenderable();
  // Bound without an id: once the image expires it is never found again.
  explicit TImageExRenderable(const std::shared_ptr<Image>& image);
  explicit TImageExRenderable(const std::string& imageId);

  TClipContent* Clone() override { return new TImageExRenderable(*this); }
  void Draw(Graphics* g, const KitTransform2D& world) override;
  void SetInheritedColor(const Color& color) override;
  void Update(float dt) override;

  // Binds the image and puts every field back to its default, apart from
  // the last world transform, the id, the finish callback and the alpha
  // source; the grid comes from the image.
  void ResetWithImage(const std::shared_ptr<Image>& image);
  // Starts the animation at the frame; a single-cel image never animates.
  void SetStartFrame(int frame);
  void Restart() { SetStartFrame(0); }
  void RewindToStartFrame();
  void Pause() { mbPaused = true; }
  void Resume() { mbPaused = false; }
  void StopAnimation() { mbAnimating = false; }
  void SetColor(const Color& color);
  void SetDrawMode(int mode) { mDrawMode = mode; }
  void SetBlending(bool on) { mbBlending = on; }
  // Linear filtering, or forced on by the process-wide switch.
  void SetLinearFilter(bool on);
  void mSetVisible(bool visible) { mbVisible = visible; }
  // Binds the image of the id and takes its grid; the frame, the clock, the
  // flags and the colours stay.
  void SetImageName(const std::string& imageId) override;
  const std::string& GetImageName() const { return mImageId; }
  // Null without an image.
  Image* GetImage();
  int GetCelWidthPx() override;
  int GetCelHeightPx() override;
  // Called from Draw on every draw once the animation has run its length.
  void SetFinishCallback(std::function<void()> callback) { mFinishCallback = std::move(callback); }
  // The fader whose alpha scales this content.
  void SetAlphaSource(std::shared_ptr<TFader> source) { mAlphaSource = std::move(source); }

  std::int16_t GetCurrentFrame() const { return mCurrentFrame; }
  std::int16_t GetStartFrame() const { return mStartFrame; }
  std::int16_t GetFrameCount() const { return mFrameCount; }
  std::int16_t GetColumns() const { return mColumns; }
  std::int16_t GetRows() const { return mRows; }
  bool IsAnimating() const { return mbAnimating; }
  bool IsPaused() const { return mbPaused; }
  bool IsVisible() const { return mbVisible; }
  bool GetLinearFilter() const { return mbLinearFilter; }
  float GetElapsed() const { return mElapsed; }
  float GetPanU() const { return mPanU; }
  float GetPanV() const { return mPanV; }
  const Color& GetCombinedColor() const { return mColor; }
  const Color& GetInheritedColor() const { return mInheritedColor; }
  TRect<float>& GetSourceRect() { return mSourceRect; }

  // Written directly by the scene loader.
  bool mbColorize = false;
  bool mbReversed = false;
  float mPanSpeedU = 0.0f;
  float mPanSpeedV = 0.0f;

 private:
  std::shared_ptr<Image> ResolveImage();
  // Grid, cel size, frame count and source rectangle from the image.
  void TakeGrid(Image& image);
  // The colour of this draw; false when the alpha source hides the content.
  bool DrawColor(Color& out) const;
  void UpdateFrame(Image& image);
  // Whether this draw snaps to whole pixels.
  bool UpdateSnap(const KitTransform2D& world);

  std::int16_t mCurrentFrame = 0;
  bool mbAnimating = false;
  bool mbVisible = true;
  std::weak_ptr<Image> mImage;
  TRect<float> mSourceRect{0.0f, 0.0f, 1.0f, 1.0f};
  float mElapsed = 0.0f;
  std::int16_t mColumns = 1;
  std::int16_t mRows = 1;
  float mCelWidth = 1.0f;
  float mCelHeight = 1.0f;
  std::int16_t mStartFrame = 0;
  std::int16_t mFrameCount = 1;
  float mPanU = 0.0f;
  float mPanV = 0.0f;
  bool mbPaused = false;
  bool mbLinearFilter = true;
  bool mbBlending = true;
  KitTransform2D mLastWorld;
  std::int32_t mStillDraws = 100000;
  std::int32_t mDrawMode = 0;
  Color mOwnColor{255, 255, 255, 255};
  Color mInheritedColor{255, 255, 255, 255};
  Color mColor{255, 255, 255, 255};
  std::shared_ptr<TFader> mAlphaSource;
  std::function<void()> mFinishCallback;
  std::string mImageId;
};

}  // namespace Kit
