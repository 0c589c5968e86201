#pragma once

#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/TRequestSource.h"

#include "app/core/KitVector2.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class IGame;
class IShiftServices;
class TCharacterConfig;
class TElevator;
namespace Kit {
class ClipBase;
class cImageHitMap;
struct TGraphNode;
}  // namespace Kit

// One hit area of a character: a clip whose picture gives the area, its
// offset from the character clip, and the pixel mask (gone once the
// character answers by rectangles).
struct THitMap {
  std::shared_ptr<Kit::ClipBase> clip;
  float x = 0.0f;
  float y = 0.0f;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::shared_ptr<Kit::cImageHitMap> map;
};

// The base of every figure that walks through a scene: it shows the
// animation clip of its action and facing, walks node by node along a path
// of the scene's path graph, rides elevators through shaft nodes, and
// answers hit tests. Its clip's position is the middle of its feet.
//
// Walking states: detached (no current node: the clip stays where it was
// put), standing (pinned to its node every frame), walking, waiting for an
// elevator, riding one. Action None switches the whole update off, pinning
// included, so a character is given an action before it is placed.
class TCharacter : public TRequestSource {
 public:
  using NodePtr = std::shared_ptr<Kit::TGraphNode>;
  using ClipPtr = std::shared_ptr<Kit::ClipBase>;
  // Asked with the character, the node left, the node reached and the one
  // after it (empty at the end of the path); false ends the walk there.
  using NodeReachedCallback =
      std::function<bool(const std::shared_ptr<TCharacter>&, const NodePtr& reachedFrom,
                         const NodePtr& reached, const NodePtr& next)>;

  TCharacter();
  // Drops the callbacks uncalled; an occupied cabin slot is not released.
  ~TCharacter() override;

  virtual std::shared_ptr<IGame> GetGame() const;
  // What the character may ask of the hotel shift it plays in; empty in a
  // core that is no hotel shift.
  std::shared_ptr<IShiftServices> GetShift() const;
  virtual ClipPtr GetClip() const { return mClip; }

  // Animation: the clip of the action and facing is shown, every other
  // animation clip hidden; the fallback action is tried once when the
  // action has no clip.
  virtual void SetActionAndDirection(std::int32_t action, std::int32_t direction,
                                     std::int32_t fallbackAction);
  virtual void SetAction(std::int32_t action, std::int32_t fallbackAction);
  virtual void SetDirection(std::int32_t direction);
  virtual std::int32_t GetAction() const { return miAction; }
  virtual std::int32_t GetPreviousAction() const { return miPreviousAction; }
  virtual std::int32_t GetDirection() const { return miDirection; }
  virtual std::int32_t GetPreviousDirection() const { return miPreviousDirection; }
  virtual ClipPtr GetAnimationClip() const { return ToAnimationClip(mCurrentAnimation); }
  // Plays the current animation once; at its end the action becomes
  // nextAction (unless 0) and onDone runs. A one-shot still pending has its
  // callback run first.
  virtual void PlayOnce(std::int32_t nextAction, std::function<void()> onDone);

  virtual void Update(float dt);

  // Placing ends any walk, wait or ride; PlaceAt leaves the character
  // detached, PlaceAtNode standing on the node.
  virtual void PlaceAt(const Kit::KitVector2& point) { PlaceAt(point.x, point.y); }
  virtual void PlaceAt(float x, float y);
  virtual void PlaceAtNode(const NodePtr& node);
  // While walking, the next node of the path; otherwise the current node.
  virtual NodePtr GetNextNode() const;
  virtual void Stop();
  virtual void Pause();
  virtual void Resume() { mbPaused = false; }
  virtual bool IsPaused() const { return mbPaused; }
  // Walks to the node and calls onArrive there (at once when the character
  // already stands on it). A walk in progress is re-planned from its next
  // node and its onArrive dropped uncalled; without a route nothing
  // changes and onArrive is dropped.
  virtual void MoveTo(const NodePtr& node, std::function<void()> onArrive);
  virtual bool IsMoving() const { return mbMoving; }
  virtual void SetNodeReachedCallback(NodeReachedCallback callback);
  virtual NodeReachedCallback GetNodeReachedCallback() const { return mOnNodeReached; }
  virtual bool IsWaitingForElevator() const { return mbWaitingForElevator; }
  virtual bool IsInElevator() const { return mbInElevator; }
  // True while the ride the numbered call or boarding began is still the
  // character's own: a walk stopped, or sent elsewhere while waiting,
  // leaves the elevator's later calls for that ride unanswered.
  bool OwnsRide(std::uint32_t ride) const { return ride == miRide; }

  // Stores the kind and tints the clip tree with its colour.
  virtual void SetColorKind(std::int32_t kind);
  virtual std::int32_t GetColorKind() const { return miColorKind; }
  // Characters that serve the hotel come first at the elevator.
  virtual std::int32_t GetElevatorPriority() const { return 0; }
  // Scene units a second.
  virtual float GetSpeed() const;

  virtual bool Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                    const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config);

  virtual ClipPtr FindAnimation(std::int32_t action, std::int32_t direction) const;
  virtual bool ShowAnimation(std::int32_t action, std::int32_t direction);
  virtual void PlayAnimation(std::int32_t action, std::int32_t direction,
                             std::int32_t fallbackAction);
  virtual void PlayAction(std::int32_t action, std::int32_t fallbackAction) {
    PlayAnimation(action, GetDirection(), fallbackAction);
  }
  virtual void ClearAnimation() { PlayAction(0, 0); }
  virtual void EnableClip(const ClipPtr& clip);
  virtual void DisableClip(const ClipPtr& clip);
  virtual ClipPtr ToAnimationClip(const ClipPtr& clip) const { return clip; }
  // The facing of a movement: Right or Left, with Up or Down added when the
  // movement is steeper than about 11 degrees; x = 0 counts as Right.
  virtual std::int32_t DirectionFromVector(const Kit::KitVector2& vector) const;
  // Turns to face the node from where the clip stands (Right when it stands
  // on it); nothing without a node or a clip.
  void FaceNode(const NodePtr& node);
  // After a change of action or facing.
  virtual void OnAnimationChanged() {}
  virtual void OnElevatorAtEntry(const std::shared_ptr<TElevator>& elevator, std::int32_t floor,
                                 std::int32_t destinationFloor);
  virtual void OnElevatorAtDestination(const std::shared_ptr<TElevator>& elevator,
                                       std::int32_t floor, std::int32_t slot);
  virtual void OnAnimationDone(std::int32_t nextAction);

  // Hits: one area per clip whose picture gives a mask; true when at least
  // one was built. The point of a hit test is in scene coordinates.
  bool SetHitClips(const std::vector<ClipPtr>& clips);
  bool SetHitClip(const ClipPtr& clip) { return SetHitClips({clip}); }
  void DropPixelHitMaps();
  bool HitTest(int x, int y) const;
  // The box that holds every hit area; 0 until one is built.
  float GetHitWidth() const { return mfHitWidth; }
  float GetHitHeight() const { return mfHitHeight; }

  const NodePtr& GetCurrentNode() const { return mCurrentNode; }
  // What the character was made from; the scoring reads a guest's tag.
  const std::shared_ptr<TCharacterConfig>& GetConfig() const { return mConfig; }
  const std::deque<NodePtr>& GetPath() const { return mPath; }

 protected:
  // Forgets every hit area, so nothing hits the character any more.
  void ClearHitMaps();
  std::shared_ptr<TCharacter> GetSelf() const { return mSelf.lock(); }

  std::weak_ptr<TCharacter> mSelf;
  std::weak_ptr<IGame> mGame;

 private:
  // One step along the path: at most one segment per call.
  void Walk(float step, float speed);
  void EndWalkAt(const NodePtr& node);
  void Arrive();
  // The walk reaches a shaft node: call the elevator to its floor, for a
  // ride to the last shaft node of the run.
  void CallElevator(const NodePtr& entry);
  // A walk the level's path data cannot carry out ends where it stands,
  // with a message naming the node.
  void RefuseWalk(const NodePtr& node, const std::string& reason);
  // Tells the level's author what the path data lacks.
  void ReportPathFault(const NodePtr& node, const std::string& reason) const;
  std::function<void(const std::shared_ptr<TElevator>&, std::int32_t)> EntryCallback(
      std::int32_t destinationFloor) const;
  void FaceAlongPath();

  std::shared_ptr<TCharacterConfig> mConfig;
  ClipPtr mClip;
  std::map<std::string, ClipPtr> mAnimations;
  std::int32_t miAction = 0;
  std::int32_t miPreviousAction = 0;
  std::int32_t miDirection = ECharacterDirection::Right;
  std::int32_t miPreviousDirection = ECharacterDirection::Right;
  ClipPtr mCurrentAnimation;
  std::int32_t miColorKind = 0;
  NodePtr mCurrentNode;
  bool mbMoving = false;
  bool mbPaused = false;
  std::deque<NodePtr> mPath;
  std::function<void()> mOnArrive;
  bool mbWaitingForElevator = false;
  bool mbInElevator = false;
  std::weak_ptr<TElevator> mElevator;
  std::int32_t miElevatorSlot = -1;
  // Counts the rides called off; the elevator's calls carry the count of
  // their time.
  std::uint32_t miRide = 0;
  // Where the character stands while it waits for the elevator.
  NodePtr mWaitNode;
  std::vector<std::shared_ptr<THitMap>> mHitMaps;
  float mfHitWidth = 0.0f;
  float mfHitHeight = 0.0f;
  bool mbRectangleHits = false;
  std::function<void()> mOnAnimationDone;
  NodeReachedCallback mOnNodeReached;
};

// The elevator's calls, bound with a weak pointer so that a pending call
// never keeps a character alive, and with the ride they belong to. The
// destination call frees the cabin slot when the character is gone, and
// not when it left the ride early: its slot was freed then and may be
// another rider's by now.
void OnElevatorAtEntryCallback(const std::weak_ptr<TCharacter>& character, std::uint32_t ride,
                               const std::shared_ptr<TElevator>& elevator, std::int32_t floor,
                               std::int32_t destinationFloor);
void OnElevatorAtDestinationCallback(const std::weak_ptr<TCharacter>& character, std::uint32_t ride,
                                     const std::shared_ptr<TElevator>& elevator, std::int32_t floor,
                                     std::int32_t slot);
