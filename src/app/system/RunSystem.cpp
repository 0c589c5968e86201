#include "app/system/RunSystem.h"

#include <memory>

#include "app/system/WinSystem.h"

namespace Kit {
namespace {

// The registry lives from before the entry point until exit; its
// destructor shuts down whatever is still running.
std::shared_ptr<System> MakeRegistry() {
  auto registry = std::make_shared<WinSystem>();
  gSystem = registry.get();
  return registry;
}

std::shared_ptr<System> gSystemOwner = MakeRegistry();

}  // namespace

int RunSystem(int argc, char** argv, int settingsScope) {
  return gSystem->Run(argc, argv, settingsScope);
}

}  // namespace Kit
