// "BezierPath": a clip holding a chain of Bezier segments as data. A path
// whose points do not make whole segments (one point, then three per
// segment) is refused: it adds nothing.

#include "animation/Path.h"
#include "animation/elements/AnimationElementBuilders.h"
#include "clip/Scene.h"

namespace Kit {

void BuildBezierPathElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  PathAttributes attributes;
  ReadPathAttributes(element, attributes);
  const std::size_t count = attributes.mPoints.size();
  if (count == 0 || (count - 1) % 3 != 0) {
    scene.ExpectEnd();
    return;
  }
  const std::shared_ptr<Clip> clip = MakeElementClip(scene, attributes);
  auto path = std::make_shared<cBezierPath>();
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  for (const KitVector2& point : attributes.mPoints) path->AddPoint(point.x, point.y);
  path->mDuration = attributes.mfTime;
  path->mUnused = attributes.mColor;
  PlaceElementClip(*clip, attributes);
  clip->SetContent(path);
  clip->SetVisible(attributes.mbVisible);
  AttachElementClip(parent, clip);
  scene.ExpectEnd();
}

}  // namespace Kit
