/*
 * Fills an item with its data and its two clips, using the clips the caller passes and cloning the
 * others from the scene's item library.
 */
#include "hotel/building/TItem.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "hotel/core/GameAccess.h"

std::shared_ptr<Kit::ClipBase> CloneItemTemplate(const std::shared_ptr<IGame>& game,
                                                 const std::string& name,
                                                 const std::string& suffix) {
  const std::shared_ptr<Kit::Scene> scene = GetGameScene(game);
  // The name "Towel" with the suffix ".Item" looks up "_library.Items.Towel.Item". The caller gets
  // a clone, so the template stays available for further items.
  const Kit::ClipBase::Ptr clipTemplate =
      scene ? scene->GetClip("_library.Items." + name + suffix) : nullptr;
  return clipTemplate ? clipTemplate->CloneTree() : nullptr;
}

// The result is true even if a clip could not be found, so users of mItemClip and mRequestClip
// have to test them.
bool TItem::Load(const std::shared_ptr<TItem>& self, const std::shared_ptr<IGame>& game,
                 const std::shared_ptr<TItemSource>& source, const std::string& name,
                 const std::int32_t kind, const std::int32_t category, const std::int32_t points,
                 const std::shared_ptr<Kit::ClipBase>& itemClip,
                 const std::shared_ptr<Kit::ClipBase>& requestClip) {
  msName = name;
  mSelf = self;
  mGame = game;
  miCategory = category;
  miPoints = points;
  miKind = kind;
  mSource = source;
  mItemClip = itemClip ? itemClip : CloneItemTemplate(game, name, ".Item");
  mRequestClip = requestClip ? requestClip : CloneItemTemplate(game, name, ".Request");
  return true;
}
