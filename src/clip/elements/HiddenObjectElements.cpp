// "HoItem" and "item": a clip without content. A hidden-object game would
// register them with itself; no scene of this game has such an owner, so
// the clip is all they make.

#include "clip/Clip.h"
#include "clip/ClipAttributes.h"
#include "clip/Scene.h"
#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

namespace {

void BuildPlainClip(Scene& scene, const ClipAttributes& attributes, const ClipBase::Ptr& parent) {
  const std::shared_ptr<Clip> clip = Clip::Create(attributes.mName, scene.GetSelf());
  ApplyClipPlacement(*clip, attributes);
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  clip->SetDrawCenter(attributes.mbDrawCenter, static_cast<std::uint32_t>(attributes.mCenterColor));
  clip->SetVisible(attributes.mbVisible);
  if (parent) parent->AddChild(ClipBase::Ptr(clip));
  scene.ExpectEnd();
}

}  // namespace

void BuildHoItemElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  HoItemAttributes attributes;
  ReadHoItemAttributes(element, attributes);
  BuildPlainClip(scene, attributes, parent);
}

void BuildItemElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  ItemAttributes attributes;
  ReadItemAttributes(element, attributes);
  BuildPlainClip(scene, attributes, parent);
}

}  // namespace Kit
