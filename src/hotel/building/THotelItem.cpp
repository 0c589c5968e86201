/*
 * Builds an item from its kind's record in the request-kind table, which gives the name, category
 * and points that the base class loads, and plays the effects of using it. Create returns the item
 * only when Setup succeeded, so callers never receive a half-built one.
 */
#include "hotel/building/THotelItem.h"

#include "clip/ClipBase.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/core/GameAccess.h"
#include "hotel/core/IGame.h"
#include "hotel/core/config/TConfig.h"
#include "menu/TGameBase.h"

std::shared_ptr<THotelItem> THotelItem::Create(const std::int32_t kind,
                                               const std::shared_ptr<IGame>& game,
                                               const std::shared_ptr<TItemSource>& source,
                                               const std::shared_ptr<Kit::ClipBase>& itemClip,
                                               const std::shared_ptr<Kit::ClipBase>& requestClip) {
  auto item = std::make_shared<THotelItem>();
  if (!item->Setup(item, kind, game, source, itemClip, requestClip)) return nullptr;
  return item;
}

bool THotelItem::ParseItemType(std::int32_t& kind, const std::string& name) {
  // The first record with an equal name wins.
  for (const sRequestKindInfo& info : gRequestKinds) {
    if (name == info.name) {
      kind = info.kind;
      return true;
    }
  }
  return false;
}

THotelItem::~THotelItem() { mSecondRequestClip.reset(); }

bool THotelItem::Setup(const std::shared_ptr<THotelItem>& self, const std::int32_t kind,
                       const std::shared_ptr<IGame>& game,
                       const std::shared_ptr<TItemSource>& source,
                       const std::shared_ptr<Kit::ClipBase>& itemClip,
                       const std::shared_ptr<Kit::ClipBase>& requestClip) {
  // The record is needed first: its name is the key for the points as well as for the template
  // clip below.
  const sRequestKindInfo* info = FindRequestKindInfo(kind);
  if (!info) return false;
  const std::int32_t points = TConfig::RequestPoints(GetGameScene(game), info->name);
  if (!Load(self, game, source, info->name, kind, info->category, points, itemClip, requestClip))
    return false;
  // Cloned only once Load has succeeded, and always from the template: unlike the item and request
  // clips, this one cannot be passed in.
  mSecondRequestClip = CloneItemTemplate(game, info->name, ".SecondRequest");
  return true;
}

void THotelItem::Use() {
  // The game is held weakly, so the game and its screen are looked up afresh on each use.
  const std::shared_ptr<IGame> game = mGame.lock();
  const std::shared_ptr<TGameBase> screen = game ? game->GetOwner() : nullptr;
  if (!screen) return;
  if (miKind == ERequestKind::Laundry || miKind == ERequestKind::LaundrySpecial) {
    screen->PlaySound("SOUND_GM_ACTION_LAUNDRY");
    screen->FireParticles("_root.Laundry_Particle");
  } else {
    screen->PlaySound("SOUND_GM_REQUEST_DONE");
  }
}
