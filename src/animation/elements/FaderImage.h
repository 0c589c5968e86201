#pragma once

#include <memory>

#include "animation/elements/AnimationElementBuilders.h"

namespace Kit {

class Image;
class TFader;

// The image of a fader element's "Path", or null when there is none.
Image* FindFaderImage(const ImageAttributes& attributes);
// Places the clip, aligns it by the image's cel, gives it the fader, sets
// its centre marker and attaches it.
void PlaceAndAttachFader(const std::shared_ptr<Clip>& clip, const ImageAttributes& attributes,
                         Image& image, const std::shared_ptr<TFader>& fader,
                         const ClipBase::Ptr& parent);

}  // namespace Kit
