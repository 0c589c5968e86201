#pragma once

#include <memory>

class THotelCustomer;
class THotelImpl;
class THotelRoom;
namespace Kit {
class ClipBase;
}  // namespace Kit

// The drag of a waiting guest from its desk onto a room: the guest under
// the pointer, its clip carried on the level's drag layer (or the key
// carried in its place), what the rooms show meanwhile, and the drop that
// gives the guest its room or sends it back to its desk.
class TGuestDrag {
 public:
  explicit TGuestDrag(THotelImpl& shift) : mShift(shift) {}

  // Forgets the clips and any drag, as a shift that is not set up.
  void Reset();
  // The level's "Key" and "DraggedCustomer" clips; either may be empty.
  void SetClips(const std::shared_ptr<Kit::ClipBase>& key,
                const std::shared_ptr<Kit::ClipBase>& layer);

  // The guest being dragged from the reception; empty without a drag.
  const std::shared_ptr<THotelCustomer>& GetDraggedGuest() const { return mDraggedGuest; }
  // A new press lets go of the guest held by the last one.
  void ForgetGuest() { mDraggedGuest.reset(); }

  // The lowest waiting guest under the pointer is marked for a drag (the
  // one that came first on a tie).
  void UpdateCustomerHover(int x, int y);
  bool StartDrag(int x, int y);
  // The dragged guest (or the key) follows the pointer.
  void Follow(int x, int y);
  void DropGuest(int x, int y);

 private:
  void ShowRoomFeedback(bool dragging);
  void ResetRooms();
  void CancelDrag();
  std::shared_ptr<THotelRoom> FindDropRoom(int x, int y, bool mustTake) const;
  void GiveRoom(const std::shared_ptr<THotelCustomer>& guest,
                const std::shared_ptr<THotelRoom>& room);

  THotelImpl& mShift;
  std::shared_ptr<Kit::ClipBase> mKeyClip;
  std::shared_ptr<Kit::ClipBase> mDragLayer;
  // Where the guest's clip was when the drag began, the grab offset (the
  // pointer itself with the key), and the clip's parent before it was
  // lifted onto the drag layer.
  std::shared_ptr<THotelCustomer> mDraggedGuest;
  float mDragStartX = 0.0f;
  float mDragStartY = 0.0f;
  float mGrabOffsetX = 0.0f;
  float mGrabOffsetY = 0.0f;
  std::shared_ptr<Kit::ClipBase> mDragHomeParent;
};
