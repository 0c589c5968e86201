#pragma once

#include "hotel/building/TItemSource.h"
#include "hotel/characters/THotelIntruder.h"

#include <memory>
#include <vector>

class THotelItem;

// A guest's pet cat. Parked and idle until let go, it then runs from room
// to room, resting 5 seconds after each run, until the player picks it up:
// caught, it is an item of kind Cat in the player's chest, and the guest's
// logic may release it into a room again.
class THotelCatIntruder : public THotelIntruder, public TItemSource {
 public:
  static std::shared_ptr<THotelCatIntruder> Create(const std::shared_ptr<IGame>& game,
                                                   const ClipPtr& clip,
                                                   const std::shared_ptr<TCharacterConfig>& config);

  bool Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
            const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) override;
  void Update(float dt, float timeLeft) override;
  using THotelIntruder::Update;
  NodePtr GetTargetNode() const override { return mDestination; }
  void Deactivate() override { Park(); }
  void Act() override {}
  // While loose and standing: Pick under the mouse, Idle otherwise.
  void OnHoverUpdate() override;
  // The cat's clip and both clips of its item take the kind's colour.
  void SetColorKind(std::int32_t kind) override;

  virtual void StartRoaming();
  virtual void Park();
  virtual bool IsLoose() const { return !mbParked || mbCaught; }
  // A walking cat cannot be caught.
  virtual void Catch();
  // Only a caught cat is released; it comes out of that room at its next
  // update.
  virtual void Release(const NodePtr& roomNode);
  virtual bool IsCaught() const { return mbCaught; }
  virtual bool IsRoaming() const { return !mbParked; }
  virtual void SetRoomNode(const NodePtr& node) { mRoomNode = node; }
  virtual NodePtr GetRoomNode() const { return mRoomNode; }
  virtual std::shared_ptr<THotelItem> GetItem() const { return mItem; }

  // Out of the scene for good.
  void Vanish();
  bool IsVanished() const { return mbVanished; }
  float GetTimer() const { return mfTimer; }

 private:
  // The room definition nodes ("Room" + two characters + "Def") of the
  // stage, other than the excluded one and the cat's own room; empty when
  // there is none.
  NodePtr ChooseRoomNode(const NodePtr& excluded) const;
  std::vector<NodePtr> CandidateRooms(const NodePtr& excluded) const;

  float mfTimer = 0.0f;
  NodePtr mRoomNode;
  NodePtr mPreviousRoomNode;
  NodePtr mDestination;
  NodePtr mRunTarget;
  bool mbParked = true;
  bool mbVanished = false;
  bool mbCaught = false;
  std::shared_ptr<THotelItem> mItem;
};
