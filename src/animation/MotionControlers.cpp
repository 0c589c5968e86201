/*
 * Applies a rate times the elapsed time to a fader or transform at each update. The attach
 * functions build a controller, bind its update and hand that to the command manager. The bound
 * callback shares ownership of the controller, so it outlives the local pointer here.
 */
#include "animation/MotionControlers.h"

#include "animation/NamedUpdate.h"
#include "animation/TFader.h"
#include "clip/TCommandManager.h"
#include "clip/transform/TTransform.h"

namespace Kit {
namespace {

// A null command from the manager is passed on to the caller as it is, with no flag set.
std::shared_ptr<TCommand> Schedule(TCommandManager& commands, TCommand::UpdateCallback update,
                                   float duration, float delay, bool saveable) {
  std::shared_ptr<TCommand> command = commands.AddUpdateCommand(std::move(update), duration, delay);
  if (command) command->mSaveable = saveable;
  return command;
}

// mUpdate skips a null target, so without the substitute the command would run and change nothing.
// The new transform starts out owned by the controller alone.
std::shared_ptr<TTransform> OrOwnTransform(std::shared_ptr<TTransform> target) {
  return target ? std::move(target) : std::make_shared<TTransform>();
}

}  // namespace

// Scaling by dt ties the total to time, not to the number of updates: speed -0.5 adds -0.05 for a
// dt of 0.1.
void cFaderControler::mUpdate(float dt) {
  if (mTarget) mTarget->AddAlpha(mSpeed * dt);
}

void cMoveControler::mUpdate(float dt) {
  if (mTarget) mTarget->MoveBy(mSpeedX * dt, mSpeedY * dt);
}

void cRotationControler::mUpdate(float dt) {
  if (mTarget) mTarget->RotateDegrees(mSpeed * dt);
}

void cScaleControler::mUpdate(float dt) {
  if (mTarget) mTarget->AddScale(KitVector2(mSpeedX * dt, mSpeedY * dt));
}

std::shared_ptr<TCommand> AttachMoveControler(TCommandManager& commands,
                                              std::shared_ptr<TTransform> target, float speedX,
                                              float speedY, float duration, float delay,
                                              bool saveable) {
  auto controler = std::make_shared<cMoveControler>();
  controler->mTarget = OrOwnTransform(std::move(target));
  controler->mSpeedX = speedX;
  controler->mSpeedY = speedY;
  return Schedule(commands, BindNamedUpdate(controler, &cMoveControler::mUpdate), duration, delay,
                  saveable);
}

std::shared_ptr<TCommand> AttachRotationControler(TCommandManager& commands,
                                                  std::shared_ptr<TTransform> target, float speed,
                                                  float duration, float delay, bool saveable) {
  auto controler = std::make_shared<cRotationControler>();
  controler->mTarget = OrOwnTransform(std::move(target));
  controler->mSpeed = speed;
  return Schedule(commands, BindNamedUpdate(controler, &cRotationControler::mUpdate), duration,
                  delay, saveable);
}

}  // namespace Kit
