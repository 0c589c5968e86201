// "clip": a clip without content, with child elements.

#include "clip/Scene.h"
#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

void BuildClipElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  scene.ReadClipElement(element, parent, false);
}

}  // namespace Kit
