#pragma once

#include <cstdint>
#include <string>

#include "app/core/FQuad.h"

namespace Kit {

// Everything a draw call can texture with: an image or a combiner.
class Material {
 public:
  enum Kind : int { kImage = 0, kCombiner = 2 };

  Material() = default;
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;
  virtual ~Material() = default;

  virtual void Reset() = 0;
  // Sets the material up on its texture stages, starting at stage.
  virtual bool Bind(int stage) = 0;
  virtual bool Uses(Material* other) { return other == this; }
  virtual float GetWidth() { return static_cast<float>(mWidth); }
  virtual float GetHeight() { return static_cast<float>(mHeight); }
  virtual int GetWidthInt() { return mWidth; }
  virtual int GetHeightInt() { return mHeight; }
  // Every material ignores the stage.
  virtual FQuad* GetTexCoords(int) { return &mCorners; }

  int GetKind() const { return mKind; }
  const std::string& GetPath() const { return mPath; }
  const std::string& GetId() const { return mId; }
  bool IsRepeatable() const { return mRepeatable; }
  std::int16_t GetStageCount() const { return mStageCount; }

 protected:
  int mKind = kImage;
  int mWidth = 1;
  int mHeight = 1;
  std::string mPath;
  std::string mId;
  FQuad mCorners;  // top-left, top-right, bottom-right, bottom-left
  bool mRepeatable = false;
  std::int16_t mStageCount = 0;
};

}  // namespace Kit
