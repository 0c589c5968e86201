/*
 * Checks that the global debug-mode question is answered by the first application listener
 * registered with the input manager. Each case fills a new manager with listeners in a set order,
 * puts it in the registry and compares the answer. Without a manager or an application listener
 * the answer is false.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/input/DebugMode.h"
#include "app/input/InputManager.h"
#include "app/input/KitAppInputListener.h"
#include "support/TestRegistry.h"

namespace {

// Has no debug flag, so the search must step over it.
class OtherListener : public Kit::InputListenerInterface {};

// A listener derived from the application's one still counts as one.
class DerivedAppListener : public Kit::KitAppInputListener {
 public:
  DerivedAppListener() : Kit::KitAppInputListener(nullptr) {}
};

std::shared_ptr<Kit::KitAppInputListener> AppListener(bool debug) {
  auto listener = std::make_shared<Kit::KitAppInputListener>(nullptr);
  listener->mDebugMode = debug;
  return listener;
}

TEST(DebugModeTest, AnswersTheFirstApplicationListenersFlag) {
  KitTest::TestRegistry registry;
  EXPECT_FALSE(Kit::IsDebugModeEnabled()) << "no input manager";

  auto derived = std::make_shared<DerivedAppListener>();
  derived->mDebugMode = true;
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<Kit::InputListenerInterface>> listeners;
    bool expected;
  };
  // The two "first one wins" rows hold the same flags in opposite order, which rules out both "any
  // listener is on" and "the last one decides".
  const Case cases[] = {
      {"no listeners", {}, false},
      {"other listeners only",
       {std::make_shared<OtherListener>(), std::make_shared<OtherListener>()},
       false},
      {"as constructed", {AppListener(false)}, false},
      {"after other listeners", {std::make_shared<OtherListener>(), AppListener(true)}, true},
      {"first one wins (off)", {AppListener(false), AppListener(true)}, false},
      {"first one wins (on)", {AppListener(true), AppListener(false)}, true},
      {"derived listener", {std::make_shared<OtherListener>(), derived}, true},
  };
  for (const Case& c : cases) {
    // A new manager per case keeps earlier listeners, which would otherwise come first, out of the
    // search.
    auto input = std::make_shared<Kit::InputManager>();
    for (const auto& listener : c.listeners) input->AddListener(listener);
    registry.SetInputManager(input);
    EXPECT_EQ(Kit::IsDebugModeEnabled(), c.expected) << c.name;
  }
}

}  // namespace
