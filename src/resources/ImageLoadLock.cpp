/*
 * The lock's Init and Delete are tied to the lifetime of a static object.
 */
#include "resources/ImageLoadLock.h"

namespace Kit {

CriticalSectionLock gImageLoadLock;

namespace {

struct ImageLoadLockLife {
  ImageLoadLockLife() { gImageLoadLock.Init(); }
  ~ImageLoadLockLife() { gImageLoadLock.Delete(); }
};

// Stays below the lock: statics in one file are constructed top to bottom.
const ImageLoadLockLife gImageLoadLockLife;

}  // namespace

}  // namespace Kit
