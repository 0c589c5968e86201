/*
 * Steers one visitor by a wait timer and a target node. Create builds the object and runs Init,
 * which draws its colour kind and first delay; from then on Update counts the wait down while the
 * figure stands and calls Decide once it has run out. Decide picks a node from the scene's graph,
 * starts the walk and sets the next wait. An empty mTargetNode marks a visitor that is off stage
 * or walking off, and the clip overrides work on a clip's "Normal" child where there is one.
 */
#include "boardinghouse/TBoardingHouseVisitor.h"

#include "boardinghouse/TBoardingHouseImpl.h"
#include "hotel/core/GameAccess.h"
#include "hotel/core/config/TBoardingHouseConfigs.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "menu/ClipAnimationHelpers.h"
#include "app/core/Random.h"

#include <cmath>

namespace {

constexpr int kOnStageLimitWait = 5;
constexpr float kPause = 5.0f;

// A fresh draw of 0 to 32767, as the game's odds are written for.
int Draw() { return Kit::RuntimeRand15(); }

// The divisor is 32766, so the largest draw gives a hair more than 1: 32767 / 32766 is about
// 1.00003.
float Share() { return static_cast<float>(Draw()) / 32766.0f; }

std::shared_ptr<Kit::ClipBase> NormalChild(const std::shared_ptr<Kit::ClipBase>& clip) {
  return clip ? clip->FindChild("Normal") : nullptr;
}

}  // namespace

std::shared_ptr<TBoardingHouseVisitor> TBoardingHouseVisitor::Create(
    const std::shared_ptr<TBoardingHouseImpl>& boardingHouse, const ClipPtr& clip,
    const std::shared_ptr<TBoardingHouseVisitorConfig>& config) {
  auto visitor = std::make_shared<TBoardingHouseVisitor>();
  if (!visitor->Init(visitor, std::static_pointer_cast<IGame>(boardingHouse), clip, config))
    return nullptr;
  return visitor;
}

bool TBoardingHouseVisitor::Init(const std::weak_ptr<TCharacter>& self,
                                 const std::weak_ptr<IGame>& game, const ClipPtr& clip,
                                 const std::shared_ptr<TCharacterConfig>& config) {
  if (!TCharacter::Init(self, game, clip, config)) return false;
  SetAction(ECharacterAction::Idle, 0);
  // The clip is cloned from a template that stands still in the library:
  // its pictures run from their first frame.
  Kit::RewindClipTree(clip, false);
  SetColorKind(Draw() % 5 + 1);
  // Hits by rectangle: the visitor only needs to be found, not outlined.
  if (const ClipPtr animation = GetAnimationClip()) SetHitClip(animation);
  DropPixelHitMaps();
  // Spreads the first entrances over some 20 seconds: a draw of 16383 gives 0.5 and so a wait of
  // 10.
  mfWaitTime = Share() * 20.0f;
  mTargetNode.reset();
  return true;
}

std::shared_ptr<TBoardingHouseImpl> TBoardingHouseVisitor::GetBoardingHouse() const {
  return std::dynamic_pointer_cast<TBoardingHouseImpl>(GetGame());
}

// Decide clears mTargetNode as soon as the walk off starts, so IsMoving keeps the visitor on stage
// until it arrives.
bool TBoardingHouseVisitor::IsOffstage() const { return !mTargetNode && !IsMoving(); }

TBoardingHouseVisitor::ClipPtr TBoardingHouseVisitor::ToAnimationClip(const ClipPtr& clip) const {
  const ClipPtr normal = NormalChild(clip);
  return normal ? normal : clip;
}

void TBoardingHouseVisitor::EnableClip(const ClipPtr& clip) {
  const ClipPtr normal = NormalChild(clip);
  if (!normal) return TCharacter::EnableClip(clip);
  // This hides "Normal" too, so it must come before the base class enables that child.
  for (const ClipPtr& child : clip->GetChildren()) child->SetVisible(false);
  TCharacter::EnableClip(normal);
}

void TBoardingHouseVisitor::DisableClip(const ClipPtr& clip) {
  const ClipPtr normal = NormalChild(clip);
  if (!normal) return TCharacter::DisableClip(clip);
  for (const ClipPtr& child : clip->GetChildren()) child->SetVisible(false);
  TCharacter::DisableClip(normal);
}

std::int32_t TBoardingHouseVisitor::DirectionFromVector(const Kit::KitVector2& vector) const {
  using namespace ECharacterDirection;
  Kit::KitVector2 n = vector;
  const float length = std::sqrt(n.x * n.x + n.y * n.y);
  if (length > 0.0f) n = {n.x / length, n.y / length};
  // A zero vector skips the division and is the one case still this short; it counts as Right.
  if (n.x * n.x + n.y * n.y < 0.5f) return Right;
  // Negating a zero y keeps its sign: straight left is -180 degrees.
  const float a = std::atan2(-n.y, n.x) * 180.0f / 3.1415f;
  // Settles the side for the vertical sectors: (0, 1) gives -90 degrees and, as x is not above 0,
  // Down | Left.
  const std::int32_t h = n.x > 0.0f ? Right : Left;
  if (a <= -157.5f) return Down | h;
  if (a <= -112.5f) return Down | Left;
  if (a <= -67.5f) return Down | h;
  if (a <= -22.5f) return Down | Right;
  if (a <= 22.5f) return Right;
  if (a <= 67.5f) return Up | Right;
  if (a <= 112.5f) return Up | h;
  if (a <= 157.5f) return Up | Left;
  return Left;
}

void TBoardingHouseVisitor::Update(const float dt) {
  TCharacter::Update(dt);
  // Walking does not use up the wait, so a pause set in Decide starts on arrival. Below 0 the
  // timer rests, and Decide runs every frame until it starts a walk or sets a new wait.
  if (!IsMoving() && mfWaitTime >= 0.0f) mfWaitTime -= dt;
  if (mfWaitTime > 0.0f || IsMoving()) return;
  Decide();
}

// The next spot, an exit, or a way on stage.
void TBoardingHouseVisitor::Decide() {
  const std::shared_ptr<TBoardingHouseImpl> hub = GetBoardingHouse();
  const ClipPtr clip = GetClip();
  const std::shared_ptr<Kit::Scene> scene = clip ? clip->GetScene() : nullptr;
  const std::shared_ptr<Kit::Scene> hubScene = GetGameScene(hub);
  if (!hub || !scene || scene->mGraphs.empty()) return;
  const Kit::TGraph& graph = scene->mGraphs.front();
  const auto mask = static_cast<std::uint32_t>(hubScene ? hubScene->mGroupMask : -1);
  NodePtr start;
  if (!mTargetNode) {
    // Asked just of a visitor without a target; one that is already on stage needs no new place.
    if (!hub->HasRoomForVisitor()) {
      mfWaitTime = kOnStageLimitWait;
      return;
    }
    std::vector<NodePtr> entries;
    graph.CollectNodesNamed(entries, "Offscreen", mask);
    if (entries.empty()) return;
    start = entries[Draw() % entries.size()];
  }
  // Draws 0 to 8191 fall below 0.25, a quarter of them all. A visitor that is just entering draws
  // too, and so may cross straight to an exit.
  const bool goOff = Share() < 0.25f;
  std::vector<NodePtr> candidates;
  if (goOff) {
    graph.CollectNodesNamed(candidates, "Offscreen", mask);
  } else {
    for (const NodePtr& node : graph.GetNodes()) {
      if (node->mId.empty() && (node->mGroups & mask) != 0 && node != mTargetNode)
        candidates.push_back(node);
    }
  }
  // Nothing has been changed so far, so giving up here leaves the visitor where it was.
  if (candidates.empty()) return;
  mTargetNode = candidates[Draw() % candidates.size()];
  if (start) PlaceAtNode(start);
  MoveTo(mTargetNode, {});
  if (goOff) {
    // About 5 to 15 seconds, counted once the exit is reached. With the target cleared, the next
    // decision begins with an entrance.
    mfWaitTime = Share() * 10.0f + 5.0f;
    mTargetNode.reset();
  } else {
    mfWaitTime = kPause;
  }
}
