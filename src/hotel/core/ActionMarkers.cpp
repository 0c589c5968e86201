/*
 * Builds the queue markers and lays them out afresh from the whole queue. Layout numbers the
 * actions in queue order, gathers those with a marker by action name, and passes each to
 * PlaceMarker, which works out position, tick and number from the target and the marker's place in
 * its group. Nothing is kept between calls, so Layout has to run again after the queue or a
 * cancelled flag changes.
 */
#include "hotel/core/ActionMarkers.h"

#include "hotel/core/TShiftScreen.h"

#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "menu/ClipUiHelpers.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Markers shown per target; the last shown one stands for the rest.
constexpr std::int32_t kVisibleMarkers = 4;
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenMargin = 5.0f;

struct TActionDesc {
  std::int32_t miNumber = 0;
  std::int32_t miGroupIndex = 0;
  std::shared_ptr<THotelImpl::TAction> mAction;
};

struct CelSize {
  float w = 0.0f;
  float h = 0.0f;
};

// A clip without image content counts as 0 by 0, which makes the size-based offsets and the
// stacking step vanish.
CelSize CelSizeOf(const std::shared_ptr<Kit::ClipBase>& clip) {
  const auto image =
      clip ? std::dynamic_pointer_cast<Kit::TImageExRenderable>(clip->GetContent()) : nullptr;
  if (!image) return {};
  return {static_cast<float>(image->GetCelWidthPx()), static_cast<float>(image->GetCelHeightPx())};
}

std::shared_ptr<Kit::ClipBase> Child(const std::shared_ptr<Kit::ClipBase>& clip, const char* name) {
  return clip ? clip->FindChild(name) : nullptr;
}

void SetChildVisible(const std::shared_ptr<Kit::ClipBase>& clip, const char* name,
                     const bool visible) {
  if (const std::shared_ptr<Kit::ClipBase> child = Child(clip, name)) child->SetVisible(visible);
}

// The reference point and size of the target a marker stands beside.
void MarkerTarget(const THotelImpl::TAction& action, Kit::KitVector2& at, float& w, float& h) {
  // The action's stored position serves when its button is gone or has no clip.
  at = action.mPosition;
  w = h = 0.0f;
  const std::shared_ptr<TButton> button = action.mTarget.lock();
  if (!button) return;
  if (button->mWidget) {
    w = static_cast<float>(button->mWidget->mWidth);
    h = static_cast<float>(button->mWidget->mHeight);
  }
  if (const std::shared_ptr<Kit::ClipBase> clip = button->GetClip()) {
    const Kit::KitVector2 origin = clip->GetWorldPosition();
    at = Kit::KitVector2(origin.x + button->mLabelOffsetX, origin.y + button->mLabelOffsetY);
  }
}

// The action must have a marker; Layout leaves out those without one.
void PlaceMarker(const TActionDesc& desc, const std::int32_t lastNumber) {
  const THotelImpl::TAction& action = *desc.mAction;
  const std::shared_ptr<Kit::ClipBase>& marker = action.mMarker;
  marker->SetVisible(desc.miGroupIndex < kVisibleMarkers);

  Kit::KitVector2 at;
  float w = 0.0f;
  float h = 0.0f;
  MarkerTarget(action, at, w, h);
  const CelSize cel = CelSizeOf(Child(marker, "Background"));
  float x = at.x + w * 0.5f;
  if (w > 3.0f * cel.w) x -= cel.w * 0.5f;
  float y = at.y - h * 0.5f;
  if (h > 3.0f * cel.h) y -= cel.h * 0.5f;
  // A marker that would cross the right edge is pulled back inside it: with a width of 40, x =
  // 1000 would end at 1040, so it becomes 1024 - 40 - 5 = 979.
  if (x + cel.w > kScreenWidth) x = kScreenWidth - cel.w - kScreenMargin;
  // Near the top of the screen the markers of one target stack downwards.
  const float stack = cel.h * static_cast<float>(desc.miGroupIndex);
  // The test asks whether three more markers fit above the first. With a height of 30, y = 80
  // gives -10, so the second marker goes down to 110; y = 200 gives 110, so it goes up to 170.
  y = y - 3.0f * cel.h < 0.0f ? y + stack : y - stack;
  marker->SetAbsolutePosition(x, y);

  SetChildVisible(marker, "Checked", !action.mbCancelled);
  SetChildVisible(marker, "Canceled", action.mbCancelled);
  // The fourth place shows the group's last number: actions 2, 3, 5, 7 and 9 on one target read 2,
  // 3, 5, 9, and the fifth marker is hidden.
  const std::int32_t number = desc.miGroupIndex < kVisibleMarkers - 1 ? desc.miNumber : lastNumber;
  Kit::SetTextWithShadowsA(std::to_string(number), Child(marker, "Number"));
}

// The copy's own address: unique among the markers alive beside it.
std::string UniqueSuffix(const void* clip) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", clip);
  return text;
}

}  // namespace

namespace ActionMarkers {

std::shared_ptr<Kit::ClipBase> Make(const TShiftScreen& screen) {
  const std::shared_ptr<Kit::Scene> scene = screen.Scene();
  const std::shared_ptr<Kit::ClipBase> clipTemplate =
      scene ? scene->GetClip("_library.RequestQueueTemplate") : nullptr;
  const std::shared_ptr<Kit::ClipBase> parent = screen.RootChild("RequestQueue");
  if (!clipTemplate || !parent) return nullptr;
  const std::shared_ptr<Kit::ClipBase> marker = parent->AddChildClone(clipTemplate);
  // Every copy starts with the template's name, so the suffix tells the siblings apart.
  if (marker) marker->SetName(marker->GetName() + UniqueSuffix(marker.get()));
  return marker;
}

void Layout(const THotelImpl::ActionQueue& queue) {
  std::map<std::string, std::vector<TActionDesc>> groups;
  std::int32_t number = 1;
  for (const std::shared_ptr<THotelImpl::TAction>& action : queue) {
    if (action->mMarker) {
      std::vector<TActionDesc>& group = groups[action->msName];
      group.push_back({number, static_cast<std::int32_t>(group.size()), action});
    }
    // Actions without a marker are counted too, so the numbers shown are true places in the queue.
    ++number;
  }
  for (const auto& [name, group] : groups) {
    for (const TActionDesc& desc : group) PlaceMarker(desc, group.back().miNumber);
  }
}

bool IsUnderPointer(const THotelImpl::TAction& action, const float x, const float y) {
  const std::shared_ptr<Kit::ClipBase> background = Child(action.mMarker, "Background");
  if (!background) return false;
  const Kit::KitVector2 at = background->GetWorldPosition();
  const float left = std::trunc(at.x);
  const float top = std::trunc(at.y);
  const CelSize cel = CelSizeOf(background);
  // All four edges count as inside. Without an image the size is 0, and only the corner point
  // itself can hit.
  return !(x < left || x > left + cel.w || y < top || y > top + cel.h);
}

}  // namespace ActionMarkers
