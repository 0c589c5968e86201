#pragma once

#include <cstdint>

#include "clip/transform/KitTransform2D.h"

namespace Kit {

class Color;
class Graphics;

// The root of everything a clip can hold; contents are owned through shared
// pointers.
class TClipContent {
 public:
  TClipContent() = default;
  TClipContent(const TClipContent&) = default;
  TClipContent& operator=(const TClipContent&) = default;
  virtual ~TClipContent() = default;

  // The byte distance from this object to address.
  virtual std::int32_t GetAddressOffset(const void* address) const {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(address) -
                                     reinterpret_cast<std::intptr_t>(this));
  }
  // A new copy of the content, which the caller wraps in a shared pointer.
  virtual TClipContent* Clone() = 0;
  virtual void Unused() {}
  virtual void Draw(Graphics*, const KitTransform2D&) {}
  virtual void SetInheritedColor(const Color&) {}
  virtual void Update(float) {}
  virtual void SetWorldTransform(const KitTransform2D&) {}
};

// Classes of contents; none adds a field or an operation.
class TTimeUpdatable : public TClipContent {};
class TRenderable : public TTimeUpdatable {};
class TUpdatable : public TRenderable {};

}  // namespace Kit
