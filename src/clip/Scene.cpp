#include "clip/Scene.h"

#include <cstring>

#include "clip/ClipPath.h"

namespace Kit {

Scene::xSceneException::xSceneException(const char* message) {
  std::strncpy(mMessage, message ? message : "", sizeof(mMessage) - 1);
  mMessage[sizeof(mMessage) - 1] = '\0';
}

std::shared_ptr<Scene> Scene::Create() {
  std::shared_ptr<Scene> scene(new Scene());
  scene->mSelf = scene;
  return scene;
}

Scene::~Scene() { Clear(); }

ClipBase::Ptr Scene::GetClip(const std::string& path) const {
  const char* const* parts = nullptr;
  const int count = SplitClipPath(path, parts);
  if (count < 1) return nullptr;
  ClipBase::Ptr top;
  if (std::strcmp(parts[0], "_root") == 0) {
    top = mRoot;
  } else if (std::strcmp(parts[0], "_library") == 0) {
    top = mLibrary;
  }
  if (!top || count == 1) return top;
  return top->FindChild(parts + 1, count - 1);
}

void Scene::Clear() {
  mRoot.reset();
  mLibrary.reset();
  mVars.clear();
  mVarList.clear();
  mLoaded = false;
}

}  // namespace Kit
