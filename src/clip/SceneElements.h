#pragma once

#include <functional>
#include <string>

#include "clip/ClipBase.h"

namespace Kit {

class Scene;
class XMLElement;

// The table of content elements that Scene::CreateContent consults: for
// each element name (matched exactly, letter case included) one builder,
// handed the scene being loaded, the element's start event and the clip the
// element stands in. A builder reads from the scene's parser: an element
// without children is closed with Scene::ExpectEnd, one with children reads
// them with Scene::CreateContent on its new clip. A start element that no
// builder knows is passed over; its children are read into the current clip.
//
// A new kind of element is a builder in a file of its own and one line that
// registers it. The scene system's own kinds are registered by
// RegisterClipSceneElements (elements/ClipSceneElements.cpp) when the table
// is first used; a higher layer registers its kinds from its own
// registration function, which the application calls at start-up before
// any scene loads. Registering a name again replaces its builder; an empty
// builder removes the name.
using SceneElementBuilder =
    std::function<void(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent)>;

void RegisterSceneElement(const std::string& name, SceneElementBuilder builder);
// The builder of that element name, or null.
const SceneElementBuilder* FindSceneElement(const char* name);

// The scene system's own element kinds.
void RegisterClipSceneElements();

}  // namespace Kit
