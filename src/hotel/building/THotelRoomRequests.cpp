// What a room shows of its guest's requests.
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TItem.h"
#include "hotel/building/TRequest.h"
#include "hotel/core/IGame.h"

#include "clip/ClipBase.h"
#include "menu/TGameBase.h"

namespace {

// A null request and a request without an item both come out as empty, so the callers below need
// one test for the two cases.
std::shared_ptr<TItem> ItemOf(const std::shared_ptr<TRequest>& request) {
  return request ? request->GetItem() : nullptr;
}

// The category is a bit mask, so an item with other bits beside the laundry bit still counts; the
// kind tested below is one value compared whole.
bool IsLaundry(const TItem& item) { return (item.miCategory & ERequestCategory::Laundry) != 0; }

bool IsLaundrySpecial(const TItem& item) { return item.miKind == ERequestKind::LaundrySpecial; }

// The area holds a clone and not the item's own clip, so the clone has to be found by the name it
// shares with that clip.
void RemoveNamed(const std::shared_ptr<Kit::ClipBase>& area,
                 const std::shared_ptr<Kit::ClipBase>& clip) {
  if (area && clip) area->RemoveChild(clip->GetName());
}

}  // namespace

void THotelRoom::OnNewRequest(const bool showOnPlate, const std::shared_ptr<TRequest>& request) {
  const std::shared_ptr<TItem> item = ItemOf(request);
  if (!mRequestArea || !item) return;
  if (showOnPlate && item->mRequestClip) mRequestArea->AddChildClone(item->mRequestClip);
  // This runs even when no plate was added: showOnPlate and a missing request clip only hold back
  // the plate. The effect is chosen by the item's kind, while the laundry brought in below is
  // chosen by its category.
  FireRequestParticle(IsLaundrySpecial(*item));
  if (IsLaundry(*item) && item->mItemClip && mItemAnchor)
    mItemAnchor->AddChildClone(item->mItemClip);
}

void THotelRoom::OnRequestHandled(const std::shared_ptr<TRequest>& request) {
  const std::shared_ptr<TItem> item = ItemOf(request);
  if (!item) return;
  RemoveNamed(mRequestArea, item->mRequestClip);
  if (IsLaundry(*item)) RemoveNamed(mItemAnchor, item->mItemClip);
}

// The extra request has an area of its own, so the same item can have a plate in both areas, and
// OnRequestRemoved takes away only this one.
void THotelRoom::OnExtraRequest(const std::shared_ptr<TRequest>& request) {
  const std::shared_ptr<TItem> item = ItemOf(request);
  if (mSecondRequestArea && item && item->mRequestClip)
    mSecondRequestArea->AddChildClone(item->mRequestClip);
}

void THotelRoom::OnRequestRemoved(const std::shared_ptr<TRequest>& request) {
  const std::shared_ptr<TItem> item = ItemOf(request);
  if (item) RemoveNamed(mSecondRequestArea, item->mRequestClip);
}

void THotelRoom::ShowHiddenLayer(const bool show, const std::shared_ptr<TRequest>& request) {
  const std::shared_ptr<TItem> item = ItemOf(request);
  if (!item || !item->mRequestClip || !mRequestArea) return;
  // The lookup relies on the plate OnNewRequest added. With no such plate in the area, there is no
  // layer to switch and no effect is fired.
  const std::shared_ptr<Kit::ClipBase> plate =
      mRequestArea->FindChild(item->mRequestClip->GetName());
  const std::shared_ptr<Kit::ClipBase> layer = plate ? plate->FindChild("HiddenLayer") : nullptr;
  if (!layer) return;
  layer->SetVisible(show);
  if (show) FireRequestParticle(IsLaundrySpecial(*item));
}

void THotelRoom::FireRequestParticle(const bool laundry) const {
  // The effect clip is a sibling of the request area, so its path starts from the area's parent: a
  // parent with the full path "P" gives "P.RequestParticle.NewLaundryParticle" for laundry.
  const std::shared_ptr<Kit::ClipBase> parent = mRequestArea ? mRequestArea->GetParent() : nullptr;
  const std::shared_ptr<IGame> game = GetOwner();
  const std::shared_ptr<TGameBase> screen = game ? game->GetOwner() : nullptr;
  if (!parent || !screen) return;
  screen->FireParticles(parent->GetFullPath() + (laundry ? ".RequestParticle.NewLaundryParticle"
                                                         : ".RequestParticle.NewRequestParticle"));
}
