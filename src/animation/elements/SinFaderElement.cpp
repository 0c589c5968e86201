// "SinFader": a clip showing an image whose alpha follows sine waves.

#include "animation/TFader.h"
#include "animation/elements/AnimationElementBuilders.h"
#include "animation/elements/FaderImage.h"
#include "clip/Scene.h"

namespace Kit {

void BuildSinFaderElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  SinFaderAttributes attributes;
  ReadSinFaderAttributes(element, attributes);
  const std::shared_ptr<Clip> clip = MakeElementClip(scene, attributes);
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  // A missing image skips the fader and the attaching, but not the ExpectEnd call that finishes
  // the element.
  if (Image* const image = FindFaderImage(attributes)) {
    auto fader = std::make_shared<TFaderSin>(attributes.mPath);
    // All four waves are handed over, whether or not the element gave them, so each slot holds
    // what the attribute set contains. The index i keeps a wave in the same slot on both sides.
    for (int i = 0; i < 4; ++i) {
      const SinFaderAttributes::sWave& wave = attributes.mWaves[i];
      fader->SetWave({wave.mA, wave.mB, wave.mC}, i);
    }
    fader->SetMinAlphaClamped(attributes.mfMinFade);
    fader->SetMaxAlphaClamped(attributes.mfMaxFade);
    fader->SetAdditive(attributes.mbFaderAdditive);
    fader->SetColor(ElementColor(attributes.mFaderColor));
    // Visibility is passed to the fader as its enabled state; the clip's own visibility is left
    // alone.
    fader->SetEnabled(attributes.mbVisible);
    PlaceAndAttachFader(clip, attributes, *image, fader, parent);
  }
  scene.ExpectEnd();
}

}  // namespace Kit
