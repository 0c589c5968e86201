#pragma once

#include "hotel/core/IGame.h"

#include <memory>

struct TButton;

// The boarding house between two shifts, as its screen holds it: made when
// the screen has loaded the boarding-house level file, updated once a
// frame and handed the screen's button clicks. The hub is driven by
// buttons only; it takes no raw mouse input.
class TBoardingHouse : public IGame {
 public:
  // The hub for the owner screen, whose scene holds the loaded level file.
  static std::shared_ptr<TBoardingHouse> Create(const std::shared_ptr<TGameBase>& owner);

  virtual void Update(float dt) = 0;
  virtual void OnButtonClick(const std::shared_ptr<TButton>& button) = 0;
  // A check button's click: its checked state is put back first, since the
  // hub sets the check marks itself.
  virtual void OnButtonCheck(const std::shared_ptr<TButton>& button) = 0;

 protected:
  std::weak_ptr<TBoardingHouse> mSelf;
};
