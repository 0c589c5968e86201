#pragma once

#include <functional>
#include <memory>
#include <vector>

class IGame;
namespace Kit {
class ClipBase;
class cImageHitMap;
struct TGraphNode;
}  // namespace Kit

// The trap a peddler lays on a trap spot: a clip in its floor's trap
// container ("FloorNNTrap") made from a template's "Start", "Run", "Pick"
// (optional) and "Stop" children. It comes into view, waits looping "Run"
// ("Pick" while the mouse is over it and the player is not after its
// peddler), and once its release is asked plays "Stop" and is gone. Every
// callback list is moved out of the trap before it is called, so that a
// callback may add entries or drop the trap's owner.
class THotelTrap {
 public:
  using ClipPtr = std::shared_ptr<Kit::ClipBase>;
  using NodePtr = std::shared_ptr<Kit::TGraphNode>;
  using Callback = std::function<void()>;

  // Empty when the spot, its floor's container or the template will not do.
  static std::shared_ptr<THotelTrap> Create(const std::shared_ptr<IGame>& game, const NodePtr& node,
                                            const ClipPtr& trapTemplate);
  virtual ~THotelTrap();
  // Plays the release of a trap whose release was asked, without firing
  // the release callbacks.
  virtual void Finish();
  virtual bool Setup(const std::weak_ptr<THotelTrap>& self, const std::weak_ptr<IGame>& game,
                     const NodePtr& node, const ClipPtr& trapTemplate);

  // Brings the trap into view; onStarted runs once "Start" is over (at
  // once for a trap already in view).
  void Arm(Callback onStarted);
  void AddCallback(Callback onRelease) { mReleaseCallbacks.push_back(std::move(onRelease)); }
  void AddDoneCallback(Callback onDone) { mDoneCallbacks.push_back(std::move(onDone)); }
  // Asks for the release: it happens at the end of the current "Run" loop,
  // or at the next tick while the trap is hovered. A trap out of view runs
  // both callbacks at once.
  void AddReleaseCallback(Callback onRelease, Callback onDone);
  // Per frame: the hover look, and a hovered trap's pending release.
  void Tick();
  // True while any of its four looks is visible.
  bool IsBusy() const;
  // A point in game coordinates; the trap's position is the bottom centre
  // of its "Run" picture, and any point of that rectangle hits.
  bool HitTest(float x, float y) const;
  std::shared_ptr<Kit::cImageHitMap> GetHitMap() const { return mHitMap; }

  void SetTargeted(bool targeted) { mbTargeted = targeted; }
  bool IsTargeted() const { return mbTargeted; }
  // Set by the shift once the servant is sent to the trap: a second
  // errand to it is refused.
  void SetHandled(bool handled) { mbHandled = handled; }
  bool IsHandled() const { return mbHandled; }
  // Cleared: set just before the completion callbacks run, when the trap
  // starts to go.
  bool IsHovered() const { return mbHovered; }
  bool IsReleaseRequested() const { return mbReleaseRequested; }
  bool IsReleasing() const { return mbReleasing; }
  const ClipPtr& GetClip() const { return mClip; }
  const NodePtr& GetNode() const { return mNode; }
  const ClipPtr& GetStart() const { return mStart; }
  const ClipPtr& GetRun() const { return mRun; }
  const ClipPtr& GetPick() const { return mPick; }
  const ClipPtr& GetStop() const { return mStop; }

 private:
  void OnStarted();
  void UpdateState();
  void OnStopped();
  // A trap gone from memory before its animation ends calls nothing.
  Callback Bound(void (THotelTrap::*step)()) const;

  std::weak_ptr<THotelTrap> mSelf;
  std::weak_ptr<IGame> mGame;
  ClipPtr mClip;
  ClipPtr mStart;
  ClipPtr mStop;
  ClipPtr mRun;
  ClipPtr mPick;
  NodePtr mNode;
  bool mbReleaseRequested = false;
  bool mbHovered = false;
  bool mbTargeted = false;
  bool mbReleasing = false;
  bool mbHandled = false;
  std::vector<Callback> mStartedCallbacks;
  std::vector<Callback> mReleaseCallbacks;
  std::vector<Callback> mDoneCallbacks;
  std::shared_ptr<Kit::cImageHitMap> mHitMap;
};
