// "import": a copy of the library template "_library." + "id", placed on
// top of the transform it took from the template. Only templates read
// before it can be found.

#include "clip/ClipAttributes.h"
#include "clip/Scene.h"
#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

void BuildImportElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  ClipAttributes attributes;
  ReadClipAttributes(element, attributes);
  const ClipBase::Ptr found =
      attributes.mId.empty() ? nullptr : scene.GetClip("_library." + attributes.mId);
  if (found) {
    const ClipBase::Ptr copy = found->CloneTree();
    copy->SetName(attributes.mName);
    copy->SetDrawCenter(attributes.mbDrawCenter,
                        static_cast<std::uint32_t>(attributes.mCenterColor));
    copy->SetVisible(attributes.mbVisible);
    copy->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
    ApplyClipPlacement(*copy, attributes);
    if (parent) parent->AddChild(copy);
  }
  scene.ExpectEnd();
}

}  // namespace Kit
