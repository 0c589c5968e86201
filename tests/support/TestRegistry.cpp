#include "support/TestRegistry.h"

namespace KitTest {

TestRegistry::TestRegistry() : mPrevious(Kit::gSystem) { Kit::gSystem = this; }

TestRegistry::~TestRegistry() {
  // Empty the slots here, while the services can still be released in the
  // registry's own order, and before the previous registry returns.
  mRenderer.reset();
  Kit::gSystem = mPrevious;
}

}  // namespace KitTest
