#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IGame;
class TDoorBase;
class TElevatorConfig;
namespace Kit {
class ClipBase;
}

// An elevator carries characters between the floors of one shaft. It is
// built from the clips below "_root." + its name: floor clips ("Floor" and
// a number, with their doors), and the cabin "Elevator" with its "Slot…"
// clips, into which riders' clips are moved. Characters queue requests: a
// call to pick them up at their floor, or, once aboard, a ride to their
// destination; each request's callback runs when the cabin serves it, with
// its doors open. Speeds come from the level's elevator configuration
// times its upgrade value.
class TElevator {
 public:
  enum EState : std::int32_t {
    Idle = 0,
    MovingUp = 1,
    MovingDown = 2,
    OpeningDoors = 3,
    ClosingDoors = 4
  };
  using Callback = std::function<void(const std::shared_ptr<TElevator>&, std::int32_t floor)>;

  struct TFloor {
    std::shared_ptr<Kit::ClipBase> clip;
    std::int32_t number = 0;
    std::shared_ptr<TDoorBase> leftDoor;
    std::shared_ptr<TDoorBase> rightDoor;
  };
  struct TSlot {
    std::int32_t index = 0;
    std::shared_ptr<Kit::ClipBase> clip;
    std::shared_ptr<Kit::ClipBase> occupant;
    // Puts the rider's clip back where it came from; only on a rider's
    // first slot.
    std::function<void()> release;
  };
  struct TRequest {
    bool ride = false;
    std::int32_t floor = 0;
    Callback callback;
  };

  virtual ~TElevator();
  // Stores the pointers and the name, then builds the elevator from the
  // clips; anything missing leaves it empty, with no floor to serve.
  virtual void Init(const std::shared_ptr<TElevator>& self, const std::string& name,
                    const std::shared_ptr<IGame>& game);
  virtual std::shared_ptr<TDoorBase> CreateLeftDoor(const std::shared_ptr<Kit::ClipBase>& floor);
  virtual std::shared_ptr<TDoorBase> CreateRightDoor(const std::shared_ptr<Kit::ClipBase>& floor);

  void Update(float dt);
  // A floor the elevator does not have is ignored, its callback never run.
  void CallToFloor(std::int32_t floor, Callback callback);
  void RideToFloor(std::int32_t floor, Callback callback);
  bool HasFreeSlots(int count) const;
  // Moves the rider's clip into the first free slot and holds count slots
  // for it, while the cabin stands idle; the first slot's index, or -1.
  int TakeSlot(const std::shared_ptr<Kit::ClipBase>& rider, int count);
  // Puts the rider back and frees its slots; without force only while
  // the cabin stands idle.
  bool ReleaseSlot(int index, bool force);

  // The configuration number: the last two characters of a 15-character
  // name ("ElevatorShaft02" uses 2), else 0.
  std::int32_t GetConfigNumber() const;
  const std::string& GetName() const { return msName; }
  std::int32_t GetState() const { return miState; }
  // The floor number the cabin stands at or last passed; -1 when empty.
  std::int32_t GetCurrentFloor() const;
  float GetCabinY() const { return mfCabinY; }
  const std::shared_ptr<Kit::ClipBase>& GetCabin() const { return mCabin; }
  const std::vector<TFloor>& GetFloors() const { return mFloors; }
  const std::vector<TSlot>& GetSlots() const { return mSlots; }
  std::size_t GetRequestCount() const { return mRequests.size(); }

 protected:
  std::weak_ptr<TElevator> mSelf;
  std::weak_ptr<IGame> mGame;

 private:
  void Setup();
  bool HasFloor(std::int32_t floor) const;
  void Queue(bool ride, std::int32_t floor, Callback callback);
  // The configuration of this elevator; an elevator whose level file has
  // none says so once and runs at the default speeds, for characters keep
  // waiting for it.
  const TElevatorConfig* FindConfig(const std::shared_ptr<IGame>& game);
  void UpdateDoors(float dt, float speed);
  void Move(float dt, float speed);
  // Sends the current floor's doors towards the state; true once both are
  // there.
  bool DoorsReach(bool open);
  // Takes the requests for the current floor out of the queue, in queue
  // order.
  std::vector<std::shared_ptr<TRequest>> TakeRequestsHere();
  void ServeFloor();
  void ChooseDirection();
  bool ShouldStopHere() const;
  void Restore(const std::shared_ptr<Kit::ClipBase>& rider,
               const std::shared_ptr<Kit::ClipBase>& placeholder);

  std::int32_t miState = Idle;
  std::string msName;
  std::shared_ptr<Kit::ClipBase> mClip;
  std::shared_ptr<Kit::ClipBase> mCabin;
  std::vector<TFloor> mFloors;
  std::vector<TSlot> mSlots;
  float mfCabinY = 0.0f;
  std::int32_t miFloorIndex = -1;
  std::deque<std::shared_ptr<TRequest>> mRequests;
  bool mbConfigReported = false;
};
