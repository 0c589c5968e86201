#pragma once

#include <memory>
#include <string>

#include "hiddenobject/ActiveObject.h"
#include "app/core/KitVector2.h"

namespace Kit {

class ClipBase;
class Scene;
class TCommand;
class TakeUseGamesBase;

// Draws the player's attention to the object to use in a minigame: the
// pointer drops into place and bobs, lends its hover text and cursor to the
// target, passes clicks on itself on to the target, and lights the arrow
// art while the mouse is over the target.
class MinigamePointer {
 public:
  // The hover cursor and text the pointer lends; the game sets them.
  static int sPointerCursor;
  static std::string sPointerContext;

  MinigamePointer();
  virtual ~MinigamePointer() = default;

  // Registered as "MinigamePointer::mMinigamePointerEnable"; nothing
  // happens while the game is gone. Enabling again restarts the drop-in but
  // keeps the target's own hover text and cursor for disabling.
  void mMinigamePointerEnable(bool enable);
  // Switches off and lets go of the target, the clip and the pointer.
  void Detach();

  std::weak_ptr<TakeUseGamesBase> mGame;
  std::string mExtraName;
  std::string mArrowName;
  // The target's own hover text and cursor while the pointer lends its own.
  std::string mSavedContext;
  int mSavedCursor = 0;
  std::shared_ptr<ActiveObject> mPointer;
  std::shared_ptr<ActiveObject> mTarget;
  std::shared_ptr<ClipBase> mPointerClip;
  // What a click on the pointer does when there is no target.
  ActiveObject::ClickHandler mOnClick;
  KitVector2 mOffset;
  std::shared_ptr<TCommand> mMoveCommand;
  std::weak_ptr<Scene> mScene;

 private:
  void Lend(TakeUseGamesBase& game);
  void GiveBack();
  void DropIn(TakeUseGamesBase& game);

  // The target holds the pointer's text and cursor (not saved: a loaded
  // pointer's saved fields are the target's own).
  bool mLent = false;
  // Expires with the pointer, for the commands that may outlive it.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace Kit
