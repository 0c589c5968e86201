/*
 * Chooses and shows the animation clip that fits a character's action and facing, and runs
 * one-shot animations. Init collects the clip's children whose names start with "Anim" into
 * mAnimations. The setters store the new state, then go through PlayAnimation and ShowAnimation to
 * FindAnimation, which looks names up in that map, and call OnAnimationChanged last. PlayOnce
 * works on whatever clip is current, so the action has to be set before it.
 */
#include "hotel/characters/TCharacter.h"

#include "hotel/core/ColorKind.h"
#include "hotel/core/IGame.h"
#include "hotel/core/IShiftServices.h"
#include "hotel/core/config/TRuleConfigs.h"

#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "menu/ClipAnimationHelpers.h"
#include "menu/ClipUiHelpers.h"

#include "app/core/Random.h"

#include <cmath>
#include <utility>

namespace {

constexpr char kAnimPrefix[] = "Anim";
// Steeper than this ratio of vertical to horizontal movement, a facing
// gains Up or Down.
constexpr float kVerticalRatio = 0.1919f;

// Plays once one animating picture of the clip's tree, picked at random;
// done runs at its end, or at once when nothing there animates.
void PlayRandomAnimation(const TCharacter::ClipPtr& clip, const std::function<void()>& done) {
  std::vector<TCharacter::ClipPtr> animated;
  Kit::ForEachClipAnimation(clip, [&animated](const TCharacter::ClipPtr& each) {
    if (Kit::IsClipAnimated(each)) animated.push_back(each);
  });
  if (animated.empty()) {
    if (done) done();
    return;
  }
  // A single candidate is taken without drawing a random number.
  const std::size_t pick =
      animated.size() == 1 ? 0 : static_cast<std::size_t>(Kit::RuntimeRand15()) % animated.size();
  Kit::PlayClipAnimation(animated[pick], done);
}

}  // namespace

TCharacter::TCharacter() = default;

TCharacter::~TCharacter() = default;

std::shared_ptr<IGame> TCharacter::GetGame() const { return mGame.lock(); }

std::shared_ptr<IShiftServices> TCharacter::GetShift() const {
  // Empty when the game is gone as well as when it offers no shift services.
  return std::dynamic_pointer_cast<IShiftServices>(GetGame());
}

bool TCharacter::Init(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& game,
                      const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) {
  mSelf = self;
  mGame = game;
  mClip = clip;
  mConfig = config;
  // No animation is chosen here; with the action at None, the first SetAction or
  // SetActionAndDirection does that.
  miAction = miPreviousAction = ECharacterAction::None;
  miDirection = miPreviousDirection = ECharacterDirection::Right;
  mbMoving = mbPaused = mbWaitingForElevator = mbInElevator = mbRectangleHits = false;
  mOnArrive = nullptr;
  mfHitWidth = mfHitHeight = 0.0f;
  mAnimations.clear();
  if (!mClip) return true;
  for (const ClipPtr& child : mClip->GetChildren()) {
    // Other children are left out of the map, so ShowAnimation never hides them. Of two children
    // with the same name, the later one replaces the earlier.
    if (!child || child->GetName().rfind(kAnimPrefix, 0) != 0) continue;
    mAnimations[child->GetName()] = child;
  }
  // Each animation clip is prepared on its own: a clip of variants cycles
  // through them, and the character clip itself, whose children may all be
  // pictures, is never taken for such a group.
  for (const auto& [name, animation] : mAnimations) Kit::StartRandomAnimations(animation);
  return true;
}

TCharacter::ClipPtr TCharacter::FindAnimation(const std::int32_t action,
                                              const std::int32_t direction) const {
  const std::string actionName = CharacterActionName(action);
  if (action == ECharacterAction::None || actionName.empty()) return nullptr;
  const std::string base = kAnimPrefix + actionName;
  // Names go from exact to general. Walk with direction 5 tries "AnimWalkUpRight",
  // "AnimWalkRight", "AnimWalkUp" and then "AnimWalk", and the first one in the map wins.
  std::vector<std::string> names = {base + DirectionName(direction)};
  const std::int32_t horizontal = direction & ECharacterDirection::kHorizontal;
  if (horizontal != 0) names.push_back(base + DirectionName(horizontal));
  // Up is the lower of the two vertical bits, so a value from 4 upwards has a vertical part.
  if (direction >= ECharacterDirection::Up)
    names.push_back(base + DirectionName(direction & ECharacterDirection::kVertical));
  names.push_back(base);
  for (const std::string& name : names) {
    const auto it = mAnimations.find(name);
    if (it != mAnimations.end()) return it->second;
  }
  return nullptr;
}

bool TCharacter::ShowAnimation(const std::int32_t action, const std::int32_t direction) {
  // Everything is hidden before the search, so a failed search leaves no animation showing and
  // mCurrentAnimation empty.
  for (const auto& [name, animation] : mAnimations) DisableClip(animation);
  if (action == ECharacterAction::None) {
    mCurrentAnimation.reset();
    return true;
  }
  mCurrentAnimation = FindAnimation(action, direction);
  if (!mCurrentAnimation) return false;
  EnableClip(mCurrentAnimation);
  return true;
}

void TCharacter::PlayAnimation(const std::int32_t action, const std::int32_t direction,
                               const std::int32_t fallbackAction) {
  // Action None counts as shown and so never reaches the fallback. The second call passes None as
  // its own fallback, which ends the recursion after one retry.
  if (ShowAnimation(action, direction) || fallbackAction == ECharacterAction::None) return;
  PlayAnimation(fallbackAction, direction, ECharacterAction::None);
}

void TCharacter::EnableClip(const ClipPtr& clip) {
  if (clip) clip->Show(true);
}

void TCharacter::DisableClip(const ClipPtr& clip) {
  if (clip) clip->Show(false);
}

void TCharacter::SetAction(const std::int32_t action, const std::int32_t fallbackAction) {
  const bool changed = action != miAction;
  if (changed) {
    miPreviousAction = miAction;
    miAction = action;
  }
  // Played even when the action is unchanged, so a repeated call shows the clip again; the
  // previous action and the change hook move only on a real change.
  PlayAction(action, fallbackAction);
  if (changed) OnAnimationChanged();
}

void TCharacter::SetDirection(const std::int32_t direction) {
  const bool changed = direction != miDirection;
  if (changed) {
    miPreviousDirection = miDirection;
    miDirection = direction;
  }
  // Turning tries no fallback action.
  PlayAnimation(GetAction(), direction, ECharacterAction::None);
  if (changed) OnAnimationChanged();
}

void TCharacter::SetActionAndDirection(const std::int32_t action, const std::int32_t direction,
                                       const std::int32_t fallbackAction) {
  const bool actionChanged = action != miAction;
  const bool directionChanged = direction != miDirection;
  if (actionChanged) {
    miPreviousAction = miAction;
    miAction = action;
  }
  if (directionChanged) {
    miPreviousDirection = miDirection;
    miDirection = direction;
  }
  // Both values are stored before this one call, so no clip for a half-changed pair is shown and
  // the hook runs once.
  PlayAnimation(action, direction, fallbackAction);
  if (actionChanged || directionChanged) OnAnimationChanged();
}

void TCharacter::FaceNode(const NodePtr& node) {
  const ClipPtr clip = GetClip();
  if (!node || !clip) return;
  SetDirection(DirectionFromVector(Kit::KitVector2(node->mX, node->mY) - clip->GetPosition()));
}

std::int32_t TCharacter::DirectionFromVector(const Kit::KitVector2& vector) const {
  Kit::KitVector2 v = vector;
  if (v.x != 0.0f || v.y != 0.0f) v.Normalize();
  // A normalised vector has a squared length of about 1, so this catches the zero vector, which
  // cannot be normalised.
  if (v.x * v.x + v.y * v.y < 0.5f) return ECharacterDirection::Right;
  const std::int32_t horizontal =
      v.x < 0.0f ? ECharacterDirection::Left : ECharacterDirection::Right;
  // Level movement has no vertical part. Otherwise (10, 2) has a ratio of 0.2, above 0.1919, and
  // gives Right with Down, while (10, 1) gives plain Right.
  if (v.y == 0.0f) return horizontal;
  // |y / x| > ratio, written so that x = 0 needs no division.
  if (std::fabs(v.y) > kVerticalRatio * std::fabs(v.x))
    return horizontal | (v.y < 0.0f ? ECharacterDirection::Up : ECharacterDirection::Down);
  return horizontal;
}

void TCharacter::PlayOnce(const std::int32_t nextAction, std::function<void()> onDone) {
  if (mOnAnimationDone) {
    // Emptied before the call, so a pending callback that starts another one-shot is not run a
    // second time.
    const std::function<void()> pending = std::exchange(mOnAnimationDone, nullptr);
    pending();
  }
  // Stored before playing, because with nothing to animate the end is reported at once, inside
  // this call.
  mOnAnimationDone = std::move(onDone);
  // The weak pointer lets the character be destroyed while the animation plays; its end then does
  // nothing.
  const std::weak_ptr<TCharacter> weak = mSelf;
  const auto finished = [weak, nextAction] {
    if (const std::shared_ptr<TCharacter> character = weak.lock())
      character->OnAnimationDone(nextAction);
  };
  const ClipPtr animation = GetAnimationClip();
  if (animation) Kit::RewindClipTree(animation, false);
  PlayRandomAnimation(animation, finished);
}

void TCharacter::OnAnimationDone(const std::int32_t nextAction) {
  // The action changes before the callback runs, so the callback sees the new action and may set
  // another.
  if (nextAction != ECharacterAction::None) SetAction(nextAction, ECharacterAction::None);
  if (!mOnAnimationDone) return;
  // Taken out first, so the callback can start a new one-shot without its own entry being cleared
  // or run again.
  const std::function<void()> done = std::exchange(mOnAnimationDone, nullptr);
  done();
}

void TCharacter::SetColorKind(const std::int32_t kind) {
  miColorKind = kind;
  Kit::SetClipTint(mClip, ColorKindToColor(kind));
}

// Without a config the speed is 0.
float TCharacter::GetSpeed() const { return mConfig ? mConfig->mfSpeed : 0.0f; }

void TCharacter::SetNodeReachedCallback(NodeReachedCallback callback) {
  mOnNodeReached = std::move(callback);
}
