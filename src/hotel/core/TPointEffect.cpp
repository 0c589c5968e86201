/*
 * Builds a floating text from a cloned library clip and runs it until its time is spent. Init has
 * to succeed first, because it makes the clip that the writing, layout and update code works on.
 * Each Add call fills the next numbered lines, then Layout measures them and shifts the whole clip
 * back onto the screen. Update moves or scales the clip from wherever Layout left it, and finally
 * takes it out of the scene.
 */
#include "hotel/core/TPointEffect.h"

#include "hotel/core/GameAccess.h"
#include "animation/TRenderableString.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "menu/ClipUiHelpers.h"
#include "menu/IMenuHost.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr float kRiseSpeed = 35.0f;
// The zoom uses up the lifetime 1.8 times as fast, so it lasts about 0.82 where the rise lasts
// 1.48.
constexpr float kZoomSpeed = 1.8f;
constexpr float kZoomGrowth = 5.0f;

// A gain needs its sign added: 50 gives "+50", 0 gives "0", and -20 brings its own minus.
std::string PointsText(const std::int32_t points) {
  return points > 0 ? "+" + std::to_string(points) : std::to_string(points);
}

// The copy's own address: unique among the clips alive beside it.
std::string UniqueSuffix(const void* clip) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", clip);
  return text;
}

// Width of the widest and height of all lines of a text clip; zero without
// a text or a font.
std::pair<float, float> MeasureLine(const std::shared_ptr<Kit::ClipBase>& clip) {
  const auto text =
      clip ? std::dynamic_pointer_cast<Kit::TRenderableString>(clip->GetContent()) : nullptr;
  if (!text || !text->GetFont()) return {0.0f, 0.0f};
  return Kit::MeasureMultilineText(text->GetFont(), text->GetText());
}

}  // namespace

TPointEffect::~TPointEffect() {
  // Update drops the clip itself when time runs out; an effect destroyed earlier still has to take
  // its copy out of the scene here.
  if (!mClip) return;
  if (const std::shared_ptr<Kit::ClipBase> parent = mClip->GetParent()) parent->RemoveChild(mClip);
}

bool TPointEffect::Init(const std::shared_ptr<TPointEffect>& self,
                        const std::shared_ptr<IGame>& owner, const float x, const float y,
                        const std::string& templateName, const std::int32_t mode) {
  mSelf = self;
  mOwner = owner;
  miMode = mode;
  const std::shared_ptr<Kit::Scene> scene = GetGameScene(owner);
  if (!scene) return false;
  const std::shared_ptr<Kit::ClipBase> clipTemplate = scene->GetClip("_library." + templateName);
  if (!clipTemplate) return false;
  const std::shared_ptr<Kit::ClipBase> parent =
      scene->mRoot ? scene->mRoot->FindChild(templateName + "s") : nullptr;
  if (!parent) return false;
  mClip = parent->AddChildClone(clipTemplate);
  if (!mClip) return false;
  // Clones of one template are siblings under the same parent, so the address keeps their names
  // apart.
  mClip->SetName(mClip->GetName() + UniqueSuffix(mClip.get()));

  mfTimeLeft = kLifetime;
  mbAlive = true;
  miLineCount = 0;
  mClip->SetAbsolutePosition(x, y);
  mClip->SetUniformScale(1.0f);
  return true;
}

std::shared_ptr<Kit::ClipBase> TPointEffect::Line(const std::int32_t index) const {
  char path[32];
  std::snprintf(path, sizeof path, "Line%02d.Text", static_cast<int>(index));
  return mClip ? mClip->FindChild(path) : nullptr;
}

std::shared_ptr<Kit::ClipBase> TPointEffect::NextLine(const Kit::Color& color) {
  const std::shared_ptr<Kit::ClipBase> line = Line(miLineCount);
  ++miLineCount;
  if (line && line->GetParent()) Kit::SetClipColorRecursive(line, color);
  return line;
}

void TPointEffect::WritePoints(const std::int32_t points, const Kit::Color& color) {
  Kit::SetTextWithShadowsA(PointsText(points), NextLine(color));
}

void TPointEffect::WriteTextKey(const std::string& textId, const Kit::Color& color) {
  Kit::SetTextKeyWithShadows(textId, NextLine(color));
}

void TPointEffect::AddPointsLine(const std::int32_t points, const Kit::Color& color) {
  WritePoints(points, color);
  Layout();
}

void TPointEffect::AddText(const std::string& textId, const Kit::Color& color) {
  WriteTextKey(textId, color);
  Layout();
}

void TPointEffect::AddEventText(const std::int32_t event, const Kit::Color& color) {
  AddText(GetTextId(event), color);
}

void TPointEffect::AddPointsAndText(const std::int32_t points, const std::int32_t event,
                                    const Kit::Color& color) {
  // Both lines are written before the single Layout, so the block is measured and moved once, as a
  // whole.
  WritePoints(points, color);
  WriteTextKey(GetTextId(event), color);
  Layout();
}

void TPointEffect::AddPointsAndTextTimes(const std::int32_t points, const std::int32_t run,
                                         const std::int32_t event, const Kit::Color& color) {
  WritePoints(points, color);
  const std::shared_ptr<IMenuHost> host = GetMenuHost(mOwner.lock());
  // The run has to be joined to the name, so the name is fetched as text; without a host a run of
  // 3 reads just " x 3".
  const std::wstring name = host ? host->GetString(GetTextId(event)) : std::wstring();
  Kit::SetTextWithShadows(name + L" x " + std::to_wstring(run), NextLine(color));
  Layout();
}

void TPointEffect::Layout() {
  if (!mClip) return;
  float width = 0.0f;
  float lastHeight = 0.0f;
  for (std::int32_t i = 0; i < miLineCount; ++i) {
    const std::shared_ptr<Kit::ClipBase> line = Line(i);
    if (!line) continue;
    const auto [w, h] = MeasureLine(line);
    width = std::max(width, w);
    // Overwritten on each pass, since the line positions below already cover the way down to the
    // last line. First at 300, last at 340 and 30 high gives a span of 70.
    lastHeight = h;
  }
  const Kit::KitVector2 at = mClip->GetWorldPosition();
  const std::shared_ptr<Kit::ClipBase> first = Line(0);
  const std::shared_ptr<Kit::ClipBase> last = miLineCount > 0 ? Line(miLineCount - 1) : nullptr;
  const float d = first ? first->GetWorldPosition().y - at.y : 0.0f;
  const float span =
      (first && last ? last->GetWorldPosition().y - first->GetWorldPosition().y : 0.0f) +
      lastHeight;

  float x = at.x;
  float y = at.y + d;
  // The text is taken as centred on x. With a width of 100, x = 10 becomes 50 and x = 1000 becomes
  // 973; the extra pixel keeps the right edge under 1024, so the next Layout leaves it alone.
  if (x - width / 2 < 0.0f)
    x = width / 2;
  else if (x + width / 2 >= kScreenWidth)
    x = kScreenWidth - width / 2 - 1.0f;
  if (y - span / 2 < 0.0f)
    y = span / 2;
  else if (y + span / 2 >= kScreenHeight)
    y = kScreenHeight - span / 2 - 1.0f;
  // The limits were applied to the first line, so its offset d is taken off again: with the clip
  // at 30, d = -10 and a span of 70, the line moves from 20 to 35 and the clip to 45.
  mClip->SetAbsolutePosition(x, y - d);
}

void TPointEffect::Update(const float dt) {
  if (!mClip) return;
  // Tested before the step, so the update that takes the time below zero still animates the clip
  // and the next one removes it.
  if (mfTimeLeft < 0.0f) {
    if (const std::shared_ptr<Kit::ClipBase> parent = mClip->GetParent())
      parent->RemoveChild(mClip);
    mClip.reset();
    mbAlive = false;
    return;
  }
  if (miMode == 0) {
    mfTimeLeft -= dt;
    const Kit::KitVector2 at = mClip->GetWorldPosition();
    mClip->SetAbsolutePosition(at.x, at.y - kRiseSpeed * dt);
    return;
  }
  mfTimeLeft -= kZoomSpeed * dt;
  const float gone = (kLifetime - mfTimeLeft) / kLifetime;
  // Halfway through, gone is 0.5: the scale is 3.5 and the fade gets 0.5.
  mClip->SetUniformScale(gone * kZoomGrowth + 1.0f);
  Kit::FadeClip(1.0f - gone, mClip);
}
