#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/Color.h"
#include "menu/TMenuBase.h"

namespace Kit {
class ClipBase;
class Image;
}  // namespace Kit

// The start-up slide show. Each scene variable "SlideNN" describes one
// slide (its fade-in, hold and fade-out times, whether it may be cut short,
// its picture and background colour); the slides play in the order of their
// variable names, each fading in from black and out to black, and after the
// last one the main menu follows.
class TMenuIntro : public TMenuBase {
 public:
  struct TSlide {
    float mfIn = 0.0f;
    float mfOut = 0.0f;
    float mfHold = 1.0f;
    std::shared_ptr<Kit::ClipBase> mClip;
    bool mbSkippable = true;
    std::shared_ptr<Kit::Image> mImage;
    Kit::Color mBackgroundColor{0, 0, 0, 255};
  };

  ~TMenuIntro() override;
  void UpdateF(float seconds) override;
  void Draw(Kit::Graphics& g) override;
  void Load() override;
  void OnButtonClick(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;

  // Moves on to the next slide when the current one may be cut short or
  // has run its whole time; otherwise nothing happens.
  void SkipSlide();

  const std::vector<std::shared_ptr<TSlide>>& GetSlides() const { return mSlides; }
  int GetCurrentSlide() const { return miCurrentSlide; }
  float GetSlideTime() const { return mfSlideTime; }

 private:
  std::shared_ptr<TSlide> CurrentSlide() const;
  void Finish();
  void SetFadeLevel(float level);

  ButtonPtr mSkipButton;
  std::vector<std::shared_ptr<TSlide>> mSlides;
  std::shared_ptr<Kit::ClipBase> mBackground;
  std::shared_ptr<Kit::ClipBase> mFader;
  int miCurrentSlide = 0;
  float mfSlideTime = 0.0f;
};

// The whole text as a decimal integer; false, leaving value alone, when it
// is not one.
bool TryParse(const std::string& text, int& value);
