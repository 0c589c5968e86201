// "Animation": a clip whose content is a keyframe animation owned by it;
// its children, timelines and named frames among them, are read into it.

#include "clip/Clip.h"
#include "clip/ClipAttributes.h"
#include "clip/Scene.h"
#include "clip/SceneReaders.h"
#include "clip/TTimeAnimation.h"
#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

void BuildAnimationElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  ClipAttributes attributes;
  ReadClipAttributes(element, attributes);
  std::string jumpTo;
  ReadStringAttribute(element, "jumpto", jumpTo);
  const std::shared_ptr<Clip> clip = Clip::Create(attributes.mName, scene.GetSelf());
  ApplyClipPlacement(*clip, attributes);
  clip->SetDrawCenter(attributes.mbDrawCenter, static_cast<std::uint32_t>(attributes.mCenterColor));
  clip->SetVisible(attributes.mbVisible);
  clip->SetDrawAbsolute(attributes.mbDrawAbsolute);
  clip->SetColor(static_cast<std::uint32_t>(attributes.mColor));
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  if (parent) parent->AddChild(ClipBase::Ptr(clip));
  auto animation = std::make_shared<TTimeAnimation>();
  animation->SetOwner(clip);
  if (!jumpTo.empty()) animation->SetJumpTo(jumpTo);
  clip->SetContent(animation);
  scene.CreateContent(clip);
}

}  // namespace Kit
