// "scaler": a clip whose scale pulses, with the element's children.

#include "animation/TTransModifiers.h"
#include "animation/elements/ModifierClip.h"

namespace Kit {

void BuildScalerElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  ScalerAttributes attributes;
  ReadScalerAttributes(element, attributes);
  // The clip comes back with its children read but without a parent, so the scaler can be set up
  // fully before AttachModifierClip joins them.
  const std::shared_ptr<Clip> clip = ReadModifierClip(scene, attributes);
  auto scaler = std::make_shared<TScaler>();
  // Scale, speed and damping are held per axis, so the two axes can pulse differently; nothing
  // here forces them to match.
  scaler->mScaleX = attributes.mfScaleX;
  scaler->mScaleY = attributes.mfScaleY;
  scaler->mScaleSpeedX = attributes.mfScaleSpeedX;
  scaler->mScaleSpeedY = attributes.mfScaleSpeedY;
  scaler->mbEnabled = attributes.mbEnabled;
  scaler->SetXDampingScaleFact(attributes.mfXDampingScaleFact);
  scaler->SetYDampingScaleFact(attributes.mfYDampingScaleFact);
  AttachModifierClip(clip, attributes, scaler, parent);
}

}  // namespace Kit
