#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/RenderTypes.h"
#include "app/core/KitMatrix3.h"
#include "clip/transform/KitTransform2D.h"
#include "graphics/GraphicsState.h"

namespace Kit {

class Image;

// One primitive recorded by the GUI context, with the whole draw state it
// was submitted under.
struct GuiDrawRecord {
  enum Kind : int {
    kImage = 0,
    kImageMatrix = 1,
    kFillRect = 2,
    kRect = 3,
    kLine = 4,
    kImageInstances = 5,
    kText = 6,
  };

  GraphicsState mState;
  int mKind = kImage;
  Image* mImage = nullptr;  // not owned
  DrawParams mParams;
  KitMatrix3 mMatrix;
  std::uint32_t mColor = 0;
  std::vector<ImageInstance> mInstances;
  // The instance count, or the justification of a text.
  int mCount = 0;
  // An image's or text's point; a rectangle's position and size; a line's
  // start and end.
  float mX = 0.0f;
  float mY = 0.0f;
  float mW = 0.0f;
  float mH = 0.0f;
  std::shared_ptr<KitTransform2D> mTransform;
  std::wstring mText;
};

}  // namespace Kit
