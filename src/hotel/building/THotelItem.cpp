#include "hotel/building/THotelItem.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/core/GameAccess.h"
#include "hotel/core/IGame.h"
#include "menu/TGameBase.h"

namespace {

constexpr std::int32_t kDefaultPoints = 100;

std::int32_t PointsOf(const std::shared_ptr<IGame>& game, const char* name) {
  const std::shared_ptr<Kit::Scene> scene = GetGameScene(game);
  if (!scene) return kDefaultPoints;
  const auto found = scene->mVars.find("RequestPoints");
  int points = kDefaultPoints;
  if (found != scene->mVars.end() && found->second)
    found->second->GetInt(name, points, kDefaultPoints);
  return points;
}

}  // namespace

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
  const sRequestKindInfo* info = FindRequestKindInfo(kind);
  if (!info) return false;
  const std::int32_t points = PointsOf(game, info->name);
  if (!Load(self, game, source, info->name, kind, info->category, points, itemClip, requestClip))
    return false;
  mSecondRequestClip = CloneItemTemplate(game, info->name, ".SecondRequest");
  return true;
}

void THotelItem::Use() {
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
