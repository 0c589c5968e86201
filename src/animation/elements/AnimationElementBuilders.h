#pragma once

// The builders of the animation layer's content elements, one file each,
// and the steps they share.

#include <memory>

#include "app/core/Color.h"
#include "clip/Clip.h"
#include "clip/ClipAttributes.h"
#include "clip/SceneElements.h"

namespace Kit {

void BuildImageElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildTextElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildFaderElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildInfFaderElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildSinFaderElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildWaverElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildRotatorElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildScalerElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildFilledRectElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildFrameElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildBezierPathElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);
void BuildParticleElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent);

// A new clip of the scene named by the set.
std::shared_ptr<Clip> MakeElementClip(Scene& scene, const ClipAttributes& attributes);
// Flips, scale, rotation and position from the set.
void PlaceElementClip(Clip& clip, const ClipAttributes& attributes);
// Moves the clip by the set's content alignment for a content of w by h.
void AlignElementClip(Clip& clip, const ImageAttributes& attributes, float w, float h);
// The set's centre marker.
void CentreElementClip(Clip& clip, const ClipAttributes& attributes);
// Adds the clip to the parent, which refuses a name it already holds.
void AttachElementClip(const ClipBase::Ptr& parent, const std::shared_ptr<Clip>& clip);
// A colour from a scene file's 0xAARRGGBB word.
inline Color ElementColor(std::int32_t argb) { return Color(static_cast<std::uint32_t>(argb)); }

}  // namespace Kit
