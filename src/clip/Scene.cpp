/*
 * Creates and empties a scene, finds clips by dotted path and fills parameter records from
 * structured variables. A path lookup picks one of the two trees by the first part and leaves the
 * remaining parts to that tree's top clip. The two parameter getters work alike: defaults first,
 * then one lookup by name, then field by field.
 */
#include "clip/Scene.h"

#include <cstring>

#include "clip/ClipPath.h"

namespace Kit {

Scene::xSceneException::xSceneException(const char* message) {
  // strncpy writes no terminator when the text fills the whole count, so the last byte is set by
  // hand. A null message becomes an empty text.
  std::strncpy(mMessage, message ? message : "", sizeof(mMessage) - 1);
  mMessage[sizeof(mMessage) - 1] = '\0';
}

std::shared_ptr<Scene> Scene::Create() {
  std::shared_ptr<Scene> scene(new Scene());
  // Held weakly, so the scene does not keep itself alive. GetSelf turns it back into the shared
  // pointer that the loader gives to new clips.
  scene->mSelf = scene;
  return scene;
}

Scene::~Scene() { Clear(); }

ClipBase::Ptr Scene::GetClip(const std::string& path) const {
  const char* const* parts = nullptr;
  const int count = SplitClipPath(path, parts);
  // Both an empty path (0 parts) and one with too many parts (-1) end here.
  if (count < 1) return nullptr;
  ClipBase::Ptr top;
  if (std::strcmp(parts[0], "_root") == 0) {
    top = mRoot;
  } else if (std::strcmp(parts[0], "_library") == 0) {
    top = mLibrary;
  }
  if (!top || count == 1) return top;
  // For "_root.menu.ok" the count is 3, and the top clip searches for the 2 parts "menu" and "ok".
  return top->FindChild(parts + 1, count - 1);
}

void Scene::Clear() {
  mRoot.reset();
  mLibrary.reset();
  mVars.clear();
  mVarList.clear();
  mLoaded = false;
}

namespace {

// The structured variable of that name, or null.
const sVar* FindStruct(const std::map<std::string, std::shared_ptr<sVar>>& vars,
                       const std::string& name) {
  const auto it = vars.find(name);
  // A variable without mSubVars counts as missing. The pointer returned below is owned by the map,
  // so it must not outlive the entry.
  if (it == vars.end() || !it->second || !it->second->mSubVars) return nullptr;
  return it->second.get();
}

}  // namespace

bool Scene::GetActiveObjectParams(const std::string& name, sActiveObjectParams& params,
                                  const sActiveObjectParams& defaults) const {
  // Assigned before the lookup, so params holds the defaults even when the answer is false.
  params = defaults;
  const sVar* var = FindStruct(mVars, name);
  if (!var) return false;
  var->GetString("Hint", params.mHint, defaults.mHint);
  var->GetString("Context", params.mContext, defaults.mContext);
  var->GetFloat("HintTime", params.mHintTime, defaults.mHintTime);
  var->GetFloat("Height", params.mHeight, defaults.mHeight);
  var->GetFloat("Width", params.mWidth, defaults.mWidth);
  var->GetString("HitImage", params.mHitImage, defaults.mHitImage);
  var->GetString("OverImage", params.mOverImage, defaults.mOverImage);
  var->GetString("OnImage", params.mOnImage, defaults.mOnImage);
  var->GetBool("Glimmering", params.mGlimmering, defaults.mGlimmering);
  var->GetString("ClickSound", params.mClickSound, defaults.mClickSound);
  return true;
}

bool Scene::GetItemParams(const std::string& name, sItemParams& params,
                          const sItemParams& defaults) const {
  params = defaults;
  const sVar* var = FindStruct(mVars, name);
  if (!var) return false;
  var->GetString("DropSound", params.mDropSound, defaults.mDropSound);
  var->GetString("PickSound", params.mPickSound, defaults.mPickSound);
  var->GetString("GatherSound", params.mGatherSound, defaults.mGatherSound);
  var->GetString("Icon", params.mIcon, defaults.mIcon);
  var->GetString("Lay", params.mLay, defaults.mLay);
  var->GetString("Tex", params.mTex, defaults.mTex);
  var->GetString("Context", params.mContext, defaults.mContext);
  var->GetString("Hint", params.mHint, defaults.mHint);
  var->GetBool("Glimmering", params.mGlimmering, defaults.mGlimmering);
  return true;
}

ClipBase::Ptr Scene::AddCloneToClip(const std::string& path, const ClipBase::Ptr& clipTemplate) {
  const ClipBase::Ptr clip = GetClip(path);
  return clip ? clip->AddChildClone(clipTemplate) : nullptr;
}

}  // namespace Kit
