#pragma once

#include "hotel/core/IShiftServices.h"
#include "hotel/core/TGuestDrag.h"
#include "hotel/core/THotel.h"
#include "hotel/core/TPressTargets.h"
#include "hotel/core/TServantErrands.h"
#include "hotel/core/TShiftScreen.h"

#include "app/core/KitVector2.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IGameHost;
class IMenuHost;
class TGameSession;
class TGameProfile;
class THotelConfig;
class THotelCatIntruder;
class THotelCustomer;
class THotelGrannyIntruder;
class TLuggage;
class TCustomer;
class TItem;
class THotelElevator;
class THotelIgor;
class THotelIntruder;
class THotelCatIntruder;
class THotelTrap;
class TCharacter;
class TLuggage;
class TMenuBase;
class THotelPointEffect;
class THotelRoom;
class TLuggageStore;
class TReception;
class TMenuManager;
class TPatience;
class TRequest;
class TTutorial;
struct TButton;
struct TShiftRules;
namespace Kit {
class ClipBase;
class Scene;
struct TGraphNode;
}  // namespace Kit

// The one implementation of the hotel shift; it carries the shift's state.
// The building and the characters ask it through IShiftServices only; its
// reach into the owner screen and the application is TShiftScreen. The
// helpers it owns keep the state only they use: TGuestDrag (a waiting
// guest dragged onto a room), TPressTargets (what a press took until its
// release) and TServantErrands (the servant between his errands); the
// level's building is TShiftSetUp's, and the action markers (ActionMarkers)
// and the panels' text (ShiftPanels) are written beside it.
class THotelImpl : public THotel, public IShiftServices {
  friend class TGuestDrag;
  friend class TPressTargets;
  friend class TServantErrands;
  friend class TShiftSetUp;

 public:
  // One guest of the stage's schedule, still to arrive.
  struct TCustomerInfo {
    std::int32_t number = 0;
    float spawnTime = 0.0f;
    std::string configName;
    std::string templateName;
    std::int32_t reception = 0;
    bool spawned = false;
  };

  // One queued job of a character: where it walks and what arriving does.
  // The marker is the numbered tick the player sees beside the target.
  struct TAction {
    std::string msName;
    std::shared_ptr<Kit::ClipBase> mMarker;
    std::weak_ptr<TButton> mTarget;
    Kit::KitVector2 mPosition;
    std::function<void()> mCallback;
    // The cat the action goes after, held where it stands until the action
    // is over.
    std::weak_ptr<THotelCatIntruder> mCat;
    bool mbCancelled = false;
    bool mbStarted = false;
  };
  using ActionQueue = std::deque<std::shared_ptr<TAction>>;

  // A clip carried in a straight line over a fixed time, a frame's share of
  // the whole distance at a time.
  struct TClipMove {
    void Step(float dt);

    float mDeltaX = 0.0f;
    float mDeltaY = 0.0f;
    std::shared_ptr<Kit::ClipBase> mClip;
    float mTargetX = 0.0f;
    float mTargetY = 0.0f;
    float mDuration = 0.0f;
  };

  using FloorRequest = std::pair<std::shared_ptr<THotelCustomer>, std::shared_ptr<TRequest>>;

  THotelImpl();
  ~THotelImpl() override;

  void SetOwner(const std::shared_ptr<TGameBase>& owner) { mOwner = owner; }
  void SetSelf(const std::shared_ptr<THotel>& self) { mSelf = self; }
  // Sets the level up from the owner screen's scene and ends in Briefing.
  void Init();

  // IGame
  std::shared_ptr<TGameBase> GetOwner() override { return mOwner.lock(); }
  std::shared_ptr<TConfig> GetConfig() override;
  std::shared_ptr<Kit::TCommandManager> GetCommandManager() override { return mCommandManager; }
  std::shared_ptr<TElevator> GetElevator(std::uint32_t index) override;
  void RequestPause() override;
  void OnRetry() override;
  bool CanRetry() override { return true; }
  std::shared_ptr<THotelPlayer> GetPlayer() override { return mPlayer; }

  // IShiftServices
  bool IsStopRequested() const override { return mActionsCleared; }
  void SetStopRequested(bool raised) override { mActionsCleared = raised; }

  // THotel
  EHotelState::TYPE GetState() const override { return mState; }
  float GetTimeLeft() const override { return mTimeLeft; }
  void Update(float dt) override;
  void OnDrag(int x, int y) override;
  bool OnPress(int x, int y) override;
  void OnRelease(int x, int y, int button) override;
  void OnButton(const std::shared_ptr<TButton>& button) override;

  // Seconds of play so far.
  float GetElapsed() const { return mElapsed; }

  // The tutorial of the stage; empty when the level has none.
  std::shared_ptr<TTutorial> GetTutorial() override { return mTutorial; }
  std::shared_ptr<THotelRoom> FindRoomByDefName(
      const std::shared_ptr<Kit::TGraphNode>& node) override;
  void OnHucksterEvent(const std::shared_ptr<THotelTrap>& trap) override;
  std::shared_ptr<THotelCustomer> CollectRequestingCustomers(
      const std::shared_ptr<Kit::TGraphNode>& node) override;
  // The combing service: the guest is told, the player turns to it and
  // the service ends once the turn is done.
  void StartCombing(const std::shared_ptr<THotelCustomer>& guest,
                    const std::shared_ptr<TRequest>& request);
  void OnCombingDone(const std::shared_ptr<THotelCustomer>& guest,
                     const std::shared_ptr<TRequest>& request);
  const std::list<std::shared_ptr<THotelTrap>>& GetTraps() const { return mTraps; }

  // The player's action queue: a click's name becomes a queued walk with a
  // marker; markers toggle an action cancelled; the front action is closed
  // when its walk arrives.
  void QueueAction(const std::string& name, const std::weak_ptr<TButton>& target,
                   const Kit::KitVector2* position);
  bool ToggleActionAtPointer(const std::shared_ptr<ActionQueue>& queue);
  void LayoutActionMarkers(const std::shared_ptr<ActionQueue>& queue);
  void FinishAction(const std::shared_ptr<ActionQueue>& queue,
                    const std::function<void()>& handler);
  bool ReleaseAction(const std::shared_ptr<TAction>& action);
  // A cat held for an action that is over, or for none, runs again.
  void LetHeldCatGo(const std::shared_ptr<THotelCatIntruder>& cat) const;
  void ClearPendingActions(const std::shared_ptr<ActionQueue>& queue);
  void CancelAllActions(bool silent);
  static bool IsActionCancelled(const std::shared_ptr<TAction>& action);
  std::shared_ptr<Kit::TGraphNode> FindDef(const std::string& name) const;
  std::shared_ptr<Kit::TGraphNode> FindNode(const std::string& name) const;
  const std::shared_ptr<ActionQueue>& GetActionQueue() const { return mActionQueue; }

  // Shift effects: a clip carried across the screen, a library clip flown
  // as an effect, a room's stars flown to the points.
  void MoveClip(const std::shared_ptr<Kit::ClipBase>& clip, const Kit::KitVector2& from,
                const Kit::KitVector2& to, float duration);
  void PlayMovableEffect(const std::string& name, float start, float duration, float fromX,
                         float fromY, float toX, float toY);
  void CollectStarEffect(const std::shared_ptr<THotelRoom>& room);
  // Calls first, then second, passing over an empty one.
  static void CallBoth(const std::function<void()>& first, const std::function<void()>& second);

  // Requests that concern a guest's neighbours on the same floor.
  void AddFloorRequest(const std::shared_ptr<THotelCustomer>& guest,
                       const std::shared_ptr<TRequest>& request) override;
  void RemoveFloorRequest(const std::shared_ptr<THotelCustomer>& guest,
                          const std::shared_ptr<TRequest>& request) override;
  const std::list<FloorRequest>& GetFloorRequests() const { return mFloorRequests; }
  // Hands the guest the requests the other guests of its floor run.
  void NotifyFloorNeighbours(const std::shared_ptr<THotelCustomer>& guest) override;
  // The rooms of a floor in the hotel's room order.
  std::vector<std::shared_ptr<THotelRoom>> GetRoomsOnFloor(std::int32_t floor) const override;

  // Guests: the schedule's arrivals at the desks, the guests in the hotel
  // (dropped once done), the intruders they and the level bring, the
  // servant, and what a guest's end of stay tells the shift.
  void SpawnCustomers();
  void CreateCustomer(const std::shared_ptr<TCustomerInfo>& entry);
  void OnCustomerServed(const std::shared_ptr<THotelCustomer>& guest) override;
  void OnCustomerLost(const std::shared_ptr<THotelCustomer>& guest) override;
  const std::list<std::shared_ptr<THotelCustomer>>& GetCustomers() const { return mCustomers; }
  const std::list<std::shared_ptr<THotelIntruder>>& GetIntruders() const { return mIntruders; }
  const std::shared_ptr<THotelIgor>& GetServant() const { return mIgor; }
  std::int32_t GetGuestsServed() const { return mGuestsServed; }
  std::int32_t GetGuestsLost() const { return mGuestsLost; }

  // The score pop-ups in flight, updated once a frame of play.
  void AddPointEffect(const std::shared_ptr<THotelPointEffect>& effect);
  const std::list<std::shared_ptr<THotelPointEffect>>& GetPointEffects() const {
    return mPointEffects;
  }
  // The hotel's health meter of the endless stage; empty outside it.
  const std::shared_ptr<TPatience>& GetHealth() const { return mHealth; }

  // The head-up display: points, stars, the goal and expert bars with their
  // goblets, the goal, the normal or endless frame, the shop button and the
  // watch, all written from the shift's numbers.
  void UpdateHud();

  // The guest being dragged from the reception; empty without a drag.
  const std::shared_ptr<THotelCustomer>& GetDraggedGuest() const { return mDrag.GetDraggedGuest(); }
  // What the last press took, until the release after it.
  const std::shared_ptr<TRequest>& GetPressedRequest() const { return mPress.GetPressedRequest(); }
  const std::shared_ptr<TLuggage>& GetPressedLuggage() const { return mPress.GetPressedLuggage(); }
  const std::shared_ptr<THotelTrap>& GetPressedTrap() const { return mPress.GetPressedTrap(); }
  const std::shared_ptr<THotelIntruder>& GetPressedIntruder() const {
    return mPress.GetPressedIntruder();
  }
  const std::shared_ptr<THotelCustomer>& GetPressedCatchGuest() const {
    return mPress.GetPressedCatchGuest();
  }
  // The player's action against a guest's luggage, a trap, an intruder or a
  // guest to catch: named kind + "At" + the node's name + suffix, its
  // marker over the luggage's picture or above the one it is against.
  void QueueLuggageAction(const std::string& kind, const std::string& suffix,
                          const std::shared_ptr<TLuggage>& luggage,
                          const std::shared_ptr<Kit::TGraphNode>& node);
  void QueueTrapAction(const std::string& kind, const std::string& suffix,
                       const std::shared_ptr<THotelTrap>& trap,
                       const std::shared_ptr<Kit::TGraphNode>& node);
  void QueueCharacterAction(const std::string& kind, const std::string& suffix,
                            const std::shared_ptr<TCharacter>& character,
                            const std::shared_ptr<Kit::TGraphNode>& node);

  // The briefing and results panels, filled once their screens have
  // loaded; the results write the finished stage into the profile.
  void ShowBriefing();
  void ShowResults();

  // What the results panel's buttons do.
  void ContinueAfterResults();
  void ReturnToMap();
  void KeepUpgradePurchase() override;
  // Whether the points of the level and the shift buy a next upgrade level
  // that the shop may offer in this stage.
  bool CanAffordUpgrade() const;
  // A large pop-up at the screen point, from the template
  // "LargeZoomPointEffect" (it grows and fades) or "LargePointEffect" (it
  // rises); left empty when the level lacks the template.
  void CreateLargePointEffect(bool zoom, float x, float y,
                              std::shared_ptr<THotelPointEffect>& effect);
  // The point pop-up event of a delivered request kind (0 to 10).
  static std::int32_t PopupEventForRequestKind(std::int32_t kind);

  // The guests' request queues, by the name of the guest's clip: a pushed
  // request goes to the front; play updates each queue up to its first
  // active request and drops the finished ones.
  void PushRequest(const std::string& name, const std::shared_ptr<TRequest>& request) override;
  // The first active request of the named queue; empty when there is none.
  std::shared_ptr<TRequest> FindActiveRequest(const std::string& name) const;
  const std::map<std::string, std::deque<std::shared_ptr<TRequest>>>& GetRequestQueues() const {
    return mRequestQueues;
  }

  // What arriving at a queued action's target does: serve the guest of a
  // room, take an item from a shelf, hand in the laundry, empty the tray.
  // Whatever cannot be done drops the actions still waiting.
  void ExecuteAction(const std::shared_ptr<THotelRoom>& room);
  // Luggage carried up for a guest still on its way to the room: the
  // player waits at the door until the guest asks for it.
  bool AwaitsHandOver(const std::shared_ptr<THotelRoom>& room) const;
  void WaitAtDoor(const std::shared_ptr<THotelRoom>& room);
  void OnItemSourceAction(std::int32_t kind);
  // The immediate forms (the shop) only empty the tray: no points, and the
  // queue is left alone.
  void OnLaundryAction(bool immediate);
  void OnTrashAction(bool immediate);
  void CompleteRequest(const std::shared_ptr<TRequest>& request);
  // The next piece of a guest's luggage still waiting in the store goes
  // into the tray; the store hides the luggage once nothing waits.
  void OnLuggageAction(const std::shared_ptr<TLuggage>& luggage);
  // A cat that stands still is caught into the tray.
  void OnCatAction(const std::shared_ptr<THotelCatIntruder>& cat);
  // A guest walking in its sleep is caught; any other guest is a failure.
  void OnCatchGuestAction(const std::shared_ptr<THotelCustomer>& guest);

  // The servant's errands: the player rings, the servant walks to the node
  // and works there (washes, cleans, or sends an intruder or a trap away),
  // then done runs. One errand of a name at a time.
  void RingIgor(const std::string& name, const std::shared_ptr<TRequest>& request,
                const std::shared_ptr<Kit::TGraphNode>& node, const std::function<void()>& done);
  void IgorWork(const std::shared_ptr<TRequest>& request);
  void OnIntruderAction(const std::shared_ptr<THotelIntruder>& intruder,
                        const std::function<void()>& done);
  void OnIntruderSentAway(const std::shared_ptr<THotelIntruder>& intruder);
  void OnTrapAction(const std::shared_ptr<THotelTrap>& trap, const std::function<void()>& done,
                    const std::shared_ptr<Kit::TGraphNode>& node);
  void OnTrapRemoved(const std::shared_ptr<THotelTrap>& trap);
  // The old lady hitting the room's door, or empty.
  std::shared_ptr<THotelGrannyIntruder> FindGrannyAt(const std::shared_ptr<THotelRoom>& room);
  const std::shared_ptr<ActionQueue>& GetServantQueue() const { return mIgorActionQueue; }

  // The peddlers' traps block the rooms of their floor: the guests there
  // are told of each trap, the free rooms show their trap-deny sign, and a
  // cleared trap lets them go again.
  void NotifyTrapGuests(const std::shared_ptr<THotelTrap>& trap);
  void RefreshTraps();
  void OnTrapCleared(const std::shared_ptr<THotelTrap>& trap);
  bool TrapBlocksRoom(const std::shared_ptr<THotelTrap>& trap,
                      const std::shared_ptr<THotelRoom>& room) const;
  // The player's character takes the item when its chest has room.
  bool GiveItemToPlayer(const std::shared_ptr<TItem>& item);

  // Points: the combo run of one kind of service, the pending score (banked
  // at once in the shop), the fast-service bonus and the pop-ups that show
  // them.
  std::int32_t CountCombo(std::int32_t kind);
  void AddPoints(std::int32_t points);
  void BankPoints(std::int32_t points);
  void AwardFastService(float elapsed, const std::shared_ptr<TRequest>& request,
                        const std::shared_ptr<THotelPointEffect>& popup);
  std::shared_ptr<THotelPointEffect> CreatePointEffect(float x, float y);
  std::shared_ptr<THotelPointEffect> CreatePointEffectAtRoom(
      const std::shared_ptr<THotelRoom>& room);
  std::shared_ptr<THotelPointEffect> CreatePointEffectAtCustomer(
      const std::shared_ptr<TCustomer>& customer);
  std::int32_t GetComboKind() const { return mComboKind; }
  std::int32_t GetComboRun() const { return mComboRun; }
  std::int32_t GetPointsBanked() const { return mPointsBanked; }

  // The shift's tallies, raised by the scoring rules as guests leave and
  // stars are collected; the results panel shows them.
  std::int32_t mGuestsServed = 0;
  std::int32_t mGuestsLost = 0;
  std::int32_t mStarsCollected = 0;
  std::int32_t mLostPoints = 0;
  std::int32_t mBestComboRun = 0;

  // The level's objects as the set-up made them.
  const std::shared_ptr<TLuggageStore>& GetLuggageStore() const { return mLuggageStore; }
  const std::vector<std::shared_ptr<TReception>>& GetReceptions() const { return mReceptions; }
  const std::map<std::int32_t, std::shared_ptr<THotelRoom>>& GetRooms() const { return mRooms; }
  void RemoveDefinitionButtons();
  const std::map<std::wstring, std::shared_ptr<TButton>>& GetDefinitionButtons() const {
    return mButtons;
  }
  const std::list<std::shared_ptr<TCustomerInfo>>& GetCustomerSchedule() const {
    return mCustomerSchedule;
  }

 protected:
  void ChangeState(EHotelState::TYPE state) override;

 private:
  void Reset();
  void Teardown();

  // The left press of a definition area, with the pointer from the input.
  void OnDefinitionPress(const std::string& name, const std::weak_ptr<TButton>& button,
                         const Kit::KitVector2* position);
  // The left release of a definition area, with the pointer from the input.
  void OnDefinitionRelease();

  void Enter(EHotelState::TYPE state);
  void Leave();
  void EnterBriefing();
  void UpdateBriefing(float dt);
  // The player's character walks in every state but a pause.
  void UpdatePlayer(float dt);
  void EnterPlay();
  void UpdatePlay(float dt);
  void UpdatePaused(float dt);
  void EnterResults();
  void UpdateResults(float dt);
  void LeaveResults();
  void EnterUpgrade();
  void UpdateUpgrade(float dt);
  void LeaveUpgrade();

  // Runs the step at the start of the next frame, from the shift's own
  // scheduler.
  void ScheduleNow(void (THotelImpl::*step)());
  void ScheduleResults(float delay);
  bool IsShiftOver() const;
  // The clock is past the overtime mark.
  bool IsOvertimeOver() const;
  void SendLaundryWaitersAway();
  bool HasTutorialStep() const;
  void UpdatePointEffects(float dt);
  void UpdateRequestQueues(float dt);
  // The failure of an action: the waiting ones are dropped, and a mark
  // over the player says it could not be done.
  void FailAction();
  // The mark of a failure at a point of the screen.
  void ShowFailMark(float x, float y);
  // Ends the tutorial's current step unless it waits for the game.
  void EndTutorialStep();
  // Ends the tutorial's step when the action it guards has not failed: a
  // step whose action the player tried too soon stays up to be done again.
  class StepOnSuccess {
   public:
    explicit StepOnSuccess(THotelImpl& hotel) : mHotel(hotel) { mHotel.mActionFailed = false; }
    ~StepOnSuccess() {
      if (!mHotel.mActionFailed) mHotel.EndTutorialStep();
    }
    StepOnSuccess(const StepOnSuccess&) = delete;
    StepOnSuccess& operator=(const StepOnSuccess&) = delete;

   private:
    THotelImpl& mHotel;
  };
  // The handler that arriving at a clicked name's target runs.
  std::function<void()> ActionHandler(const std::string& name);
  // The handler of an action against what a press took, found by the
  // action's name.
  std::function<void()> TargetHandler(const std::string& name);
  // Scores one delivery of a combo kind worth base points a step, with its
  // pop-up line.
  std::int32_t ScoreCombo(std::int32_t kind, std::int32_t base, std::int32_t event,
                          const std::shared_ptr<THotelPointEffect>& popup);
  void ScoreCheckout(const std::shared_ptr<TCustomer>& guest,
                     const std::shared_ptr<THotelPointEffect>& popup);
  // The tuned numbers of the rules: the configuration's, or their defaults
  // before the set-up made it and after the teardown dropped it.
  const TShiftRules& Rules() const;
  // Adds to the pending score without the pop-up: banked in the shop,
  // shown on the display otherwise.
  void AddToScore(std::int32_t points);
  // The guests, the intruders and the servant, once a frame of play.
  void UpdateFixtures(float dt);
  void UpdateGuests(float dt);
  // The "COMMON_GO" banner once play starts for real (no tutorial step).
  void ShowStartBanner();
  // The goal's and then the expert goal's pop-up, sound and particle, each
  // once, the frame the shift's points reach them.
  void CheckGoals();
  // The characters' clips drawn from the top of the screen down (the
  // player's a little lower than its feet), so nearer figures cover farther
  // ones.
  void SortCharactersByDepth();
  void RemoveIntruder(const std::shared_ptr<THotelIntruder>& intruder);
  // Where the player walks for a clicked name; empty when the name queues
  // nothing.
  std::shared_ptr<Kit::TGraphNode> ActionTarget(const std::string& name) const;
  // Drops the cancelled actions, keeping the order of the rest.
  void RemoveCancelledActions(const std::shared_ptr<ActionQueue>& queue);
  void PlayClearSound() const;
  std::function<void()> MakeWalk(const std::shared_ptr<Kit::TGraphNode>& target,
                                 const std::function<void()>& handler);
  void DispatchPlayerAction();
  std::size_t ActionLimit() const;
  // The stage's length in seconds.
  float GetShiftTime() const;
  // The stage's goal and expert goal for the chosen difficulty, truncated
  // to whole points; 0 without a configuration.
  std::int32_t GoalPoints() const;
  std::int32_t ExpertPoints() const;
  // The player's points of this shift that are not banked yet.
  std::int32_t PendingScore() const;
  // The shift's points: the pending score and what was banked during it.
  std::int32_t ShiftPoints() const;
  // Opens the panel screen; fills it once it has loaded, at once or from
  // its loaded callback, which runs the same operation again.
  void ShowPanel(int menuId, void (THotelImpl::*show)(), void (THotelImpl::*fill)(TMenuBase&));
  void FillBriefing(TMenuBase& panel);
  void FillResults(TMenuBase& panel);
  void BindResultsButtons(TMenuBase& panel);
  // The profile's point count is what a shift ended by the results panel
  // leaves; the loaded tree writes its upgrade levels back when it goes.
  void CommitShift();

  EHotelState::TYPE mState = EHotelState::None;
  std::weak_ptr<TGameBase> mOwner;
  // The owner screen and the application behind it, reached through mOwner.
  TShiftScreen mScreen{mOwner};
  float mTimeLeft = 0.0f;
  float mElapsed = 0.0f;
  // In creation order; the level's set-up makes one per elevator shaft.
  std::vector<std::shared_ptr<THotelElevator>> mElevators;
  std::shared_ptr<THotelPlayer> mPlayer;
  // The player's stop request: raised when the player's queued actions are
  // cleared, lowered by the player once it stands.
  bool mActionsCleared = false;
  // Set by a failed action, for the tutorial step it was to end.
  bool mActionFailed = false;
  std::list<std::shared_ptr<TCustomerInfo>> mCustomerSchedule;
  std::list<std::shared_ptr<THotelCustomer>> mCustomers;
  std::list<std::shared_ptr<THotelIntruder>> mIntruders;
  // The peddlers' traps in play; a trap is dropped once it is gone.
  std::list<std::shared_ptr<THotelTrap>> mTraps;
  std::shared_ptr<THotelIgor> mIgor;
  std::shared_ptr<TLuggageStore> mLuggageStore;
  // By room number.
  std::map<std::int32_t, std::shared_ptr<THotelRoom>> mRooms;
  // By desk index, from 0 without a gap.
  std::vector<std::shared_ptr<TReception>> mReceptions;
  // The clickable areas, by the name of their "...Def" variable.
  std::map<std::wstring, std::shared_ptr<TButton>> mButtons;
  // The drag of a waiting guest onto a room, with the level's key and drag
  // layer.
  TGuestDrag mDrag{*this};
  // What a press took other than a guest to drag, each kept to the release.
  TPressTargets mPress{*this};
  // The servant's walks between his errands and his post.
  TServantErrands mErrands{*this};
  std::shared_ptr<THotelConfig> mConfig;
  std::shared_ptr<Kit::ClipBase> mEndOfShiftClip;
  std::shared_ptr<Kit::TCommandManager> mCommandManager;
  std::vector<std::shared_ptr<TButton>> mHiddenButtons;
  std::weak_ptr<TGameProfile> mProfile;
  bool mShiftEnding = false;
  bool mGoShown = false;
  bool mGoalReached = false;
  bool mExpertReached = false;
  std::int32_t mPointsBanked = 0;
  std::int32_t mProfilePoints = 0;
  std::int32_t mCommittedPoints = 0;
  std::int32_t mLevel = 0;
  std::int32_t mStage = 0;
  // Set once the profile's points have been read at set-up: a shift whose
  // set-up failed before that has nothing of its own to write back.
  bool mPointsTaken = false;
  std::shared_ptr<TTutorial> mTutorial;
  std::shared_ptr<ActionQueue> mActionQueue;
  std::shared_ptr<ActionQueue> mIgorActionQueue;
  std::list<FloorRequest> mFloorRequests;
  std::shared_ptr<TPatience> mHealth;
  std::list<std::shared_ptr<THotelPointEffect>> mPointEffects;
  std::map<std::string, std::deque<std::shared_ptr<TRequest>>> mRequestQueues;
  // The kind of the last scored combo service (-1: none yet) and its run.
  std::int32_t mComboKind = -1;
  std::int32_t mComboRun = 0;
  // The results state leaves the screen once; the frames until the menu
  // manager has taken the screen away must not ask again.
  bool mResultsLeft = false;
};
