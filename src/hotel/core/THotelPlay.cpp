// The parts of a frame of play that are the shift's own: the start banner,
// the goal checks, the servant's work and the characters' drawing order.
#include "hotel/core/THotelImpl.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/THotelIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/core/GameplayLog.h"
#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/TTutorial.h"
#include "menu/TGameBase.h"

#include <algorithm>

namespace {

// The player's clip is compared a little below its own place, so that a
// guest standing level with him is drawn behind him.
constexpr float kPlayerDepthBias = 20.0f;

}  // namespace

void THotelImpl::ShowStartBanner() {
  if (mGoShown || (mTutorial && !mTutorial->IsFinished())) return;
  std::shared_ptr<THotelPointEffect> effect;
  CreateLargePointEffect(true, 512.0f, 384.0f, effect);
  if (effect) effect->AddEventText(kGoEvent, kLargePopupColor);
  mGoShown = true;
}

void THotelImpl::CheckGoals() {
  const float score = static_cast<float>(PendingScore() + mPointsBanked);
  std::int32_t event = -1;
  if (score >= static_cast<float>(GoalPoints()) && !mGoalReached) {
    mGoalReached = true;
    event = kGoalReachedEvent;
    FormatLogMessage(" \tGoal Reached!");
  } else if (score >= static_cast<float>(ExpertPoints()) && !mExpertReached) {
    mExpertReached = true;
    event = kExpertReachedEvent;
    FormatLogMessage(" \tExpert Reached!");
  }
  if (event < 0) return;
  if (const std::shared_ptr<TGameBase> owner = mOwner.lock()) {
    owner->PlaySound("SOUND_GM_EVENT_GOAL_REACHED");
    owner->SpawnParticles("PARTICLE_G_GOAL_REACHED", 512.0f, 0.0f);
  }
  std::shared_ptr<THotelPointEffect> effect;
  CreateLargePointEffect(false, 512.0f, 250.0f, effect);
  if (effect) effect->AddEventText(event, kLargePopupColor);
}


void THotelImpl::SortCharactersByDepth() {
  const std::shared_ptr<Kit::Scene> scene = mScreen.Scene();
  const std::shared_ptr<Kit::ClipBase> layer = scene ? scene->GetClip("_root.Characters") : nullptr;
  if (!layer) return;
  const std::shared_ptr<Kit::ClipBase> player = mPlayer ? mPlayer->GetClip() : nullptr;
  const auto depth = [&player](const std::shared_ptr<Kit::ClipBase>& clip) {
    const float y = clip->GetWorldPosition().y;
    return clip == player ? y + kPlayerDepthBias : y;
  };
  // The children are reordered in place: the clip's index of its children
  // is by name and stays valid.
  Kit::ClipBase::ChildList& children = layer->GetChildren();
  std::stable_sort(children.begin(), children.end(),
                   [&depth](const auto& a, const auto& b) { return depth(a) < depth(b); });
}
