#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IGame;
class THotelCustomer;
class TReception;
namespace Kit {
struct TGraphNode;
}

// One place in a desk's queue: a waypoint of the level's path graph and
// the guest standing there, if any.
class TReceptionSlot {
 public:
  // Runs the release callback once; the guest does this when it leaves the
  // desk.
  void Release();
  // Free when no guest was ever set or the guest is gone.
  bool IsFree() const { return mGuest.expired(); }

  std::int32_t miNumber = 0;
  std::weak_ptr<THotelCustomer> mGuest;
  std::shared_ptr<Kit::TGraphNode> mNode;
  // The node "<place id>Wait" where a guest at this place waits, or the
  // place's own node.
  std::shared_ptr<Kit::TGraphNode> mWaitNode;
  std::function<void()> mOnRelease;
  std::weak_ptr<TReception> mReception;
};

// A reception desk: its numbered places (nodes "ReceptionNN" + four
// characters + two digits), front first. It seats new guests at the first
// free place and moves waiting guests forward into the gaps.
class TReception {
 public:
  using SlotPtr = std::shared_ptr<TReceptionSlot>;

  // Desk index of the game's level; empty when the level has no usable
  // place for it.
  static std::shared_ptr<TReception> Create(std::int32_t index, const std::shared_ptr<IGame>& game);
  virtual ~TReception() = default;

  bool HasFreeSlot() const;
  // The free place with the lowest number, now held by the guest; empty
  // for an empty guest or a full desk.
  SlotPtr TakeSlot(const std::shared_ptr<THotelCustomer>& guest);
  // Fills every free place with the nearest guest behind it.
  void AssignSlots();

  std::int32_t GetIndex() const { return miIndex; }
  const std::vector<SlotPtr>& GetSlots() const { return mSlots; }

 protected:
  virtual bool Init(const std::shared_ptr<TReception>& self, std::int32_t index,
                    const std::shared_ptr<IGame>& game);

 private:
  void AssignToSlot(const SlotPtr& place, const std::shared_ptr<THotelCustomer>& guest);
  void OnSlotReleased(const std::weak_ptr<TReceptionSlot>& place);

  std::weak_ptr<TReception> mSelf;
  std::weak_ptr<IGame> mGame;
  std::vector<SlotPtr> mSlots;
  std::int32_t miIndex = 0;
};

// The order of desk places and store slots: by ascending number.
template <class Slot>
bool CompareSlotNumbers(const std::shared_ptr<Slot>& a, const std::shared_ptr<Slot>& b) {
  return a->miNumber < b->miNumber;
}
