#include "hiddenobject/RegisterHiddenObjects.h"

#include "hiddenobject/HiddenObjectElements.h"

namespace Kit {

void RegisterHiddenObjects() { RegisterHiddenObjectSceneElements(); }

}  // namespace Kit
