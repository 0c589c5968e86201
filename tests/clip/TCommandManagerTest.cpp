/*
 * Feeds hand-picked time steps to TCommandManager and checks on which update each callback runs,
 * how much time it receives and when the command leaves the manager. A step first pays off a
 * command's delay, and what is left over goes to its duration; a finished command is dropped by
 * the end of that update. Additions and removals made while commands run are checked separately,
 * as are two command types that are built by hand and passed to AppendCommand.
 */
#include "clip/TCommandManager.h"
#include "clip/TCommandUpdateCounter.h"
#include "clip/TCommandWithStops.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kit {
namespace {

// One schedule: the steps are passed to Update in order, and finishAt is the 1-based update on
// which the finish callback runs, exactly once.
struct DelayCase {
  float delay;
  float duration;
  std::vector<float> steps;
  // 1-based update on which the plain callback runs, in order.
  std::vector<int> callbackAt;
  int finishAt;
};

class DelayTimingTest : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayTimingTest, CallbacksRunOnTheExpectedUpdates) {
  const DelayCase& c = GetParam();
  TCommandManager manager;
  int update = 0;
  std::vector<int> calls;
  std::vector<int> finishes;
  auto command = manager.AddCommand([&] { calls.push_back(update); }, c.duration, c.delay);
  command->AddFinishCallback([&] { finishes.push_back(update); });
  // Drops the test's own reference, so the command has to be kept alive by the manager until it
  // finishes.
  command.reset();
  for (float dt : c.steps) {
    // Counted up before the call, so that callbacks running inside Update record the current
    // number.
    ++update;
    manager.Update(dt);
  }
  EXPECT_EQ(calls, c.callbackAt);
  ASSERT_EQ(finishes.size(), 1u);
  EXPECT_EQ(finishes[0], c.finishAt);
  EXPECT_EQ(manager.GetCommandCount(), 0u);
}

// In the third case 1.0 shrinks to 0.6 and 0.2, and the third step uses up the rest, so the fourth
// calls nothing. In the last case the first step leaves 0.5 - 0.3 = 0.2 for the duration; the
// remaining 0.3 ends within the second step.
INSTANTIATE_TEST_SUITE_P(Scheduler, DelayTimingTest,
                         testing::Values(
                             // Delay 2, no duration: once, on the fourth half-second update.
                             DelayCase{2.0f, 0.0f, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {4}, 4},
                             // No delay, no duration: the first update.
                             DelayCase{0.0f, 0.0f, {0.1f, 0.1f}, {1}, 1},
                             // A duration calls the plain callback on every update it runs.
                             DelayCase{0.0f, 1.0f, {0.4f, 0.4f, 0.4f, 0.4f}, {1, 2, 3}, 3},
                             // The overshoot of the delay counts towards the duration.
                             DelayCase{0.3f, 0.5f, {0.5f, 0.5f, 0.5f}, {1, 2}, 2}));

// The values in received are the arguments of the update callback, one for each call; a step spent
// wholly on the delay adds no entry.
struct UpdateCase {
  float delay;
  float duration;
  std::vector<float> steps;
  std::vector<float> received;
};

class UpdateTimingTest : public testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateTimingTest, UpdateCallbackGetsTheTimeConsumed) {
  const UpdateCase& c = GetParam();
  TCommandManager manager;
  std::vector<float> received;
  bool finished = false;
  manager.AddUpdateCommand([&](float dt) { received.push_back(dt); }, c.duration, c.delay)
      ->AddFinishCallback([&] { finished = true; });
  for (float dt : c.steps) manager.Update(dt);
  // Fatal, because the loop below indexes both lists by the same position.
  ASSERT_EQ(received.size(), c.received.size());
  float sum = 0.0f;
  for (std::size_t i = 0; i < received.size(); ++i) {
    EXPECT_NEAR(received[i], c.received[i], 1e-5f) << "call " << i;
    sum += received[i];
  }
  // Cases whose steps run out early have consumed only part of the duration, so the sum is checked
  // just for finished commands.
  if (finished) {
    EXPECT_NEAR(sum, c.duration, 1e-5f);
  }
}

// The first case clips its third step from 0.4 to the 0.2 still left, so the callback never gets
// more than the duration in total. The last case pays only 0.5 of a delay of 1.0 and makes no
// call.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, UpdateTimingTest,
    testing::Values(UpdateCase{0.0f, 1.0f, {0.4f, 0.4f, 0.4f, 0.4f}, {0.4f, 0.4f, 0.2f}},
                    // 0.2 left over from the delay; 0.8 of the duration remains.
                    UpdateCase{0.3f, 1.0f, {0.5f}, {0.2f}},
                    UpdateCase{0.3f, 1.0f, {0.5f, 0.5f, 0.5f}, {0.2f, 0.5f, 0.3f}},
                    UpdateCase{1.0f, 0.5f, {0.25f, 0.25f}, {}}));

TEST(TCommandManagerTest, DelayOvershootWithPlainCallbackRunsOnceAndKeepsTheRest) {
  TCommandManager manager;
  int calls = 0;
  auto command = manager.AddCommand([&] { ++calls; }, 1.0f, 0.3f);
  manager.Update(0.5f);
  EXPECT_EQ(calls, 1);
  // mDuration is counted down in place and holds the time left: 1.0 - (0.5 - 0.3) = 0.8.
  EXPECT_NEAR(command->mDuration, 0.8f, 1e-5f);
  EXPECT_EQ(manager.GetCommandCount(), 1u);
}

TEST(TCommandManagerTest, CommandAddedDuringUpdateWaitsForTheNextFrame) {
  TCommandManager manager;
  std::vector<std::string> log;
  manager.AddCommand(
      [&] {
        log.push_back("first");
        manager.AddCommand([&] { log.push_back("added"); }, 0.0f, 0.0f);
      },
      0.0f, 0.0f);
  manager.Update(0.1f);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  // The first command is gone, and the one counted here is the newcomer, which has not run yet.
  EXPECT_EQ(manager.GetCommandCount(), 1u);
  manager.Update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
  EXPECT_EQ(manager.GetCommandCount(), 0u);
}

TEST(TCommandManagerTest, RemovalFromACallbackTakesEffectAfterTheLoop) {
  TCommandManager manager;
  int laterCalls = 0;
  std::shared_ptr<TCommand> later;
  // The lambda captures the variable by reference, so it sees the command assigned on the next
  // line by the time Update runs it.
  manager.AddCommand([&] { manager.RemoveCommand(later); }, 0.0f, 0.0f);
  later = manager.AddCommand([&] { ++laterCalls; }, 5.0f, 0.0f);
  manager.Update(0.1f);
  // The removed command still gets its turn in this update, although its removal was requested
  // before it; it has 4.9 of its duration left when it is dropped.
  EXPECT_EQ(laterCalls, 1);
  EXPECT_EQ(manager.GetCommandCount(), 0u);
  manager.Update(0.1f);
  EXPECT_EQ(laterCalls, 1);
}

TEST(TCommandManagerTest, RemoveAllAndRemovingAnAbsentCommand) {
  TCommandManager manager;
  int calls = 0;
  auto stray = std::make_shared<TCommand>();
  manager.RemoveCommand(stray);
  manager.AddCommand([&] { ++calls; }, 10.0f, 0.0f);
  manager.AddCommand([&] { ++calls; }, 10.0f, 1.0f);
  manager.RemoveAll();
  manager.Update(0.1f);
  // RemoveAll also waits for the next update: the first command still runs once in it, while the
  // second is still inside its delay of 1.0.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(manager.GetCommandCount(), 0u);
}

TEST(TCommandManagerTest, DisabledCommandIsNotUpdatedAndCountsAsFinished) {
  TCommandManager manager;
  int calls = 0;
  auto command = manager.AddCommand([&] { ++calls; }, 10.0f, 0.0f);
  command->mEnabled = false;
  // Clearing mEnabled is enough to end a command, whatever time it has left; the next update drops
  // it without a call.
  EXPECT_TRUE(command->IsFinished());
  manager.Update(0.1f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(manager.GetCommandCount(), 0u);
}

TEST(TCommandManagerTest, NamesAndEmptyCallbacks) {
  TCommandManager manager;
  // An empty callback is allowed: the command just waits out its 0.5 in total and then leaves.
  auto named = manager.AddNamedCommand({}, "blink", 0.0f, 0.5f);
  EXPECT_EQ(named->mName, "blink");
  EXPECT_TRUE(named->mSaveable);
  EXPECT_FALSE(named->mCallback);
  manager.Update(0.25f);
  EXPECT_EQ(manager.GetCommandCount(), 1u);
  manager.Update(0.25f);
  EXPECT_EQ(manager.GetCommandCount(), 0u);
}

}  // namespace
}  // namespace Kit

namespace Kit {
namespace {

TEST(TCommandVariantsTest, UpdateCounterSkipsUpdatesThenRunsOnce) {
  TCommandManager manager;
  auto command = std::make_shared<TCommandUpdateCounter>();
  int calls = 0;
  command->mCallback = [&] { ++calls; };
  // Counts updates and not time: two are skipped and the third runs the callback and finishes the
  // command.
  command->mSkipUpdates = 2;
  manager.AppendCommand(command);
  manager.Update(0.1f);
  manager.Update(0.1f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(manager.GetCommandCount(), 1u);
  manager.Update(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(manager.GetCommandCount(), 0u);
}

TEST(TCommandVariantsTest, CommandWithStopsRunsInBursts) {
  TCommandManager manager;
  auto command = std::make_shared<TCommandWithStops>();
  std::vector<float> received;
  command->mUpdateCallback = [&](float dt) { received.push_back(dt); };
  command->mDuration = 1.0f;
  command->mDelay = 0.125f;
  // The Length fields hold the full periods and the Left fields count them down, so both are set
  // for the first burst to start complete.
  command->mRunLength = command->mRunLeft = 0.375f;
  command->mStopLength = command->mStopLeft = 0.375f;
  manager.AppendCommand(command);
  // 0.125 of delay, then 0.125 inside the run; the rest of the run; the
  // stop swallows 0.25 and 0.125 of the next update, whose rest starts the
  // next run.
  for (float dt : {0.25f, 0.25f, 0.25f, 0.25f}) manager.Update(dt);
  // The third update lies wholly inside the stop and makes no call, hence three entries for four
  // updates. Every value is a multiple of 1/8, exact in binary, so the floats can be compared for
  // equality.
  EXPECT_EQ(received, (std::vector<float>{0.125f, 0.25f, 0.125f}));
  // The new run has used 0.125 of its 0.375, and the stop has been refilled for the next pause.
  EXPECT_FLOAT_EQ(command->mRunLeft, 0.25f);
  EXPECT_FLOAT_EQ(command->mStopLeft, 0.375f);
  EXPECT_EQ(manager.GetCommandCount(), 1u);
}

}  // namespace
}  // namespace Kit
