/*
 * Runs the library's two start-up registrations, scene elements before export keys.
 */
#include "hiddenobject/RegisterHiddenObjects.h"

#include "hiddenobject/HiddenObjectElements.h"
#include "hiddenobject/HiddenObjectExports.h"

namespace Kit {

void RegisterHiddenObjects() {
  RegisterHiddenObjectSceneElements();
  RegisterHiddenObjectExportKeys();
}

}  // namespace Kit
