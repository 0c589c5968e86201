/*
 * Keeps one process-wide atomic flag, first set from the environment.
 */
#include "platform/system/EveryBandDrawn.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Kit {
namespace {

std::atomic<bool>& Every() {
  // Runs once, on the first get or set; later changes to the variable go unseen.
  static std::atomic<bool> every = [] {
    const char* value = std::getenv("KIT_DRAW_EVERY_BAND");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return every;
}

}  // namespace

bool EveryBandDrawn() { return Every().load(std::memory_order_relaxed); }

void SetEveryBandDrawn(bool every) { Every().store(every, std::memory_order_relaxed); }

}  // namespace Kit
