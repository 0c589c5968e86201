// The steps every content element of the animation layer shares.

#include "animation/elements/AnimationElementBuilders.h"
#include "clip/Scene.h"

namespace Kit {

std::shared_ptr<Clip> MakeElementClip(Scene& scene, const ClipAttributes& attributes) {
  // The clip is not in any parent yet; AttachElementClip does that.
  return Clip::Create(attributes.mName, scene.GetSelf());
}

void PlaceElementClip(Clip& clip, const ClipAttributes& attributes) {
  ApplyClipPlacement(*clip.GetTransformPtr(), attributes);
}

void AlignElementClip(Clip& clip, const ImageAttributes& attributes, float w, float h) {
  clip.GetTransformPtr()->Move(GetContentAlignOffset(attributes, w, h));
}

void CentreElementClip(Clip& clip, const ClipAttributes& attributes) {
  // The cast keeps all 32 bits of the signed colour word, so -1 becomes 0xFFFFFFFF.
  clip.SetDrawCenter(attributes.mbDrawCenter, static_cast<std::uint32_t>(attributes.mCenterColor));
}

void AttachElementClip(const ClipBase::Ptr& parent, const std::shared_ptr<Clip>& clip) {
  // Without a parent nothing is added, and the clip lives only as long as someone else holds it.
  if (parent) parent->AddChild(ClipBase::Ptr(clip));
}

}  // namespace Kit
