/*
 * Builds a modifier element's clip in two halves, between which the caller creates the modifier
 * itself. The first half makes, places and fills the clip; the second installs the modifier and
 * attaches the clip, so the parent receives it with its children already read.
 */
#include "animation/elements/ModifierClip.h"

#include "clip/Scene.h"
#include "clip/TTransModifer.h"

namespace Kit {

std::shared_ptr<Clip> ReadModifierClip(Scene& scene, const ClipAttributes& attributes) {
  const std::shared_ptr<Clip> clip = MakeElementClip(scene, attributes);
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  PlaceElementClip(*clip, attributes);
  scene.ReadChildrenBeforeAttaching(clip);
  clip->SetColor(static_cast<std::uint32_t>(attributes.mColor));
  return clip;
}

void AttachModifierClip(const std::shared_ptr<Clip>& clip, const ClipAttributes& attributes,
                        const std::shared_ptr<TTransModifer>& modifier,
                        const ClipBase::Ptr& parent) {
  clip->SetTransModifier(modifier);
  CentreElementClip(*clip, attributes);
  clip->SetVisible(attributes.mbVisible);
  AttachElementClip(parent, clip);
}

}  // namespace Kit
