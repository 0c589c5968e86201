// "merge" inside a clip: moves the children of another scene file's root
// (while the root section is read) or library (in any other section) below
// this clip, unless a clip of the same name is already there.

#include "app/core/PakInterfaceBase.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "clip/SceneReaders.h"
#include "clip/elements/ClipElementBuilders.h"

namespace Kit {

namespace {

bool CanOpen(const std::string& path) {
  PakFileHandle* file = p_fopen(path.c_str(), "rb");
  if (!file) return false;
  p_fclose(file);
  return true;
}

// The moved clips leave the sub-scene, which is released after the merge:
// they belong to the scene they now stand in.
void MoveChildren(const ClipBase::Ptr& source, const ClipBase::Ptr& target) {
  std::vector<ClipBase::Ptr> children;
  for (int i = 0; i < source->GetChildCount(); ++i) children.push_back(source->GetChild(i));
  for (const ClipBase::Ptr& child : children) {
    if (target->FindChild(child->GetName())) continue;
    if (const ClipBase::Ptr old = child->GetParent()) old->RemoveChild(child);
    if (const auto clip = std::dynamic_pointer_cast<Clip>(child))
      clip->MoveToScene(target->GetScene());
    target->AddChild(child);
  }
  target->OnTransformChanged();
}

}  // namespace

void BuildMergeElement(Scene& scene, const XMLElement& element, const ClipBase::Ptr& parent) {
  std::string path;
  if (ReadStringAttribute(element, "scene", path) && CanOpen(path) && parent) {
    const std::shared_ptr<Scene> sub = Scene::Create();
    sub->SetParticleManager(scene.mParticleManager);
    if (sub->LoadSceneFile(path)) {
      const char* top = scene.mLoadState == Scene::LOAD_ROOT ? "_root" : "_library";
      if (const ClipBase::Ptr source = sub->GetClip(top)) MoveChildren(source, parent);
    }
  }
  scene.ExpectEnd();
}

}  // namespace Kit
