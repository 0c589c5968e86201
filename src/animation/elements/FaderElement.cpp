// "Fader": a clip showing an image at a held alpha, opaque when visible.

#include "animation/TFader.h"
#include "animation/elements/AnimationElementBuilders.h"
#include "animation/elements/FaderImage.h"
#include "clip/Scene.h"

namespace Kit {

void BuildFaderElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  InfFaderAttributes attributes;
  ReadInfFaderAttributes(element, attributes);
  const std::shared_ptr<Clip> clip = MakeElementClip(scene, attributes);
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  // Without an image the new clip is never handed to the parent, so the element adds nothing.
  if (Image* const image = FindFaderImage(attributes)) {
    auto fader = std::make_shared<TFader>(attributes.mPath);
    fader->SetMinAlphaClamped(attributes.mfMinFade);
    fader->SetMaxAlphaClamped(attributes.mfMaxFade);
    // Starts at one of the two extremes, whatever fade limits the element gives.
    fader->SetAlpha(attributes.mbVisible ? 1.0f : 0.0f);
    // An element without a colour leaves the fader's own default in place.
    if (attributes.mbHasColor) fader->SetColor(ElementColor(attributes.mFaderColor));
    PlaceAndAttachFader(clip, attributes, *image, fader, parent);
    clip->SetVisible(attributes.mbVisible);
  }
  // Runs on both paths, so a missing image does not skip the element's end.
  scene.ExpectEnd();
}

}  // namespace Kit
