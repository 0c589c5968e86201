// "InfFader": a clip showing an image that fades in and out.

#include "animation/TFader.h"
#include "animation/elements/AnimationElementBuilders.h"
#include "animation/elements/FaderImage.h"
#include "clip/Scene.h"

namespace Kit {

void BuildInfFaderElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  InfFaderAttributes attributes;
  ReadInfFaderAttributes(element, attributes);
  const std::shared_ptr<Clip> clip = MakeElementClip(scene, attributes);
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  // Without an image the block is skipped and the clip, held only by this function, is never given
  // to the parent; the element's end is still read below.
  if (Image* const image = FindFaderImage(attributes)) {
    auto fader = std::make_shared<TFaderInf>(attributes.mPath);
    fader->SetFadeInTime(attributes.mfFadeInTime);
    fader->SetFadeOutTime(attributes.mfFadeOutTime);
    // The two wait times are stored as given, while the alpha limits below go through clamping
    // setters.
    fader->mWaitTimeLow = attributes.mfWaitTimeLow;
    fader->mWaitTimeHigh = attributes.mfWaitTimeHigh;
    fader->SetMinAlphaClamped(attributes.mfMinFade);
    fader->SetMaxAlphaClamped(attributes.mfMaxFade);
    fader->SetFadingIn(attributes.mbFadeInFirst);
    fader->SetLooping(attributes.mbLooping);
    fader->SetAdditive(attributes.mbFaderAdditive);
    fader->SetCycles(attributes.mCycles);
    fader->SetColor(ElementColor(attributes.mFaderColor));
    fader->SetBeginTime(attributes.mfBeginTime);
    // Visibility drives the fader and not the clip: an element with visible off is still attached,
    // with its fader not running. Pausing is a separate state, so both values are passed on.
    fader->SetRunning(attributes.mbVisible);
    fader->SetStopped(attributes.mbPaused);
    fader->SetLinearFilter(attributes.mbFiltering);
    PlaceAndAttachFader(clip, attributes, *image, fader, parent);
  }
  scene.ExpectEnd();
}

}  // namespace Kit
