#pragma once

#include <memory>

namespace Kit {

class TCommand;
class TCommandManager;
class TFader;
class TTransform;

// Controllers that change one property of a target at a constant rate for
// as long as a timed command runs their update; the command holds the
// controller, so the total change is rate x duration.

// Alpha units per second on a fader, within its bounds.
class cFaderControler {
 public:
  virtual ~cFaderControler() = default;
  void mUpdate(float dt);

  float mSpeed = 0.0f;
  std::shared_ptr<TFader> mTarget;
};

// Pixels per second.
class cMoveControler {
 public:
  virtual ~cMoveControler() = default;
  void mUpdate(float dt);

  float mSpeedX = 0.0f;
  float mSpeedY = 0.0f;
  std::shared_ptr<TTransform> mTarget;
};

// Degrees per second.
class cRotationControler {
 public:
  virtual ~cRotationControler() = default;
  void mUpdate(float dt);

  float mSpeed = 0.0f;
  std::shared_ptr<TTransform> mTarget;
};

// Scale units per second.
class cScaleControler {
 public:
  virtual ~cScaleControler() = default;
  void mUpdate(float dt);

  float mSpeedX = 0.0f;
  float mSpeedY = 0.0f;
  std::shared_ptr<TTransform> mTarget;
};

// A move or rotation controller run by the scheduler for the duration after
// the delay; an empty target gets a transform of its own. The command is
// saveable as asked.
std::shared_ptr<TCommand> AttachMoveControler(TCommandManager& commands,
                                              std::shared_ptr<TTransform> target, float speedX,
                                              float speedY, float duration, float delay,
                                              bool saveable);
std::shared_ptr<TCommand> AttachRotationControler(TCommandManager& commands,
                                                  std::shared_ptr<TTransform> target, float speed,
                                                  float duration, float delay, bool saveable);

}  // namespace Kit
