#pragma once

#include <memory>
#include <vector>

#include "clip/transform/TClipContent.h"

namespace Kit {

class BaseObject;

// What a clip holds to draw a location's objects: each object that its
// container draws, in the order they were added.
class ObjectsContainer : public TRenderable {
 public:
  // A container is never cloned.
  TClipContent* Clone() override { return nullptr; }
  void Draw(Graphics* g, const KitTransform2D& world) override;
  virtual void SetBlocked(bool blocked);

  // False for a null object.
  bool Add(const std::shared_ptr<BaseObject>& object);

  std::vector<std::shared_ptr<BaseObject>> mObjects;
};

}  // namespace Kit
