// "include": loads a library file into the library, and only while the
// library section is read; elsewhere it is closed and loads nothing.

#include "app/core/StringConversion.h"
#include "clip/ClipAttributes.h"
#include "clip/Scene.h"
#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

void BuildIncludeElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr&) {
  ClipAttributes attributes;
  ReadClipAttributes(element, attributes);
  if (scene.mLoadState == Scene::LOAD_LIBRARY) {
    std::string path = attributes.mName;
    NormalizePath(path);
    scene.LoadLibraryFile(path);
  }
  scene.ExpectEnd();
}

}  // namespace Kit
