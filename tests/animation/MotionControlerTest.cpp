/*
 * Checks the controlers that move, turn, fade and scale a target at a constant rate. Most cases
 * run them as commands of a TCommandManager, whose Update first uses up the delay and then passes
 * time on until the duration is spent; the fader case calls mUpdate directly.
 */
#include "animation/MotionControlers.h"

#include <gtest/gtest.h>

#include <memory>

#include "animation/NamedUpdate.h"
#include "support/NamedUpdateProbe.h"
#include "animation/TFader.h"
#include "clip/TCommandManager.h"
#include "clip/transform/TTransform.h"

namespace Kit {
namespace {

TEST(MotionControlerTest, MoveControlerMovesRateTimesDuration) {
  TCommandManager commands;
  auto target = std::make_shared<TTransform>();
  const std::shared_ptr<TCommand> command =
      AttachMoveControler(commands, target, 100.0f, 0.0f, 0.5f, 0.0f, false);
  ASSERT_TRUE(command);
  EXPECT_FALSE(command->mSaveable);
  EXPECT_TRUE(IsNamedUpdate(command->mUpdateCallback, &cMoveControler::mUpdate));
  // At 100 a second for 0.5 s the total is 50. The third update has just 0.1 s left to use, and
  // the fourth finds the command finished.
  const float expected[] = {20.0f, 40.0f, 50.0f, 50.0f};
  for (float x : expected) {
    commands.Update(0.2f);
    EXPECT_NEAR(target->GetPosition().x, x, 1e-4);
  }
  EXPECT_EQ(commands.GetCommandCount(), 0u);
}

TEST(MotionControlerTest, RotationControlerWaitsItsDelayAndStopsWhenRemoved) {
  TCommandManager commands;
  auto target = std::make_shared<TTransform>();
  const std::shared_ptr<TCommand> command =
      AttachRotationControler(commands, target, 90.0f, 10.0f, 0.5f, true);
  EXPECT_TRUE(command->mSaveable);
  EXPECT_TRUE(IsNamedUpdate(command->mUpdateCallback, &cRotationControler::mUpdate));
  commands.Update(0.5f);
  EXPECT_FLOAT_EQ(target->GetRotation(), 0.0f);
  commands.Update(1.0f);
  // The rate is given in degrees and the rotation is read in radians: 90 degrees in one second is
  // half of pi.
  EXPECT_NEAR(target->GetRotation(), 1.5707964f, 1e-5);
  commands.RemoveCommand(command);
  commands.Update(1.0f);
  // Read after the first update that follows the removal, so the test requires rest from that
  // point on.
  const float reached = target->GetRotation();
  commands.Update(1.0f);
  EXPECT_FLOAT_EQ(target->GetRotation(), reached) << "left at the angle it had reached";

  const std::shared_ptr<TCommand> own =
      AttachRotationControler(commands, nullptr, 90.0f, 1.0f, 0.0f, true);
  commands.Update(1.0f);
  EXPECT_EQ(commands.GetCommandCount(), 0u) << "an empty target turns a transform of its own";
}

TEST(MotionControlerTest, FaderAndScaleControlers) {
  auto fader = std::make_shared<TFader>();
  fader->SetMinAlphaClamped(0.3f);
  fader->SetAlpha(1.0f);
  cFaderControler fading;
  fading.mSpeed = -2.0f;
  fading.mTarget = fader;
  // Each step takes off 0.2, so alpha goes 0.8, 0.6, 0.4, and the fourth step would pass the
  // bound.
  for (int i = 0; i < 5; ++i) fading.mUpdate(0.1f);
  EXPECT_FLOAT_EQ(fader->GetAlpha(), 0.3f) << "stops at the fader's lower bound";

  auto transform = std::make_shared<TTransform>();
  auto scaling = std::make_shared<cScaleControler>();
  scaling->mSpeedX = 1.0f;
  scaling->mSpeedY = -0.5f;
  scaling->mTarget = transform;
  TCommandManager commands;
  commands.AddUpdateCommand(BindNamedUpdate(scaling, &cScaleControler::mUpdate), 1.0f, 0.0f);
  // The bound command must now keep the controler alive by itself. Of the 1.2 s given it uses 1.0,
  // so x goes from 1 to 2 and y from 1 to 0.5.
  scaling.reset();
  for (int i = 0; i < 3; ++i) commands.Update(0.4f);
  EXPECT_NEAR(transform->GetScale().x, 2.0f, 1e-5);
  EXPECT_NEAR(transform->GetScale().y, 0.5f, 1e-5);
}

}  // namespace
}  // namespace Kit
