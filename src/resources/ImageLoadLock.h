#pragma once

#include "app/core/CriticalSectionLock.h"

namespace Kit {

// Serialises image-resource loads between the main thread and the loader
// thread, atlas textures and the decoders' process-wide state included.
// Ready before the program's entry point, deleted at exit.
extern CriticalSectionLock gImageLoadLock;

}  // namespace Kit
