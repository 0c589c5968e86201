#pragma once

#include <string>

namespace Kit {

// What a keyframe animation changes in the image and text contents of the
// clips it drives. The contents of the animation layer implement these, so
// the animation reaches them without the scene system depending on that
// layer.
class TAnimatedImage {
 public:
  virtual int GetCelWidthPx() = 0;
  virtual int GetCelHeightPx() = 0;
  virtual void SetImageName(const std::string& imageId) = 0;

 protected:
  TAnimatedImage() = default;
  TAnimatedImage(const TAnimatedImage&) = default;
  TAnimatedImage& operator=(const TAnimatedImage&) = default;
  ~TAnimatedImage() = default;
};

class TAnimatedText {
 public:
  // By text id, looked up in the text tables.
  virtual void SetText(const std::string& textId) = 0;
  virtual void SetTextW(const std::wstring& text) = 0;

 protected:
  TAnimatedText() = default;
  TAnimatedText(const TAnimatedText&) = default;
  TAnimatedText& operator=(const TAnimatedText&) = default;
  ~TAnimatedText() = default;
};

}  // namespace Kit
