// "int", "float", "bool" and "string": a hidden, unplaced clip holding one
// typed value read from "value".

#include "clip/Clip.h"
#include "clip/ClipAttributes.h"
#include "clip/Scene.h"
#include "clip/SceneReaders.h"
#include "clip/TClipVar.h"
#include "clip/elements/ClipElementBuilders.h"
#include "app/core/XMLElement.h"

namespace Kit {

namespace {

// Turns one typed attribute into a clip in two steps. Each builder reads the shared attributes and
// then its own value, with zero, false or empty text as the starting point, and wraps it in a
// TClipVar. BuildValue does the rest that the four have in common: it makes the clip, hides it,
// gives it the value and attaches it if there is a parent. It also calls ExpectEnd, so a builder
// reads all it needs from the element first and does not close it itself.
void BuildValue(Scene& scene, const ClipBase::Ptr& parent, const std::shared_ptr<TClipVar>& value,
                const ClipAttributes& attributes) {
  const std::shared_ptr<Clip> clip = Clip::Create(attributes.mName, scene.GetSelf());
  clip->SetGroupMask(static_cast<std::int32_t>(attributes.mGroup));
  clip->SetVisible(false);
  clip->SetContent(value);
  if (parent) parent->AddChild(ClipBase::Ptr(clip));
  scene.ExpectEnd();
}

}  // namespace

void BuildIntElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  ClipAttributes attributes;
  ReadClipAttributes(element, attributes);
  int value = 0;
  ReadIntAttribute(element, "value", value, 0);
  // The static type of the local is all that tells TClipVar which kind of value it gets.
  BuildValue(scene, parent, std::make_shared<TClipVar>(value), attributes);
}

void BuildFloatElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  ClipAttributes attributes;
  ReadClipAttributes(element, attributes);
  float value = 0.0f;
  ReadFloatAttribute(element, "value", value, 0.0f);
  BuildValue(scene, parent, std::make_shared<TClipVar>(value), attributes);
}

void BuildBoolElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  ClipAttributes attributes;
  ReadClipAttributes(element, attributes);
  bool value = false;
  ReadBoolAttribute(element, "value", value, false);
  BuildValue(scene, parent, std::make_shared<TClipVar>(value), attributes);
}

void BuildStringElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  ClipAttributes attributes;
  ReadClipAttributes(element, attributes);
  std::string value;
  // The result is ignored, so a string element without a value still yields a clip.
  element.GetAttribute("value", value);
  BuildValue(scene, parent, std::make_shared<TClipVar>(value), attributes);
}

}  // namespace Kit
