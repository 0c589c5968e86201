#pragma once

#include <memory>

class THotelCatIntruder;
class THotelCustomer;
class THotelImpl;
class THotelIntruder;
class THotelTrap;
class TLuggage;
class TRequest;

// What a press in the hotel may take before a waiting guest is dragged: a
// request's plate, a guest's luggage, a trap, an intruder, a guest to catch.
// Each is held until the release, which queues the player's action against
// it when the button is let go still over it. The luggage under the pointer
// lights up, and the right button calls the whole queue off.
class TPressTargets {
 public:
  explicit TPressTargets(THotelImpl& shift) : mShift(shift) {}

  // Forgets every target and the right button's state.
  void Reset();
  // A new press forgets what the last one took, but for a guest to catch,
  // which stays until its own release.
  void Forget();

  // Each takes the press when its kind of target lies under the pointer.
  bool PressRequestPlate(int x, int y);
  bool PressLuggage(int x, int y);
  bool PressTrap(int x, int y);
  bool PressIntruder(int x, int y);
  bool PressCatchGuest(int x, int y);
  // The target the press took, if any, queues its action and is dropped.
  bool ReleasePressTarget(int x, int y);
  void UpdateLuggageHover(int x, int y);
  // A press or a release of the right button calls off the queued actions.
  void WatchRightButton();

  const std::shared_ptr<TRequest>& GetPressedRequest() const { return mPressedRequest; }
  const std::shared_ptr<TLuggage>& GetPressedLuggage() const { return mPressedLuggage; }
  const std::shared_ptr<THotelTrap>& GetPressedTrap() const { return mPressedTrap; }
  const std::shared_ptr<THotelIntruder>& GetPressedIntruder() const { return mPressedIntruder; }
  const std::shared_ptr<THotelCustomer>& GetPressedCatchGuest() const { return mPressedCatchGuest; }

 private:
  static bool IsCatUntargeted(const THotelCatIntruder& cat);
  void ReleaseLuggage(const std::shared_ptr<TLuggage>& luggage, int x, int y);

  THotelImpl& mShift;
  std::shared_ptr<TRequest> mPressedRequest;
  std::shared_ptr<TLuggage> mPressedLuggage;
  std::shared_ptr<THotelTrap> mPressedTrap;
  std::shared_ptr<THotelIntruder> mPressedIntruder;
  std::shared_ptr<THotelCustomer> mPressedCatchGuest;
  bool mRightButtonDown = false;
};
