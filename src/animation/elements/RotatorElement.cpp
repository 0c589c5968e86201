// "rotator": a clip that spins, with the element's children.

#include "animation/TTransModifiers.h"
#include "animation/elements/ModifierClip.h"

namespace Kit {

void BuildRotatorElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  RotatorAttributes attributes;
  ReadRotatorAttributes(element, attributes);
  // The children are read in this call, so nothing more is taken from the scene afterwards. The
  // clip stays unattached until AttachModifierClip.
  const std::shared_ptr<Clip> clip = ReadModifierClip(scene, attributes);
  auto rotator = std::make_shared<TRotator>();
  rotator->mRotationSpeed = attributes.mfRotationSpeed;
  rotator->mRotationMinSpeed = attributes.mfRotationMinSpeed;
  // This switches only the rotator. The clip's visibility comes from mbVisible, so a disabled
  // rotator's children are still attached.
  rotator->mbEnabled = attributes.mbEnabled;
  rotator->SetRotationDampingFact(attributes.mfRotationDampingFact);
  AttachModifierClip(clip, attributes, rotator, parent);
}

}  // namespace Kit
