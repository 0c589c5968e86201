#pragma once

#include <memory>

#include "app/core/System.h"

namespace KitTest {

// A service registry of a test's own: while it lives, gSystem points at it,
// so the getters answer whatever the test puts in its slots (a recording
// renderer, say). The previous registry comes back afterwards.
class TestRegistry : public Kit::System {
 public:
  TestRegistry();
  ~TestRegistry() override;
  void Init() override {}

 private:
  Kit::System* mPrevious;
};

}  // namespace KitTest
