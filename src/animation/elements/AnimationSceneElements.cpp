// The animation layer's content elements: one line per kind. The
// application registers them at start-up, before any scene loads.

#include "animation/elements/AnimationSceneElements.h"

#include "animation/elements/AnimationElementBuilders.h"

namespace Kit {

void RegisterAnimationSceneElements() {
  RegisterSceneElement("waver", BuildWaverElement);
  RegisterSceneElement("rotator", BuildRotatorElement);
  RegisterSceneElement("scaler", BuildScalerElement);
  RegisterSceneElement("text", BuildTextElement);
  RegisterSceneElement("Image", BuildImageElement);
  RegisterSceneElement("ImageEx", BuildImageElement);
  RegisterSceneElement("FilledRect", BuildFilledRectElement);
  RegisterSceneElement("Frame", BuildFrameElement);
  RegisterSceneElement("SinFader", BuildSinFaderElement);
  RegisterSceneElement("InfFader", BuildInfFaderElement);
  RegisterSceneElement("BezierPath", BuildBezierPathElement);
  RegisterSceneElement("Fader", BuildFaderElement);
  RegisterSceneElement("particle", BuildParticleElement);
}

}  // namespace Kit
