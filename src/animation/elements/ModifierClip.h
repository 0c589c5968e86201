#pragma once

#include <memory>

#include "animation/elements/AnimationElementBuilders.h"

namespace Kit {

class TTransModifer;

// What "waver", "rotator" and "scaler" share: a clip made and placed from
// the set, with the element's children read into it before its colour is
// set, so that they receive the colour.
std::shared_ptr<Clip> ReadModifierClip(Scene& scene, const ClipAttributes& attributes);
// Gives the clip its modifier, its centre marker and its visibility, and
// attaches it.
void AttachModifierClip(const std::shared_ptr<Clip>& clip, const ClipAttributes& attributes,
                        const std::shared_ptr<TTransModifer>& modifier,
                        const ClipBase::Ptr& parent);

}  // namespace Kit
