// Where the visitors stand in the drawing order: walkways are clips with
// two markers whose line divides the ground, and a visitor in front of a
// walkway's line is drawn just before the walkway's clip.
#include "boardinghouse/TBoardingHouseImpl.h"

#include "boardinghouse/TBoardingHouseVisitor.h"
#include "hotel/core/config/TBoardingHouseConfig.h"
#include "hotel/core/config/TBoardingHouseConfigs.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"

#include <algorithm>

std::shared_ptr<TBoardingHouseImpl::Group> TBoardingHouseImpl::BuildGroup(
    const std::shared_ptr<Kit::ClipBase>& clip) {
  if (!clip) return nullptr;
  std::shared_ptr<Kit::ClipBase> pointA = clip->FindChild("PointA");
  std::shared_ptr<Kit::ClipBase> pointB = clip->FindChild("PointB");
  if (!pointA || !pointB) return nullptr;
  auto group = std::make_shared<Group>();
  group->clip = clip;
  group->pointA = std::move(pointA);
  group->pointB = std::move(pointB);
  for (const std::shared_ptr<Kit::ClipBase>& child : clip->GetChildren()) {
    if (std::shared_ptr<Group> inner = BuildGroup(child))
      group->children.push_back(std::move(inner));
  }
  return group;
}

// In front: on the lower side of the line from A to B (y grows downwards)
// and within the segment's length. A walkway whose markers coincide
// accepts nothing.
bool TBoardingHouseImpl::IsInFrontOfGroup(const Kit::KitVector2& point, const Group& group) {
  const Kit::KitVector2 a = group.pointA->GetWorldPosition();
  const Kit::KitVector2 b = group.pointB->GetWorldPosition();
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float cross = (point.y - a.y) * dx - (point.x - a.x) * dy;
  if (!(cross > 0.0f)) return false;
  const float length = dx * dx + dy * dy;
  if (length == 0.0f) return false;
  const float t = (dx * (point.x - a.x) + dy * (point.y - a.y)) / length;
  return t >= 0.0f && t <= 1.0f;
}

namespace {

// Moves the clip out of its parent to just before (or after) the anchor,
// keeping where it stands on the screen; a clip the anchor's parent refuses
// (a child of that name is there) goes back where it was.
void MoveNextTo(const std::shared_ptr<Kit::ClipBase>& anchor,
                const std::shared_ptr<Kit::ClipBase>& clip, const bool after) {
  const std::shared_ptr<Kit::ClipBase> parent = anchor->GetParent();
  if (!parent) return;
  const Kit::KitVector2 at = clip->GetWorldPosition();
  const std::shared_ptr<Kit::ClipBase> old = clip->GetParent();
  if (old) old->RemoveChild(clip);
  const bool placed =
      after ? parent->InsertChildAfter(anchor, clip) : parent->InsertChildBefore(anchor, clip);
  if (!placed && old) old->AddChild(clip);
  clip->SetAbsolutePosition(at.x, at.y);
}

}  // namespace

bool TBoardingHouseImpl::InsertIntoGroups(const std::vector<std::shared_ptr<Group>>& groups,
                                          const std::shared_ptr<Kit::ClipBase>& clip,
                                          const Kit::KitVector2& at) {
  for (const std::shared_ptr<Group>& group : groups) {
    if (IsInFrontOfGroup(at, *group)) {
      MoveNextTo(group->clip, clip, false);
      return true;
    }
    if (InsertIntoGroups(group->children, clip, at)) return true;
  }
  return false;
}

void TBoardingHouseImpl::PlaceClipByGroups(const std::shared_ptr<Kit::ClipBase>& clip) {
  const std::shared_ptr<Kit::Scene> scene = Scene();
  if (!clip || !scene || !scene->mRoot) return;
  const Kit::KitVector2 at = clip->GetWorldPosition();
  if (InsertIntoGroups(mGroups, clip, at)) return;
  if (!mGroups.empty()) return MoveNextTo(mGroups.back()->clip, clip, true);
  if (const std::shared_ptr<Kit::ClipBase> old = clip->GetParent()) old->RemoveChild(clip);
  scene->mRoot->AddChild(clip);
  clip->SetAbsolutePosition(at.x, at.y);
}

// Each visitor config is cloned from its template below "_library"; a
// missing template or a visitor that cannot be set up is left out.
void TBoardingHouseImpl::CreateVisitors() {
  const std::shared_ptr<Kit::Scene> scene = Scene();
  if (!scene || !scene->mRoot || !mConfig) return;
  for (const auto& [name, base] : mConfig->mConfigs) {
    const auto config = std::dynamic_pointer_cast<TBoardingHouseVisitorConfig>(base);
    if (!config) continue;
    const std::shared_ptr<Kit::ClipBase> clipTemplate =
        scene->GetClip("_library." + config->msTemplate);
    if (!clipTemplate) continue;
    const std::shared_ptr<Kit::ClipBase> copy = clipTemplate->CloneTree();
    copy->SetName(config->msName);
    if (!scene->mRoot->AddChild(copy)) continue;
    const auto visitor = TBoardingHouseVisitor::Create(mWeakSelf.lock(), copy, config);
    if (!visitor) {
      scene->mRoot->RemoveChild(copy);
      continue;
    }
    mVisitors.push_back(visitor);
    PlaceClipByGroups(copy);
  }
}

// Lower on the screen is drawn later among visitors before one walkway.
void TBoardingHouseImpl::UpdateVisitors(const float dt) {
  for (const std::shared_ptr<TBoardingHouseVisitor>& visitor : mVisitors) visitor->Update(dt);
  std::vector<std::shared_ptr<Kit::ClipBase>> clips;
  for (const std::shared_ptr<TBoardingHouseVisitor>& visitor : mVisitors) {
    if (const auto clip = visitor->GetClip()) clips.push_back(clip);
  }
  std::sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) {
    return a->GetWorldPosition().y < b->GetWorldPosition().y;
  });
  for (const std::shared_ptr<Kit::ClipBase>& clip : clips) PlaceClipByGroups(clip);
}

bool TBoardingHouseImpl::HasRoomForVisitor() const {
  const auto onStage = std::count_if(mVisitors.begin(), mVisitors.end(),
                                     [](const auto& visitor) { return !visitor->IsOffstage(); });
  return onStage < 5;
}
