/*
 * These tests add systems to hgeParticleManager, step it and check which ones it still holds, in
 * what order, and which it draws. ShortSystem makes systems that finish by themselves within a few
 * steps. The tests keep their own shared pointers, so a use count of one shows that the manager
 * has let go of a system.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "particles/ParticleTestSupport.h"
#include "particles/hgeParticleManager.h"
#include "support/SeededResources.h"
#include "support/TestRegistry.h"

namespace {

using HGE::hgeParticleManager;
using HGE::hgeParticleSystem;

// Passing exactly one step to Update makes the number of calls the number of steps.
constexpr float kStep = hgeParticleSystem::kStep;

// A system that emits one particle of a life of 0.1 s when fired, timed
// to stop after 0.05 s, so it finishes by itself a few steps later.
std::shared_ptr<hgeParticleSystem> ShortSystem(Kit::Image* image = nullptr) {
  // Without an image the system still steps and finishes, which is enough for the tests that draw
  // nothing.
  auto ps = std::make_shared<hgeParticleSystem>();
  ps->GetInfo() = KitTest::PlainInfo();
  ps->GetInfo().fLifetime = 0.05f;
  // Equal limits take the randomness out of the particle's life, so the step in which the system
  // finishes is the same in each run.
  ps->GetInfo().fParticleLifeMin = ps->GetInfo().fParticleLifeMax = 0.1f;
  // The deleter does nothing, because this pointer only borrows the image and must not delete it.
  if (image) ps->SetImage(std::shared_ptr<Kit::Image>(image, [](Kit::Image*) {}));
  return ps;
}

class ParticleManagerTest : public ::testing::Test {
 protected:
  // The body runs after all members are initialised, so mResources exists here although it is
  // declared after the registry.
  ParticleManagerTest() {
    mRegistry.SetResourceManager(mResources);
    mImage = mResources->AddImage("IMAGE_DOT", 4.0f, 4.0f);
  }

  KitTest::TestRegistry mRegistry;
  std::shared_ptr<KitTest::SeededResourceManager> mResources =
      std::make_shared<KitTest::SeededResourceManager>();
  Kit::Image* mImage = nullptr;
  hgeParticleManager mManager;
};

TEST_F(ParticleManagerTest, AddingPlacesAndFiresUpToAHundredSystems) {
  std::vector<std::shared_ptr<hgeParticleSystem>> added;
  for (int i = 0; i < hgeParticleManager::kMaxSystems; ++i) {
    added.push_back(mManager.AddPS(ShortSystem(), float(i), 2.0f));
    ASSERT_TRUE(added.back());
  }
  // System 7 was added at x = 7, and m20 is the x translation of its transform.
  EXPECT_EQ(added[7]->GetTransform().m20, 7.0f);
  EXPECT_EQ(added[7]->GetAge(), 0.0f) << "fired";
  EXPECT_TRUE(mManager.IsDrawnByManager(7));

  const auto extra = ShortSystem();
  // With the list full, AddPS hands back an empty pointer.
  EXPECT_FALSE(mManager.AddPS(extra, 0.0f, 0.0f));
  EXPECT_EQ(extra.use_count(), 1) << "not kept";
  EXPECT_FALSE(mManager.SpawnPSByName("PARTICLE_ANY", 0.0f, 0.0f));

  // Once systems have finished and been dropped there is room again.
  for (int i = 0; i < 10; ++i) mManager.Update(kStep);
  // Ten steps are a third of a second. The systems stop after 0.05 s and their particles live 0.1
  // s, so all hundred are gone well before that.
  EXPECT_EQ(mManager.GetCount(), 0);
  EXPECT_TRUE(mManager.AddPS(extra, 1.0f, 1.0f));
}

// Six systems go in and three must stay: one with no end to its lifetime, one set infinite and one
// paused.
TEST_F(ParticleManagerTest, FinishedSystemsAreDroppedAndTheRestKeepTheirOrder) {
  const auto a = mManager.AddPS(ShortSystem(), 0, 0);
  const auto endless = ShortSystem();
  endless->GetInfo().fLifetime = -1.0f;
  mManager.AddPS(endless, 0, 0);
  const auto b = mManager.AddPS(ShortSystem(), 0, 0);
  // Placed right after b on purpose: a loop that moved on by one index after dropping b would pass
  // over c.
  const auto c = mManager.AddPS(ShortSystem(), 0, 0);
  const auto infinite = ShortSystem();
  infinite->SetInfinite(true);
  mManager.AddPS(infinite, 0, 0);
  const auto paused = mManager.AddPS(ShortSystem(), 0, 0);
  // A paused system is kept even though it has been stopped and would otherwise count as finished.
  paused->SetPaused(true);
  paused->Stop(true);
  for (int i = 0; i < 10; ++i) mManager.Update(kStep);
  // b and c sat side by side and went in the same update.
  ASSERT_EQ(mManager.GetCount(), 3);
  EXPECT_EQ(mManager.GetSystem(0), endless);
  EXPECT_EQ(mManager.GetSystem(1), infinite);
  EXPECT_EQ(mManager.GetSystem(2), paused);
  // Only the test's own pointer is left.
  EXPECT_EQ(a.use_count(), 1);
  EXPECT_EQ(b.use_count(), 1);
}

TEST_F(ParticleManagerTest, RemoveKillAndOwnerDrawing) {
  const auto first = mManager.AddPS(ShortSystem(mImage), 0, 0);
  const auto second = mManager.AddPS(ShortSystem(mImage), 0, 0);
  const auto third = mManager.AddPS(ShortSystem(mImage), 0, 0);
  mManager.SetOwnerDrawn(third, true);
  mManager.RemovePS(first);
  // Removing a system that is no longer in the list changes nothing.
  mManager.RemovePS(first);
  ASSERT_EQ(mManager.GetCount(), 2);
  EXPECT_EQ(mManager.GetSystem(0), second);
  EXPECT_EQ(mManager.GetSystem(1), third);
  // The owner-drawn mark belongs to the system, not to its place: third moved from index 2 to 1
  // and took the mark along.
  EXPECT_TRUE(mManager.IsDrawnByManager(0));
  EXPECT_FALSE(mManager.IsDrawnByManager(1));

  // The owner-drawn system is updated here but drawn only by its owner.
  mManager.Update(kStep);
  ASSERT_EQ(third->GetAliveCount(), 1);
  KitTest::InstanceCapture g;
  mManager.Draw(&g, 0);
  // Both systems have an image and a live particle, so a single batch means that third was passed
  // over.
  ASSERT_EQ(g.mBatches.size(), 1u);
  EXPECT_EQ(second->GetAliveCount(), 1);

  mManager.KillAll();
  EXPECT_EQ(mManager.GetCount(), 0);
  // The other holder goes on using its system.
  third->Update(kStep);
  EXPECT_EQ(third.use_count(), 1);
  // The manager was emptied above, so both calls name a system it does not hold and have to cope
  // with that.
  mManager.SetOwnerDrawn(third, false);
  mManager.RemovePS(third);
}

TEST_F(ParticleManagerTest, SpawningByNameUsesTheResourceManager) {
  // An unknown name gives an empty pointer, adds nothing to the list and leaves its message with
  // the resource manager.
  EXPECT_FALSE(mManager.SpawnPSByName("PARTICLE_UNKNOWN", 1.0f, 2.0f));
  EXPECT_EQ(mResources->GetErrorText(), "Particle resource not found: PARTICLE_UNKNOWN");
  EXPECT_EQ(mManager.GetCount(), 0);
}

}  // namespace
