// "waver": a clip that sways, with the element's children.

#include "animation/TTransModifiers.h"
#include "animation/elements/ModifierClip.h"

namespace Kit {

void BuildWaverElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  WaverAttributes attributes;
  ReadWaverAttributes(element, attributes);
  // The children are read here, before the waver exists, and the clip has no parent until
  // AttachModifierClip at the end.
  const std::shared_ptr<Clip> clip = ReadModifierClip(scene, attributes);
  auto waver = std::make_shared<TWaver>();
  waver->mWaveSpeedX = attributes.mfWaveSpeedX;
  waver->mWaveSpeedY = attributes.mfWaveSpeedY;
  waver->mWaveScaleX = attributes.mfWaveScaleX;
  waver->mWaveScaleY = attributes.mfWaveScaleY;
  // Rotation has its own speed, scale and damping besides those of the X and Y sway, so a clip can
  // rock without moving.
  waver->mRotateSpeed = attributes.mfRotateSpeed;
  waver->mRotateScale = attributes.mfRotateScale;
  // A disabled waver is still installed on the clip, which is attached and shown according to
  // mbVisible.
  waver->mbEnabled = attributes.mbEnabled;
  waver->SetXDampingScaleFact(attributes.mfXDampingScaleFact);
  waver->SetYDampingScaleFact(attributes.mfYDampingScaleFact);
  waver->SetRotDampingScaleFact(attributes.mfRotDampingScaleFact);
  AttachModifierClip(clip, attributes, waver, parent);
}

}  // namespace Kit
