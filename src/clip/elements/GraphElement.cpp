// "graph": a path graph, appended to the scene's graphs.

#include "clip/Scene.h"
#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

void BuildGraphElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr&) {
  scene.LoadGraph(element);
}

}  // namespace Kit
