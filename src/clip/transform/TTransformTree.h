#pragma once

#include <memory>
#include <vector>

#include "clip/transform/TTransform.h"

namespace Kit {

// A transform node with its own renderable, updatable and child nodes.
class TTransformTree : public TTransform {
 public:
  TTransformTree() = default;
  ~TTransformTree() override = default;

  // A shallow copy: the same renderable, updatable and children are shared.
  TClipContent* Clone() override;
  // Draws the renderable with m x world, then every child with m.
  void Draw(Graphics* g, const KitTransform2D& m) override;
  // Hands the world transform to every child, then to the updatable.
  void OnTransformChanged() override;

  int GetChildCount() const { return static_cast<int>(mChildren.size()); }
  // Null for an index out of range.
  std::shared_ptr<TTransformTree> GetChildAt(int i) const;

  void SetRenderable(std::shared_ptr<TRenderable> renderable) {
    mRenderable = std::move(renderable);
  }
  void SetUpdatable(std::shared_ptr<TUpdatable> updatable) { mUpdatable = std::move(updatable); }
  void AddChild(std::shared_ptr<TTransformTree> child) { mChildren.push_back(std::move(child)); }

 private:
  std::shared_ptr<TRenderable> mRenderable;
  std::shared_ptr<TUpdatable> mUpdatable;
  std::vector<std::shared_ptr<TTransformTree>> mChildren;
};

}  // namespace Kit
