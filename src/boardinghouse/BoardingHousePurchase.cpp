// What the boarding house sells and how: the special points, the pages of
// the item panel with their buttons, the upgrade tabs of one item, the
// purchase and the reset, and the bookkeeping after a purchase.
#include "boardinghouse/TBoardingHouseImpl.h"

#include "hotel/core/config/TBoardingHouseConfig.h"
#include "hotel/core/config/TBoardingHouseConfigs.h"
#include "menu/ClipUiHelpers.h"
#include "menu/TButton.h"
#include "menu/TGameBase.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/sVar.h"
#include "profile/TGameProfile.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// A level is the index of the bought upgrade, counted from 0, so a negative level means that
// nothing of this item is bought.
bool IsOwned(const TBoardingHouseImpl::Item& item) { return item.config->GetLevel() >= 0; }

void ShowClip(const std::shared_ptr<Kit::ClipBase>& clip, const bool visible) {
  if (clip) clip->SetVisible(visible);
}

}  // namespace

int TBoardingHouseImpl::GetSpecialPoints() const {
  const std::shared_ptr<TGameProfile> profile = Profile();
  return profile ? profile->GetSpecialPointCount() : 0;
}

void TBoardingHouseImpl::SetSpecialPoints(const int points) const {
  if (const std::shared_ptr<TGameProfile> profile = Profile())
    profile->SetSpecialPointCount(points);
}

void TBoardingHouseImpl::UpdateStarsText() const {
  Kit::SetTextWithShadows(std::to_wstring(GetSpecialPoints()), RootChild("Stars.Value.Text"));
}

// Levels with a negative price are left out: prices -1, 30 and 50 give {30, 50}. When no price
// counts, the pair stays {INT_MAX, INT_MIN}, so first is then greater than second.
std::pair<int, int> TBoardingHouseImpl::GetCostRange(const Item& item) {
  std::pair<int, int> range{INT_MAX, INT_MIN};
  for (const std::shared_ptr<TUpgrade>& upgrade : item.config->mUpgrades) {
    if (upgrade->miCost < 0) continue;
    range.first = std::min(range.first, upgrade->miCost);
    range.second = std::max(range.second, upgrade->miCost);
  }
  return range;
}

// A page counts only when every item before its end is owned, so the walk
// stops at the first page that is not.
int TBoardingHouseImpl::CountCompletePages() const {
  const int pageSize = GetPageSize();
  if (pageSize == 0) return 0;
  bool complete = true;
  int pages = 0;
  for (std::size_t k = 0; k < mItems.size(); ++k) {
    if (!IsOwned(*mItems[k])) complete = false;
    // Only the last item of a full page settles that page, so a short last page is not counted.
    // With 10 owned items on pages of 4, k = 3 and k = 7 count and the result is 2, although items
    // 8 and 9 form a third page.
    if (static_cast<int>(k % pageSize) != pageSize - 1) continue;
    if (!complete) break;
    ++pages;
  }
  return pages;
}

// With nothing to sell the last page is the first one, not one before it.
int TBoardingHouseImpl::LastPage() const {
  const int pageSize = GetPageSize();
  if (pageSize == 0 || mItems.empty()) return 0;
  return (static_cast<int>(mItems.size()) - 1) / pageSize;
}

void TBoardingHouseImpl::ScrollToFirstIncompletePage() {
  // The count of complete pages is also the index of the first incomplete one. With 8 owned items
  // on pages of 4, however, it is 2 while the last page is 1, and the smaller value keeps the view
  // on existing items.
  mFirstVisibleItem = GetPageSize() * std::min(CountCompletePages(), LastPage());
  RefreshItemSlots();
}

void TBoardingHouseImpl::Scroll(const int delta) {
  const int pageSize = GetPageSize();
  if (pageSize == 0 || delta == 0) return;
  // The division snaps the target to a page start, and the two tests below keep it within the
  // items. With 10 items on pages of 4, going right from 8 gives 12, which falls back to 8; going
  // left from 0 gives -4, which becomes 0.
  int first = pageSize * ((mFirstVisibleItem + delta) / pageSize);
  if (first < 0) first = 0;
  if (first >= static_cast<int>(mItems.size())) first = pageSize * LastPage();
  mFirstVisibleItem = first;
  RefreshItemSlots();
}

void TBoardingHouseImpl::RefreshItemSlots() {
  const int points = GetSpecialPoints();
  const int count = static_cast<int>(mItems.size());
  // An unowned item on an earlier page locks the whole visible page, so pages have to be completed
  // in order.
  bool earlierUnowned = false;
  for (int i = 0; i < mFirstVisibleItem && i < count; ++i) {
    if (!IsOwned(*mItems[i])) earlierUnowned = true;
  }
  for (std::size_t k = 0; k < mItemSlots.size(); ++k) {
    ItemSlot& slot = *mItemSlots[k];
    // The old button goes first because the new one may carry the same name and sit on the same
    // clip.
    if (slot.button) RemoveButton(slot.button);
    slot.button.reset();
    const int index = mFirstVisibleItem + static_cast<int>(k);
    const std::shared_ptr<Item> item = index >= 0 && index < count ? mItems[index] : nullptr;
    if (item) slot.button = CreateItemButton(slot, *item);
    if (slot.button) {
      if (earlierUnowned) slot.button->SetEnabled(false);
      // Compares with the cheapest priced level of the item, not with the next one to buy. The
      // item is set here, since only an item yields a button.
      if (points < GetCostRange(*item).first) slot.button->Check();
    }
    ShowClip(slot.checkClip, item && IsOwned(*item));
  }
  if (mScrollLeftButton) mScrollLeftButton->SetEnabled(mFirstVisibleItem > 0);
  // The player can look one page past the last complete one and the page being filled, but no
  // further, as that page has unowned items before it.
  if (mScrollRightButton)
    mScrollRightButton->SetEnabled(!earlierUnowned && mFirstVisibleItem + GetPageSize() < count);
}

// The button shows the icon, its "_DISABLED" form while the price is out of
// reach (checked), and a lock while the item is not for sale yet.
std::shared_ptr<TButton> TBoardingHouseImpl::CreateClipButton(
    const std::string& name, const std::string& image,
    const std::shared_ptr<Kit::ClipBase>& clip) const {
  const std::shared_ptr<TGameBase> owner = mOwnerScreen.lock();
  if (!owner || !clip || name.empty()) return nullptr;
  auto var = std::make_shared<Kit::sVar>();
  var->mSubVars = std::make_shared<std::vector<Kit::sNamedSubVar>>(
      std::vector<Kit::sNamedSubVar>{{"name", name},
                                     {"clip", clip->GetFullPath()},
                                     {"align", "left"},
                                     {"valign", "top"},
                                     {"normal", image},
                                     {"check", image + "_DISABLED"},
                                     {"disabled", "IMAGE_BH_ICON_LOCK"},
                                     {"click", "SND_COMMON_CLICK"},
                                     {"enter", "SND_COMMON_CLICK"}});
  return owner->CreateButton(name, -1, -1, var);
}

std::shared_ptr<TButton> TBoardingHouseImpl::CreateItemButton(const ItemSlot& slot,
                                                              const Item& item) const {
  const TBoardingHouseItemConfig& config = *item.config;
  // An item not bought yet is shown with the icon of its first upgrade; an item without upgrades
  // gets no button.
  std::shared_ptr<TUpgrade> shown = config.GetCurrentUpgrade();
  if (!shown && !config.mUpgrades.empty()) shown = config.mUpgrades.front();
  if (!shown) return nullptr;
  const std::shared_ptr<TButton> button =
      CreateClipButton(config.msName + "Button", shown->msIcon, slot.buttonClip);
  if (button) button->SetEnabled(config.IsAvailable(Self()));
  return button;
}

void TBoardingHouseImpl::RemoveButton(const std::shared_ptr<TButton>& button) {
  if (!button) return;
  if (const std::shared_ptr<Kit::ClipBase> clip = button->GetClip()) {
    if (const std::shared_ptr<Kit::ClipBase> parent = clip->GetParent()) parent->RemoveChild(clip);
  }
  if (const std::shared_ptr<TGameBase> owner = mOwnerScreen.lock()) owner->RemoveButton(button);
  // Update clears this list at the start of the next frame. Until then it keeps the button alive,
  // as the removal can come from that button's own click: a bought tab goes away inside Buy.
  mRetiredButtons.push_back(button);
}

// The buy state.

void TBoardingHouseImpl::EnterBuy() {
  ShowClip(mBuyPanel, true);
  if (mBackButton) mBackButton->SetVisible(true);
  ApplyButtonRule();
  // OnBrowseClick sets the selected item before it changes the state; without one the panel opens
  // with its slots untouched.
  if (mSelectedItem) {
    const int points = GetSpecialPoints();
    const std::shared_ptr<TBoardingHouseItemConfig>& config = mSelectedItem->config;
    const int current = config->GetLevel();
    const auto& upgrades = config->mUpgrades;
    for (std::size_t k = 0; k < mBuyItemSlots.size(); ++k) {
      BuyItemSlot& slot = *mBuyItemSlots[k];
      // Slots without an upgrade are hidden; upgrades beyond the last slot are not offered.
      if (k >= upgrades.size()) {
        ShowClip(slot.clip, false);
        continue;
      }
      ShowClip(slot.clip, true);
      slot.upgradeIndex = static_cast<std::int32_t>(k);
      char name[256];
      // The index keeps the names of the tabs apart: an item named Lamp gives LampKind00Button,
      // LampKind01Button and so on.
      std::snprintf(name, sizeof name, "%sKind%02dButton", config->msName.c_str(),
                    static_cast<int>(k));
      slot.tabButton = CreateClipButton(name, upgrades[k]->msIcon, slot.iconButton);
      slot.itemConfig = config;
      slot.upgrade = upgrades[k];
      const bool checked = points < upgrades[k]->miCost;
      if (checked && slot.tabButton) slot.tabButton->Check();
      ShowClip(slot.iconCheck, static_cast<int>(k) == current);
      ShowClip(slot.enabledClip, !checked);
      ShowClip(slot.disabledClip, checked);
    }
  }
  UpdateStarsText();
  UpdateUpgradeHover();
}

void TBoardingHouseImpl::LeaveBuy() {
  ShowClip(mBuyPanel, false);
  if (mBackButton) mBackButton->SetVisible(false);
  ApplyButtonRule();
  for (const std::shared_ptr<BuyItemSlot>& slot : mBuyItemSlots) {
    slot->upgradeIndex = -1;
    RemoveButton(slot->tabButton);
    slot->tabButton.reset();
    slot->itemConfig.reset();
    slot->upgrade.reset();
  }
}

// Purchase and reset.

bool TBoardingHouseImpl::IsCurrentPageOwned() const {
  // The last page may be short: with 10 items on pages of 4 and the view at 8, the end is 10, not
  // 12. An empty range counts as owned.
  const int end = std::min(mFirstVisibleItem + GetPageSize(), static_cast<int>(mItems.size()));
  for (int i = mFirstVisibleItem; i < end; ++i) {
    if (!IsOwned(*mItems[i])) return false;
  }
  return true;
}

void TBoardingHouseImpl::Buy(const BuyItemSlot& slot) {
  // Read before the level changes and again after it, so that the purchase which completes the
  // page can be told from a later upgrade on a page already owned.
  const bool allBefore = IsCurrentPageOwned();
  // Leaving the buy state below empties the slot.
  const std::shared_ptr<TBoardingHouseItemConfig> config = slot.itemConfig;
  const std::shared_ptr<TUpgrade> upgrade = slot.upgrade;
  const int index = slot.upgradeIndex;
  if (!config || !upgrade) return;
  const int points = GetSpecialPoints();
  // The level already held cannot be bought again, but another one can, even a lower one, at its
  // full price with nothing credited for the level held.
  if (config->miLevel == index || upgrade->miCost > points) {
    PlaySound("SOUND_BH_DENY_BUY");
    return;
  }
  config->miLevel = index;
  config->ApplyUpgrades(Self());
  const bool allAfter = IsCurrentPageOwned();
  UpdateGroupMask();
  // A level that comes free (a negative price) must not pay the player.
  SetSpecialPoints(points - std::max(upgrade->miCost, 0));
  PlaySound("SOUND_BH_BUY");
  // The new level and points have to be stored by now, because entering the browse state rebuilds
  // the item buttons and the star count from them.
  ChangeState(kBrowse);
  UpdateMinimumPoints();
  if (!allBefore) ScrollToFirstIncompletePage();
  const bool allBoughtBefore = mbAllBought;
  UpdateProgress();
  if (!allBefore && allAfter) CelebratePageComplete();
  if (mbAllBought != allBoughtBefore) StartAllBoughtFireworks();
  SaveUpgradeLevelsWhenKept();
}

// The stars spent are not given back.
void TBoardingHouseImpl::ResetUpgrades() {
  if (mConfig) {
    for (const auto& [name, config] : mConfig->mUpgradeConfigs) {
      config->ResetLevel();
      for (const std::shared_ptr<TUpgrade>& upgrade : config->mUpgrades) upgrade->Revert(Self());
    }
  }
  RefreshItemSlots();
  UpdateProgress();
  SaveUpgradeLevelsWhenKept();
}

void TBoardingHouseImpl::SaveUpgradeLevelsWhenKept() const {
  if (mConfig && mConfig->mbLoaded) mConfig->SaveUpgradeLevels();
}

// Clips of groups nobody bought are neither drawn nor updated.
void TBoardingHouseImpl::UpdateGroupMask() const {
  const std::shared_ptr<Kit::Scene> scene = Scene();
  if (!scene) return;
  // Bit 0 is set whatever was bought, and the groups of the current upgrades are added as bits:
  // groups 2 and 4 give 1 | 2 | 4 = 7. A group of -1 is skipped, since taken as bits it would
  // switch on all of them.
  std::int32_t mask = 1;
  if (mConfig) {
    for (const auto& [name, config] : mConfig->mUpgradeConfigs) {
      const std::shared_ptr<TUpgrade> current = config->GetCurrentUpgrade();
      if (current && current->miGroup != -1) mask |= current->miGroup;
    }
  }
  scene->mGroupMask = mask;
}

// The cheapest price payable next on the pages up to the first one that
// holds an unowned item; INT_MAX when nothing there is left to buy. With
// no item slot nothing is on sale at all.
void TBoardingHouseImpl::UpdateMinimumPoints() const {
  const int pageSize = GetPageSize();
  int minimum = INT_MAX;
  bool complete = true;
  for (std::size_t k = 0; pageSize > 0 && k < mItems.size(); ++k) {
    if (!IsOwned(*mItems[k])) complete = false;
    const int next = mItems[k]->config->GetNextCost();
    if (next >= 0) minimum = std::min(minimum, next);
    // The test comes after the price, so the rest of the first incomplete page still counts. With
    // pages of 4 and item 5 the first unowned one, items 0 to 7 are looked at and item 8 is not.
    if (static_cast<int>((k + 1) % pageSize) == 0 && !complete) break;
  }
  if (const std::shared_ptr<TGameProfile> profile = Profile())
    profile->SetSpecialStageMinimumPoints(minimum);
}
