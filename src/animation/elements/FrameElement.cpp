// "Frame": a clip showing a rectangle outlined by a border and corner
// image. Its "group" has no effect.

#include "animation/TRectRenderable.h"
#include "animation/elements/AnimationElementBuilders.h"
#include "clip/Scene.h"

namespace Kit {

void BuildFrameElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  BorderFrameAttributes attributes;
  ReadBorderFrameAttributes(element, attributes);
  const std::shared_ptr<Clip> clip = MakeElementClip(scene, attributes);
  auto frame = std::make_shared<TFrameRenderable>(attributes.mFrameWidth, attributes.mFrameHeight,
                                                  attributes.mBorderIm, attributes.mCornerIm);
  frame->SetVisible(attributes.mbVisible);
  // Without a "color" the set's colour is white, and so is the content.
  frame->SetColor(ElementColor(attributes.mImageColor));
  PlaceElementClip(*clip, attributes);
  AlignElementClip(*clip, attributes, attributes.mFrameWidth, attributes.mFrameHeight);
  clip->SetContent(frame);
  CentreElementClip(*clip, attributes);
  AttachElementClip(parent, clip);
  scene.ExpectEnd();
}

}  // namespace Kit
