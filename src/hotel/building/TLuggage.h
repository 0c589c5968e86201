#pragma once

#include "hotel/building/TItemSource.h"

#include <cstdint>
#include <memory>
#include <vector>

class IGame;
class THotelCustomer;
class THotelItem;
namespace Kit {
class ClipBase;
class cImageHitMap;
}  // namespace Kit

// A guest's luggage: one "Luggage" item per piece of the guest clip's
// "Luggage" child, each remembered as taken out and as delivered, and an
// icon (a clone of the guest's luggage icon) whose per-piece pictures show
// what is left to carry.
class TLuggage : public TItemSource {
 public:
  class TSlot {
   public:
    bool mbTaken = false;
    bool mbServed = false;
    std::shared_ptr<THotelItem> mItem;
    std::shared_ptr<Kit::ClipBase> mNormalIcon;
    std::shared_ptr<Kit::ClipBase> mHighlightIcon;
  };

  // Empty when the guest's clip lacks the luggage, its icon, a piece's two
  // icons, or an icon to hit-test.
  static std::shared_ptr<TLuggage> Create(const std::shared_ptr<IGame>& game,
                                          const std::shared_ptr<THotelCustomer>& guest);
  ~TLuggage() override = default;

  // The piece's item, now taken out; empty for a piece that does not exist
  // or has been delivered.
  std::shared_ptr<THotelItem> TakeSlotItem(std::size_t n);
  std::shared_ptr<THotelItem> TakeItem(const std::shared_ptr<THotelItem>& item);
  // Puts a taken piece back (its icons show again); a delivered one stays.
  void ReturnItem(const std::shared_ptr<THotelItem>& item);
  // Only a piece that was taken out can be delivered.
  void MarkServed(const std::shared_ptr<THotelItem>& item);
  std::shared_ptr<THotelItem> GetSlotItem(std::size_t n) const;

  std::size_t CountTaken() const;
  std::size_t CountWaiting() const;
  std::size_t CountUnserved() const;
  std::shared_ptr<THotelItem> FindFirstTaken() const;
  std::shared_ptr<THotelItem> FindFirstWaiting() const;
  std::shared_ptr<THotelItem> FindFirstUnserved() const;

  // Screen point over the icon; false until the icon is shown in the
  // store slot the guest's luggage is parked in.
  bool HitTest(int x, int y) const;
  // Point relative to the icon's origin.
  bool HitTestLocal(int x, int y) const;
  void SetHighlight(bool on);

  const std::shared_ptr<Kit::ClipBase>& GetIconClip() const { return mIconClip; }
  const std::vector<std::shared_ptr<TSlot>>& GetSlots() const { return mLuggageSlots; }
  // The guest the luggage belongs to; empty once it is gone.
  std::shared_ptr<THotelCustomer> GetGuest() const { return mGuest.lock(); }

 protected:
  virtual bool Setup(const std::shared_ptr<TLuggage>& self, const std::shared_ptr<IGame>& game,
                     const std::shared_ptr<THotelCustomer>& guest);

 private:
  std::shared_ptr<TSlot> SlotOf(const std::shared_ptr<THotelItem>& item) const;

  std::weak_ptr<TLuggage> mSelf;
  std::weak_ptr<IGame> mGame;
  std::weak_ptr<THotelCustomer> mGuest;
  std::vector<std::shared_ptr<TSlot>> mLuggageSlots;
  std::shared_ptr<Kit::ClipBase> mIconClip;
  std::shared_ptr<Kit::cImageHitMap> mHitMap;
  bool mbBoxHitTest = false;
  bool mbHighlighted = false;
};
