#pragma once

#include <memory>

#include "app/core/System.h"

namespace KitTest {

// A service registry of a test's own: while it lives, gSystem points at it,
// so the getters answer whatever the test puts in its slots (a recording
// renderer, say). The previous registry comes back afterwards. It creates
// no platform services: the test fills the slots it needs.
class TestRegistry : public Kit::System {
 public:
  void Init() override {}
};

}  // namespace KitTest
