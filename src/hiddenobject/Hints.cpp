/*
 * Counts hints down as the player acts and points at what is left to do. A matching pick, click or
 * use lowers an open hint's count; at zero its done flag goes into the game's table, which the
 * conditions of other hints read. Showing a hint looks objects up by name and starts effects at
 * their world positions. The game is held weakly, but an open hint implies a living one, so the
 * pick, click and use hints use it untested after IsOpen.
 */
#include "hiddenobject/Hints.h"

#include "hiddenobject/HiddenObjectConstants.h"

#include "hiddenobject/Inventory.h"
#include "hiddenobject/Item.h"

namespace Kit {

namespace {

// Walks the objects of one name in table order.
template <class Visit>
BaseObject* FirstObject(const std::string& name, Visit accepts) {
  // An index whose object is gone gives null and is passed over; the search resumes from the
  // refused index and ends at -1.
  for (BaseObjectRef ref = FindObjectIndex(name); ref.mIndex != -1;
       ref = FindObjectIndex(ref.mIndex, name)) {
    BaseObject* const object = ref.Get();
    if (object != nullptr && accepts(*object)) return object;
  }
  return nullptr;
}

bool InInventory(const Item& item, const TakeUseGamesBase& game) {
  const std::shared_ptr<ItemContainer> container = item.mContainer.lock();
  return container && game.mInventory && container.get() == game.mInventory.get();
}

bool Usable(const BaseObject& object) { return object.mActive && object.mUnblocked; }

}  // namespace

bool TakeUseGamesBase::cHintBase::IsAvailable() const {
  if (!mCondition.mCondition) return true;
  const std::shared_ptr<TakeUseGamesBase> game = mGame.lock();
  return game && mCondition.mCondition->Evaluate(game->mHintDone.data());
}

bool TakeUseGamesBase::cHintBase::IsInCurrentLocation() const {
  const std::shared_ptr<TakeUseGamesBase> game = mGame.lock();
  return game && mLocation.lock() == game->GetCurrentScene();
}

void TakeUseGamesBase::cHintBase::SetDone(const bool done) {
  mDone = done;
  const std::shared_ptr<TakeUseGamesBase> game = mGame.lock();
  // A hint outside the table, such as one with the default index -1, still keeps its own mDone.
  if (game && mIndex >= 0 && mIndex < kHintFlagCount) {
    game->mHintDone[static_cast<std::size_t>(mIndex)] = done;
  }
}

void TakeUseGamesBase::cHintBase::SetCount(const int count) {
  mCount = count;
  // A positive count reopens a done hint. From 2, one action leaves 1 and the hint stays open; the
  // next gives 0 and sets done.
  SetDone(count < 1);
}

bool TakeUseGamesBase::cHintBase::IsOpen() const {
  return !mDone && IsAvailable() && IsInCurrentLocation();
}

bool TakeUseGamesBase::cHintBase::CountDown() {
  --mCount;
  SetDone(mCount < 1);
  // True lets this end the && chains of the notify methods; being last there, it changes the count
  // only after the names and IsOpen have matched.
  return true;
}

bool TakeUseGamesBase::cPickHint::NotifyPick(const std::string& name) {
  return name == mName && IsOpen() && CountDown();
}

bool TakeUseGamesBase::cClickHint::NotifyClick(const std::string& name) {
  return name == mName && IsOpen() && CountDown();
}

bool TakeUseGamesBase::cUseHint::NotifyUse(const std::string& item, const std::string& target) {
  return item == mItemName && target == mTargetName && IsOpen() && CountDown();
}

bool TakeUseGamesBase::cPickHint::Show() {
  if (!IsOpen()) return false;
  const std::shared_ptr<TakeUseGamesBase> game = mGame.lock();
  BaseObject* const found = FirstObject(mName, [&](BaseObject& object) {
    const auto* const item = dynamic_cast<Item*>(&object);
    return Usable(object) && item != nullptr && !InInventory(*item, *game) && item->mPickable;
  });
  if (found == nullptr) return false;
  const KitVector2 at = found->GetWorldPosition();
  game->ShowHintEffect(kParticleCommonHintPick, at.x, at.y);
  return true;
}

bool TakeUseGamesBase::cClickHint::Show() {
  if (!IsOpen()) return false;
  BaseObject* const found = FindObjectIndex(mName).Get();
  // Unlike the pick hint, this looks at the first object of the name alone; if that one is
  // inactive, nothing is shown.
  if (found == nullptr || !found->mActive) return false;
  const KitVector2 at = found->GetWorldPosition();
  mGame.lock()->ShowHintEffect(kParticleCommonHint, at.x, at.y);
  return true;
}

bool TakeUseGamesBase::cUseHint::Show() {
  if (!IsOpen()) return false;
  const std::shared_ptr<TakeUseGamesBase> game = mGame.lock();
  // An item in the inventory or in no container can be used.
  BaseObject* const item = FirstObject(mItemName, [&](BaseObject& object) {
    const auto* const candidate = dynamic_cast<Item*>(&object);
    return Usable(object) && candidate != nullptr &&
           (candidate->mContainer.expired() || InInventory(*candidate, *game));
  });
  if (item == nullptr) return false;
  BaseObject* const target = FindObjectIndex(mTargetName).Get();
  if (target == nullptr) return true;
  // Both effects start after this test, so an inactive target does not leave the item circled by
  // itself.
  if (!target->mActive) return false;
  const KitVector2 from = item->GetWorldPosition();
  game->ShowOrbitEffect(kParticleCommonHintOnInventory, from.x, from.y, 35.0f, 100.0f, 3.0f, false,
                        true);
  const KitVector2 to = target->GetWorldPosition();
  game->ShowHintEffect(kParticleCommonHint, to.x, to.y);
  return true;
}

bool TakeUseGamesBase::cLocationHint::Show() {
  const std::shared_ptr<TakeUseGamesBase> game = mGame.lock();
  // IsOpen would not do here: it compares the location with the current scene, and a hint without
  // a location would fail that in any scene.
  if (!game || mDone || !IsAvailable()) return false;
  // A location hint without a location may show anywhere.
  if (!mLocation.expired() && !IsInCurrentLocation()) return false;
  const std::shared_ptr<Scene> target = mTarget.lock();
  bool workLeft = false;
  for (int i = 0; const std::shared_ptr<cHintBase> hint = game->GetHint(i); ++i) {
    // Without a living target, unfinished hints of any location count as work left.
    const bool there = !target || hint->mLocation.lock() == target;
    if (there && hint->mKind != 3 && hint->IsAvailable() && !hint->mDone) {
      workLeft = true;
      break;
    }
  }
  if (!workLeft) return false;
  if (BaseObject* const way = FindObjectIndex(mName).Get()) {
    const KitVector2 at = way->GetWorldPosition();
    game->ShowHintEffect(kParticleCommonHint, at.x, at.y);
  }
  // Work left is enough for true, even when no object of the name was found and no effect started.
  return true;
}

}  // namespace Kit
