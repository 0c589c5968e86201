/*
 * Passes drawing and blocking on to the objects in order, ignoring the world matrix. The loops
 * don't test for null, so mObjects must be filled through Add.
 */
#include "hiddenobject/ObjectsContainer.h"

#include "hiddenobject/BaseObject.h"

namespace Kit {

void ObjectsContainer::Draw(Graphics* g, const KitTransform2D&) {
  for (const std::shared_ptr<BaseObject>& object : mObjects) object->DrawDirect(g);
}

void ObjectsContainer::SetBlocked(const bool blocked) {
  for (const std::shared_ptr<BaseObject>& object : mObjects) object->SetBlocked(blocked);
}

bool ObjectsContainer::Add(const std::shared_ptr<BaseObject>& object) {
  if (!object) return false;
  mObjects.push_back(object);
  return true;
}

}  // namespace Kit
