#pragma once

namespace Kit {

// What a clip can follow as the alpha of its subtree. The faders of the
// animation layer implement it, so a clip holds a weak pointer to a fader
// without the scene system depending on the animation layer.
class TAlphaSource {
 public:
  // The current alpha, 1 meaning opaque.
  virtual float GetAlpha() const = 0;

 protected:
  TAlphaSource() = default;
  TAlphaSource(const TAlphaSource&) = default;
  TAlphaSource& operator=(const TAlphaSource&) = default;
  ~TAlphaSource() = default;
};

}  // namespace Kit
