#pragma once

#include "hotel/characters/TCustomer.h"
#include "hotel/core/config/TCustomerConfig.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class THotelCatIntruder;
class THotelCustomerConfig;
class THotelRoom;
class THotelTrap;
class TLuggage;
class TLuggageSlot;
class TRequest;
namespace Kit {
class ClipBase;
}

// The mood a patience level shows: "Angry" up to 2, "Irritated" at 3 and 4,
// "Normal" at 5, and no name for any other level.
const char* MoodName(std::int32_t level);

// The kind a neighbour answers an annoying request with: GrannyAnnoy to the
// granny's knocking, VelvioAnnoy to a Velvio song, DevilAnnoy to the rest.
std::int32_t ReactionKind(std::int32_t kind);

struct ECustomerState {
  enum TYPE : std::int32_t {
    InReception = 0,
    GoingToRoom = 1,
    InRoom = 2,
    Request = 3,
    Leaving = 4,
    SpecialAction = 5,
    Flasher = 6,
    Lost = 7,
    Served = 8,
  };
};

// A guest of the hotel: a monster that waits at a reception desk, is given
// a room, asks for its queue of requests one after another and leaves
// served or lost. It is built from its configuration: luggage requests
// first, then the configured requests that pass their draw, its monster
// kind from the "Tag", and the cat it may bring.
class THotelCustomer : public TCustomer {
 public:
  ~THotelCustomer() override;

  // Empty when the set-up fails (among others: a cat template the level's
  // "_library" lacks).
  static std::shared_ptr<THotelCustomer> Create(const std::shared_ptr<IGame>& game,
                                                const ClipPtr& clip,
                                                const std::shared_ptr<TCustomerConfig>& config);
  virtual bool Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                    const ClipPtr& clip, const std::shared_ptr<TCustomerConfig>& config);
  using TCharacter::Init;

  // The state is stored before its entry actions run; entering Lost or
  // Served a second time does nothing.
  virtual void SetState(ECustomerState::TYPE state);
  ECustomerState::TYPE GetState() const { return meState; }
  // The character action that shows the state.
  virtual void UpdateStateAnimation(ECustomerState::TYPE state);
  void Update(float dt) override;
  using TCharacter::Update;
  // The desk place: traced, stored, and the guest stands on its node.
  void SetPlace(const std::shared_ptr<TReceptionSlot>& place) override;
  // Cancels a request still running, then the stay is over: done.
  void Leave() override;

  // The next queued request, or the end of the stay when none is left.
  // While a tutorial step shows, only its "ShowRequest" step lets one out.
  void ShowNextRequest();
  std::shared_ptr<TRequest> CreateRequest(std::int32_t kind, float delay);
  void SetCurrentRequest(const std::shared_ptr<TRequest>& request);
  void StartRequestNow(std::int32_t kind, float delay) {
    SetCurrentRequest(CreateRequest(kind, delay));
  }
  std::shared_ptr<TRequest> GetCurrentRequest() const { return mCurrentRequest; }
  // The current request goes back to the front of the queue (its kind, the
  // new request's delay + 0.01 s) and the new one starts.
  void InterruptWithRequest(std::int32_t kind, float delay);
  void PushFrontRequest(std::int32_t kind, float delay);
  // The first queued entry of that kind, from the front.
  bool RemoveQueuedRequest(std::int32_t kind);
  // The configuration's patience, with the hard stage's and the bought
  // upgrades' percents; a Velvio request never expires (0).
  float ComputePatienceTime(std::int32_t kind) const;
  // The mood child of clip ("Normal", "Irritated", "Angry"; "Sleepwalk"
  // while sleepwalking); clip itself when it has none. A negative mood is
  // the patience level's.
  ClipPtr SelectMoodClip(const ClipPtr& clip, std::int32_t mood) const;

  // What the guest does at each step of its current request's life.
  void OnRequestStarted(const std::shared_ptr<TRequest>& request);
  void OnRequestShown(const std::shared_ptr<TRequest>& request);
  void OnRequestHidden(const std::shared_ptr<TRequest>& request);
  void OnRequestHandled(const std::shared_ptr<TRequest>& request);
  void OnRequestCancelled(const std::shared_ptr<TRequest>& request);
  void OnRequestExpired(const std::shared_ptr<TRequest>& request);
  void OnRequestTick(const std::shared_ptr<TRequest>& request, float dt);

  // The room's doors: the room moves them, and the call comes back until
  // they stand open (closed); then onDone.
  void OpenDoors(std::function<void()> onDone);
  void CloseDoors(std::function<void()> onDone);
  // Into the room (asleep or not) and out in front of its door; onDone is
  // called at once, before the doors have moved.
  void EnterRoom(const std::function<void()>& onDone);
  void LeaveRoom(const std::function<void()>& onDone);
  void AnnounceNewRequest(const std::function<void()>& onDone);
  void ShowRequestOutside();
  void ReturnAfterRequest();
  void AttachPatienceToRoom(const std::function<void()>& onDone);
  void MoveToRoom() override;
  // Marks the luggage with the room's plates, frees the desk place and
  // walks the guest to its room's door and in.
  void GoToRoom();
  void FinishReceptionThen(const std::function<void()>& callback);
  bool IsAsleep() const { return mbAsleep; }
  // The old lady hits the door: a Granny request interrupts the guest;
  // once she is gone, every Granny request of the guest is dropped.
  void OnGrannyVisit();
  void OnGrannyGone();

  // The annoyance between guests of a floor. A request is annoying when its
  // guest is a Devil or it is the granny's or a Velvio song. Its start and
  // its end are told to the hotel and to every other guest of the floor;
  // a guest suffering one answers with a reaction request (started by its
  // update) until it is over.
  bool IsAnnoying(const std::shared_ptr<TRequest>& request) const;
  void NotifyNeighbours();
  void OnNeighbourRequest(const std::shared_ptr<TRequest>& request);
  // One of the annoying requests still running answers to that kind.
  bool HasAnnoyerOfKind(std::int32_t kind) const;
  // Shown beside the current request, never expiring, ended by the guest.
  void StartReactionRequest(std::int32_t kind);
  void OnReactionStarted(const std::shared_ptr<TRequest>& request);
  void OnReactionEnded(const std::shared_ptr<TRequest>& request);
  const std::shared_ptr<TRequest>& GetReactionRequest() const { return mReactionRequest; }
  // Traps laid at the guest's door; the update interrupts with a Trap
  // request, and the last trap cleared hands it in.
  void AddTrap(const std::shared_ptr<THotelTrap>& trap);
  void RemoveTrap(const std::shared_ptr<THotelTrap>& trap);
  const std::vector<std::shared_ptr<THotelTrap>>& GetTraps() const { return mTraps; }
  // In its room, in front of it, or asking for anything but the granny, a
  // flasher or Igor's mess.
  bool CanBeDisturbed() const;
  // The current request's clock runs twice as fast while the granny knocks,
  // a reaction runs, or a wake-up call is shown outside.
  void UpdateRequestSpeed();

  // Leaving for good, once Lost: the luggage out of the player's hands and
  // off the rack, the request dropped, the leaving animation, the room's
  // laundry when it had one, and the cat gone.
  void OnLeaveHotel();
  // A guest clip with "Normal", "Irritated" and "Angry" children shows only
  // the one its patience level (or its sleepwalk) chooses.
  void EnableClip(const ClipPtr& clip) override;
  void DisableClip(const ClipPtr& clip) override;
  ClipPtr ToAnimationClip(const ClipPtr& clip) const override;
  // How many places of a room the guest takes ("Occupancy", 1 by default).
  std::int32_t GetOccupancy() const;
  // Monster behaviours. Combing: the player's character combs a yeti.
  // A flasher (an Invisible guest) leaves its room to flash a guest of its
  // floor and walks home once that guest's Flasher request is over. A
  // sleepwalker wanders from spot to spot of its floor until caught. A
  // Frankenstein asking for a service blocks the guests walking past it.
  void OnCombing();
  std::shared_ptr<THotelCustomer> FindFlasherTarget() const;
  void StartFlasher(const std::shared_ptr<THotelCustomer>& target);
  void OnFlasherArrived(const std::weak_ptr<THotelCustomer>& target);
  void GiveFlasherRequest(const std::shared_ptr<THotelCustomer>& flasher);
  void ReturnToRoom();
  // The sleepwalking spots of the guest's floor, but exclude, in graph
  // order; empty for a guest without a room.
  std::vector<NodePtr> FindSleepwalkNodes(const NodePtr& exclude) const;
  void SleepwalkStep(const NodePtr& previous);
  // A sleepwalker's pace; the configured speed otherwise.
  float GetSpeed() const override;
  void OnSleepwalkerCaught();
  // Asked at every node of a walk: a requesting Frankenstein standing on
  // the node holds the guest there until it is served. Always true.
  bool OnNodeReached(const NodePtr& node);
  void NotifyPassBy(const std::shared_ptr<THotelCustomer>& passer);
  bool HasFlasherStarted() const { return mbFlasherStarted; }
  const std::shared_ptr<THotelCustomer>& GetFlasher() const { return mFlasher; }
  const std::shared_ptr<THotelCustomer>& GetPassByPartner() const { return mPassByPartner; }
  std::int32_t GetWaitingCount() const { return miWaitingCount; }

  void AssignRoom(const std::shared_ptr<THotelRoom>& room);
  std::shared_ptr<THotelRoom> GetRoomShared() const { return mRoom.lock(); }
  virtual std::shared_ptr<TLuggage> GetLuggage() const { return mLuggage; }
  // The store slot its luggage is parked in; held weakly, the store owns it.
  void SetLuggage(const std::shared_ptr<TLuggageSlot>& place) { mLuggagePlace = place; }
  std::shared_ptr<TLuggageSlot> GetLuggageShared() const { return mLuggagePlace.lock(); }
  const std::shared_ptr<THotelCatIntruder>& GetCat() const { return mCat; }
  // The cat leaves the scene and the guest forgets it.
  void ReleaseCat();

  std::shared_ptr<THotelCustomer> GetSharedThis() const;
  std::shared_ptr<THotelCustomerConfig> GetHotelConfig() const;

  const std::deque<TRequestConfig>& GetRequestQueue() const { return mRequestQueue; }
  bool IsDone() const { return mbDone; }
  void SetDragged(bool dragged) { mbDragged = dragged; }
  bool IsDragged() const { return mbDragged; }
  std::int32_t GetExtraJoyPlays() const { return miExtraJoyPlays; }
  const std::shared_ptr<Kit::ClipBase>& GetParticleClip() const { return mParticleClip; }

  bool IsDevil() const { return mbDevil; }
  bool IsWerewolf() const { return mbWerewolf; }
  bool IsInvisible() const { return mbInvisible; }
  bool IsDracula() const { return mbDracula; }
  bool IsHeadless() const { return mbHeadless; }
  bool IsScientist() const { return mbScientist; }
  bool IsZombie() const { return mbZombie; }
  bool IsVampire() const { return mbVampire; }
  bool IsFrankenstein() const { return mbFrankenstein; }
  bool IsWizard() const { return mbWizard; }

  // The end of a served stay: the laundry request, the joy animation's
  // replays, and the guest is done once both are over.
  void StartLaundryRequest();
  void OnJoyDone();
  void OnLaundryDone();
  // A guest that waits for nothing but its laundry to be fetched goes
  // without it: the laundry is called off and scores nothing. False when
  // the guest waits for something else.
  bool LeaveWithoutLaundry();
  void OnLeaveAnimationDone();
  void HideMeterAndStop();
  void VacateRoom();
  void BuildHitAreas();
  // Runs the clip's animation once, then callback; without an animation of
  // more than one cel, callback follows 1.5 seconds later.
  void PlayAnimationThen(const ClipPtr& clip, std::function<void()> callback);
  void FreezeAnimation(const ClipPtr& clip);

 private:
  // The mood variant of clip, with every other child of its parent hidden.
  ClipPtr ShowOnlyMood(const ClipPtr& clip) const;
  // An Invisible guest's start of a request: a victim found, the request
  // waits in the queue and the guest goes out flashing. True when it did.
  bool TryToFlash();
  // The level's path nodes of that id, in graph order.
  std::vector<NodePtr> FindNodesById(const std::string& id) const;
  // A request of a kind whose item the guest lacks is skipped with one
  // report; true when the kind can be asked for.
  bool CanAskFor(std::int32_t kind) const;
  // The room-key tag of the guest's colour ("Mark" with a child "Kind<n>"
  // per colour kind) shows while it waits for a room, at the desk or
  // dragged, so the player can match it to a room; it goes once the guest
  // has one.
  void UpdateColourMark();
  std::int32_t CurrentRequestKind() const;
  // The guests of the floor's other rooms a Velvio song would reach.
  std::int32_t CountListeners() const;
  // Cancels the current request with the guard flags set for the call.
  void CancelCurrent(bool selfCancelled, bool suppressNext);
  // The common end of a handled or cancelled request.
  void CloseRequest(const std::shared_ptr<TRequest>& request, bool handled);
  void SetTag(const std::string& tag);

  ECustomerState::TYPE meState = ECustomerState::InReception;
  std::weak_ptr<THotelRoom> mRoom;
  std::deque<TRequestConfig> mRequestQueue;
  std::shared_ptr<TLuggage> mLuggage;
  std::weak_ptr<TLuggageSlot> mLuggagePlace;
  std::shared_ptr<Kit::ClipBase> mParticleClip;
  std::shared_ptr<TRequest> mCurrentRequest;
  std::shared_ptr<THotelCatIntruder> mCat;
  bool mbDone = false;
  bool mbDragged = false;
  bool mbSuppressNextRequest = false;
  bool mbSelfCancelled = false;
  std::shared_ptr<TRequest> mReactionRequest;
  std::vector<std::weak_ptr<TRequest>> mAnnoyers;
  std::vector<std::shared_ptr<THotelTrap>> mTraps;
  bool mbDevil = false;
  bool mbWerewolf = false;
  bool mbInvisible = false;
  bool mbDracula = false;
  bool mbHeadless = false;
  bool mbScientist = false;
  bool mbZombie = false;
  bool mbVampire = false;
  std::int32_t miExtraJoyPlays = 0;
  bool mbFrankenstein = false;
  bool mbWizard = false;
  std::shared_ptr<THotelCustomer> mPassByPartner;
  std::int32_t miWaitingCount = 0;
  bool mbInterruptStarted = false;
  bool mbAsleep = false;
  bool mbFlasherStarted = false;
  std::shared_ptr<THotelCustomer> mFlasher;
};
