#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IGame;
class TLuggage;
namespace Kit {
class ClipBase;
struct TGraphNode;
}  // namespace Kit

// One numbered place of the luggage store: a waypoint of the path graph, a
// child clip of the store where the parked luggage's icon is shown, and the
// luggage parked there, if any.
class TLuggageSlot {
 public:
  // Puts the parked luggage's own icon clip into the slot clip.
  void ShowLuggage();
  void HideLuggage();
  // Runs the release callback once: the luggage leaves the slot.
  void Release();

  std::int32_t miNumber = 0;
  std::shared_ptr<TLuggage> mLuggage;
  std::shared_ptr<Kit::TGraphNode> mNode;
  std::shared_ptr<Kit::ClipBase> mSlotClip;
  std::function<void()> mOnRelease;
};

// Where waiting guests' luggage is parked: the slots "LuggageSlotNN" of the
// path graph that have a child "SlotNN" in the level's "LuggageStore" clip,
// in ascending number. A guest arrives only while a slot is free.
class TLuggageStore {
 public:
  using SlotPtr = std::shared_ptr<TLuggageSlot>;

  // Empty when the level has no store clip or no usable slot.
  static std::shared_ptr<TLuggageStore> Create(const std::shared_ptr<IGame>& game);
  virtual ~TLuggageStore() = default;

  // The free slot with the lowest number, now holding the luggage; empty
  // for empty luggage or a full store. The icon is not shown yet.
  SlotPtr PutLuggage(const std::shared_ptr<TLuggage>& luggage);
  bool HasFreeSlot() const;
  const std::vector<SlotPtr>& GetSlots() const { return mSlots; }

 protected:
  virtual bool Setup(const std::shared_ptr<TLuggageStore>& self,
                     const std::shared_ptr<IGame>& game);

 private:
  void OnLuggageReleased(const std::weak_ptr<TLuggage>& luggage);

  std::weak_ptr<TLuggageStore> mSelf;
  std::weak_ptr<IGame> mGame;
  std::vector<SlotPtr> mSlots;
};
