#include <gtest/gtest.h>

#include <memory>

#include "Renderer/RendererLock.h"
#include "support/RecordingRenderer.h"
#include "support/TestRegistry.h"

// The guard needs a registry, which lives in the app library; these tests sit
// with the draw context's, which already link it.
TEST(RendererLock, LocksAroundItsScopeWhenARendererExists) {
  KitTest::TestRegistry registry;
  auto renderer = std::make_shared<KitTest::RecordingRenderer>();
  registry.SetRenderer(renderer);
  {
    Kit::RendererLock outer;
    Kit::RendererLock inner;  // recursive use from one thread
    EXPECT_EQ(renderer->LockDepth(), 2);
  }
  EXPECT_EQ(renderer->LockDepth(), 0);
  EXPECT_EQ(renderer->CountOf("Lock"), 2);
  EXPECT_EQ(renderer->CountOf("Unlock"), 2);
}

TEST(RendererLock, LeavesOnlyTheLockItTook) {
  KitTest::TestRegistry registry;
  auto renderer = std::make_shared<KitTest::RecordingRenderer>();
  {
    Kit::RendererLock none;  // nothing registered: nothing to take
    registry.SetRenderer(renderer);
  }
  // Registered meanwhile: a lock never entered is never left.
  EXPECT_TRUE(renderer->Calls().empty());
  auto replacement = std::make_shared<KitTest::RecordingRenderer>();
  {
    Kit::RendererLock locked;
    registry.SetRenderer(replacement);
  }
  // Replaced meanwhile: the renderer that was locked is the one unlocked.
  EXPECT_EQ(renderer->CountOf("Lock"), 1);
  EXPECT_EQ(renderer->LockDepth(), 0);
  EXPECT_TRUE(replacement->Calls().empty());
}
