/*
 * Fills the two kinds of upgrade set and shows or hides a clip set's clips; paths are looked up
 * afresh on each call, so no clip pointer is kept between scenes.
 */
#include "hotel/core/config/TSet.h"

#include "hotel/core/GameAccess.h"
#include "clip/Scene.h"

void TValueSet::Init(const std::weak_ptr<TSet>& self, const std::vector<float>& values) {
  SetSelf(self);
  mValues = values;
}

void TClipSet::Init(const std::weak_ptr<TSet>& self, const std::vector<std::string>& clips) {
  SetSelf(self);
  mClips = clips;
}

void TClipSet::Show(const std::shared_ptr<IGame>& game, const bool visible) const {
  const std::shared_ptr<Kit::Scene> scene = GetGameScene(game);
  if (!scene || !scene->mRoot) return;
  for (const std::string& path : mClips) {
    if (const Kit::ClipBase::Ptr clip = scene->mRoot->FindChild(path)) clip->SetVisible(visible);
  }
}
