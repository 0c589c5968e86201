// "FilledRect": a clip showing a filled rectangle. Its "group" has no
// effect.

#include "animation/TRectRenderable.h"
#include "animation/elements/AnimationElementBuilders.h"
#include "clip/Scene.h"

namespace Kit {

void BuildFilledRectElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  FrameAttributes attributes;
  ReadFrameAttributes(element, attributes);
  const std::shared_ptr<Clip> clip = MakeElementClip(scene, attributes);
  auto rect = std::make_shared<TRectRenderable>(attributes.mFrameWidth, attributes.mFrameHeight);
  rect->SetVisible(attributes.mbVisible);
  // Without a "color" the set's colour is white, and so is the content.
  rect->SetColor(ElementColor(attributes.mImageColor));
  PlaceElementClip(*clip, attributes);
  AlignElementClip(*clip, attributes, attributes.mFrameWidth, attributes.mFrameHeight);
  clip->SetContent(rect);
  CentreElementClip(*clip, attributes);
  AttachElementClip(parent, clip);
  scene.ExpectEnd();
}

}  // namespace Kit
