#include "platform/system/EveryBandDrawn.h"

#include <cstdlib>
#include <cstring>

namespace Kit {

bool EveryBandDrawn() {
  static const bool every = [] {
    const char* value = std::getenv("KIT_DRAW_EVERY_BAND");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return every;
}

}  // namespace Kit
