#pragma once

#include "hotel/core/EHotelState.h"
#include "hotel/core/IGame.h"

#include <memory>

struct TButton;

// One hotel shift, as the hotel game screen holds it: created when the
// screen loads a stage, updated once a frame, handed the screen's mouse
// events and button clicks, dropped when the screen leaves.
class THotel : public IGame {
 public:
  // The shift for the owner screen, whose scene holds the loaded level;
  // empty when its set-up failed.
  static std::shared_ptr<THotel> Create(const std::shared_ptr<TGameBase>& owner);

  // Leaves the current state, stores the new one and enters it; offered
  // here so that buttons and commands can bind it.
  void SetState(EHotelState::TYPE state) { ChangeState(state); }

  virtual EHotelState::TYPE GetState() const = 0;
  // Seconds left on the shift's clock; below 0 once time is up.
  virtual float GetTimeLeft() const = 0;

  virtual void Update(float dt) = 0;
  virtual void OnDrag(int x, int y) = 0;
  // True when the press was taken by something.
  virtual bool OnPress(int x, int y) = 0;
  virtual void OnRelease(int x, int y, int button) = 0;
  virtual void OnButton(const std::shared_ptr<TButton>& button) = 0;

 protected:
  virtual void ChangeState(EHotelState::TYPE state) = 0;

  std::weak_ptr<THotel> mSelf;
};
