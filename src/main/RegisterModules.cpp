// The one table of start-up registrations: a new module adds its one
// Register call here, in its layer's place.

#include "main/RegisterModules.h"

#include "animation/elements/AnimationSceneElements.h"
#include "hiddenobject/RegisterHiddenObjects.h"
#include "hiddenobject/RegisterNamedFunctions.h"
#include "particles/hgeParticleSystem.h"
#include "screens/RegisterScreens.h"

namespace Kit {

void RegisterModules() {
  // Particle resources are read with the manifests.
  HGE::RegisterParticleSystemMaker();
  RegisterAnimationSceneElements();
  RegisterHiddenObjects();
  RegisterNamedFunctions();
  ::RegisterScreens();
}

}  // namespace Kit
