// The scene system's own content elements: one line per kind.

#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

// Pairs each element name with its builder; a new kind needs a declaration in the header and a
// line here. The strings are the names used in scene files, so their mixed case has to stay as it
// is.
void RegisterClipSceneElements() {
  RegisterSceneElement("include", BuildIncludeElement);
  RegisterSceneElement("clip", BuildClipElement);
  RegisterSceneElement("HoItem", BuildHoItemElement);
  RegisterSceneElement("item", BuildItemElement);
  RegisterSceneElement("int", BuildIntElement);
  RegisterSceneElement("float", BuildFloatElement);
  RegisterSceneElement("bool", BuildBoolElement);
  RegisterSceneElement("string", BuildStringElement);
  RegisterSceneElement("import", BuildImportElement);
  RegisterSceneElement("merge", BuildMergeElement);
  RegisterSceneElement("Animation", BuildAnimationElement);
  RegisterSceneElement("graph", BuildGraphElement);
  RegisterSceneElement("Timelines", BuildTimelinesElement);
  // The element is named after the content class, unlike its builder.
  RegisterSceneElement("SoundXAudio", BuildSoundElement);
}

}  // namespace Kit
