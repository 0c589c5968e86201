/*
 * Passes transform changes and draw calls down a tree of nodes. A change refreshes the whole
 * subtree before the node's own updatable hears of it.
 */
#include "clip/transform/TTransformTree.h"

namespace Kit {

TClipContent* TTransformTree::Clone() {
  auto* copy = new TTransformTree();
  static_cast<TTransform&>(*copy) = *this;
  copy->mRenderable = mRenderable;
  copy->mUpdatable = mUpdatable;
  copy->mChildren = mChildren;
  return copy;
}

void TTransformTree::Draw(Graphics* g, const KitTransform2D& m) {
  if (mRenderable) mRenderable->Draw(g, m * GetWorldMatrix());
  // The child gets plain m, as its base transform already holds this node's world transform; the
  // product would apply it twice.
  for (const auto& child : mChildren) child->Draw(g, m);
}

void TTransformTree::OnTransformChanged() {
  const KitTransform2D world = GetWorldMatrix();
  for (const auto& child : mChildren) {
    child->mBaseTransform = world;
    child->OnTransformChanged();
  }
  if (mUpdatable) mUpdatable->SetWorldTransform(world);
}

std::shared_ptr<TTransformTree> TTransformTree::GetChildAt(int i) const {
  if (i < 0 || i >= GetChildCount()) return nullptr;
  return mChildren[static_cast<std::size_t>(i)];
}

}  // namespace Kit
