// "Timelines": the timelines and named frames of the clip's animation.

#include "clip/Scene.h"
#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

void BuildTimelinesElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  scene.LoadTimelines(element, parent);
}

}  // namespace Kit
