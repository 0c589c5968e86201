/*
 * Runs the trap as a state machine whose state is which of its four looks is visible, moved on by
 * animation ends and by the per-frame Tick. Setup builds the looks hidden, Arm plays Start, and
 * OnStarted hands over to UpdateState, which shows Run or Pick until a release is pending, then
 * plays Stop and ends in OnStopped. While the trap is in view, a release request only sets a flag
 * that UpdateState acts on at its next pass.
 */
#include "hotel/characters/THotelTrap.h"

#include "hotel/core/IGame.h"

#include "app/core/IZoomManager.h"
#include "app/core/System.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TCommandManager.h"
#include "clip/TGraph.h"
#include "menu/ClipAnimationHelpers.h"
#include "menu/TGameBase.h"
#include "widgets/cImageHitMap.h"

#include <cmath>
#include <sstream>
#include <utility>

namespace {

// The exchange empties the list before the first call, so each entry runs once and one added by a
// callback waits for the next run.
void RunAll(std::vector<std::function<void()>>& list) {
  const std::vector<std::function<void()>> taken = std::exchange(list, {});
  for (const std::function<void()>& callback : taken)
    if (callback) callback();
}

bool Shown(const THotelTrap::ClipPtr& clip) { return clip && clip->IsVisible(); }

void Show(const THotelTrap::ClipPtr& clip, const bool visible) {
  if (clip) clip->SetVisible(visible);
}

}  // namespace

std::shared_ptr<THotelTrap> THotelTrap::Create(const std::shared_ptr<IGame>& game,
                                               const NodePtr& node, const ClipPtr& trapTemplate) {
  auto trap = std::make_shared<THotelTrap>();
  if (!trap->Setup(trap, game, node, trapTemplate)) return nullptr;
  return trap;
}

THotelTrap::~THotelTrap() {
  // The floor's container also holds the clip, so it is taken out here, including when Setup fails
  // after adding it.
  if (mClip && mClip->GetParent()) mClip->GetParent()->RemoveChild(mClip);
}

bool THotelTrap::Setup(const std::weak_ptr<THotelTrap>& self, const std::weak_ptr<IGame>& game,
                       const NodePtr& node, const ClipPtr& trapTemplate) {
  mSelf = self;
  mGame = game;
  if (!node || !trapTemplate) return false;
  // The first seven characters name the floor: a node "Floor02Spot" gives "Floor02", and its
  // container is then "Floor02Trap".
  const std::string floor = node->mName.substr(0, 7);
  if (floor.compare(0, 5, "Floor") != 0) return false;
  const std::shared_ptr<IGame> owner = game.lock();
  const std::shared_ptr<TGameBase> screen = owner ? owner->GetOwner() : nullptr;
  const std::shared_ptr<Kit::Scene> scene = screen ? screen->GetScene() : nullptr;
  const ClipPtr container =
      scene && scene->mRoot ? scene->mRoot->FindChild(floor + "Trap") : nullptr;
  if (!container) return false;

  const ClipPtr start = trapTemplate->FindChild("Start");
  const ClipPtr stop = trapTemplate->FindChild("Stop");
  const ClipPtr run = trapTemplate->FindChild("Run");
  const ClipPtr pick = trapTemplate->FindChild("Pick");
  if (!start || !stop || !run) return false;
  std::ostringstream name;
  name << "Trap" << static_cast<const void*>(this);
  mClip = container->AddChild(std::shared_ptr<Kit::TClipContent>(), name.str());
  if (!mClip) return false;
  // Copies: the template lends its looks to every trap made from it.
  mStart = mClip->AddChildClone(start);
  mStop = mClip->AddChildClone(stop);
  mRun = mClip->AddChildClone(run);
  if (pick) mPick = mClip->AddChildClone(pick);
  if (!mStart || !mStop || !mRun) return false;

  mClip->SetPosition(node->mX, node->mY);
  for (const ClipPtr& look : {mStart, mStop, mRun, mPick}) Show(look, false);
  mNode = node;
  mbReleaseRequested = mbHovered = mbTargeted = mbReleasing = false;
  mHitMap = Kit::CreateHitMapFromClip(mRun);
  if (mHitMap) mHitMap->SetUseAlpha(false);
  return true;
}

THotelTrap::Callback THotelTrap::Bound(void (THotelTrap::*step)()) const {
  return [weak = mSelf, step] {
    // The locked pointer keeps the trap alive until the step returns, even if a callback drops its
    // last owner.
    if (const std::shared_ptr<THotelTrap> trap = weak.lock()) ((*trap).*step)();
  };
}

bool THotelTrap::IsBusy() const {
  return Shown(mStart) || Shown(mStop) || Shown(mRun) || Shown(mPick);
}

void THotelTrap::Arm(Callback onStarted) {
  if (IsBusy()) {
    if (onStarted) onStarted();
    return;
  }
  Show(mStart, true);
  mbReleaseRequested = false;
  if (onStarted) mStartedCallbacks.push_back(std::move(onStarted));
  Kit::PlayClipAnimation(mStart, Bound(&THotelTrap::OnStarted));
}

void THotelTrap::OnStarted() {
  mbReleasing = false;
  // Start is still visible here, so a release asked by one of these callbacks is recorded rather
  // than run at once, and the UpdateState below already acts on it.
  RunAll(mStartedCallbacks);
  UpdateState();
}

void THotelTrap::UpdateState() {
  Show(mStart, false);
  // An end callback left from an earlier pass could otherwise re-enter this method while another
  // look plays.
  Kit::ClearClipTreeAnimationCallbacks(mRun);
  if (mPick) Kit::ClearClipTreeAnimationCallbacks(mPick);
  const bool picked = mPick && mbHovered && !mbTargeted;
  const ClipPtr look = picked ? mPick : mRun;
  Show(mRun, false);
  Show(mPick, false);
  Show(look, true);

  if (mbReleaseRequested) {
    Show(look, false);
    // Stop is shown before the callbacks run, so IsBusy stays true for them and Arm will not
    // restart the trap.
    Show(mStop, true);
    Show(mPick, false);
    mbReleasing = true;
    RunAll(mReleaseCallbacks);
    Kit::PlayClipAnimation(mStop, Bound(&THotelTrap::OnStopped));
    return;
  }
  if (!Kit::IsClipAnimated(look)) {
    // A still look is checked again at the scheduler's next update.
    const std::shared_ptr<IGame> game = mGame.lock();
    if (const auto commands = game ? game->GetCommandManager() : nullptr)
      commands->AddCommand(Bound(&THotelTrap::UpdateState), 0.0f, 0.0f);
    return;
  }
  // The end of Run calls this method again, which makes the loop and is where a pending release is
  // noticed. Pick has no end callback and is left only through Tick.
  Kit::PlayClipAnimation(look, look == mRun ? Bound(&THotelTrap::UpdateState) : Callback());
}

void THotelTrap::OnStopped() {
  Show(mClip, false);
  Show(mStop, false);
  RunAll(mDoneCallbacks);
}

void THotelTrap::AddReleaseCallback(Callback onRelease, Callback onDone) {
  if (!IsBusy()) {
    if (onRelease) onRelease();
    if (onDone) onDone();
    return;
  }
  mbReleaseRequested = true;
  if (!onDone) return;
  mReleaseCallbacks.push_back(std::move(onRelease));
  mDoneCallbacks.push_back(std::move(onDone));
}

void THotelTrap::Tick() {
  if (!IsBusy()) return;
  const bool waiting = Shown(mRun) || Shown(mPick);
  if (waiting && mbHovered && mbReleaseRequested) {
    mbHovered = false;
    UpdateState();
    return;
  }
  if (!waiting) return;
  const std::shared_ptr<Kit::IZoomManager> zoom = Kit::System::GetZoomManager();
  if (!zoom) return;
  const Kit::KitVector2 mouse = zoom->GetMousePos();
  const bool hovered = HitTest(mouse.x, mouse.y) && !mbTargeted;
  if (hovered == mbHovered) return;
  mbHovered = hovered;
  UpdateState();
}

bool THotelTrap::HitTest(const float x, const float y) const {
  if (!mClip || !mHitMap) return false;
  const Kit::KitVector2 at = mClip->GetWorldPosition();
  // Shifts the point into the picture, whose bottom centre is the trap's position. With a 40 by 60
  // map and the trap at (100, 200), the mouse at (90, 150) gives (10, 10). Rounding down keeps
  // -0.5 outside as -1, where a plain cast would give 0.
  const float dx = x - at.x + mHitMap->mWidth / 2.0f;
  const float dy = y - at.y + mHitMap->mHeight;
  return mHitMap->Contains(static_cast<int>(std::floor(dx)), static_cast<int>(std::floor(dy)));
}

// Does nothing without a pending release or while the trap is targeted. The done callbacks still
// run, through OnStopped.
void THotelTrap::Finish() {
  if (!mbReleaseRequested || mbTargeted) return;
  Show(mRun, false);
  Show(mPick, false);
  Show(mStop, true);
  Kit::PlayClipAnimation(mStop, Bound(&THotelTrap::OnStopped));
}
