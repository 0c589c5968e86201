// What the boarding house shows beside the sale: the hint panel that
// follows the mouse over items and tabs, the preview of the hovered
// upgrade in the scene with its pulsing highlight, the progress bar and
// status line, and the fireworks after a page or everything is bought.
#include "boardinghouse/TBoardingHouseImpl.h"

#include "hotel/core/THotelPointEffect.h"
#include "hotel/core/config/TBoardingHouseConfig.h"
#include "hotel/core/config/TBoardingHouseConfigs.h"
#include "menu/ClipUiHelpers.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TGameBase.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TCommandManager.h"

#include <cmath>
#include <cstdio>

namespace {

// The values index the price clips in ShowHintPanel, so both orders must change together.
enum EPriceStyle { kAffordable = 0, kPartlyAffordable = 1, kOutOfReach = 2 };
// Indexes the arrow clips in ShowHintPanel in the same way.
enum EArrow { kBottom = 0, kLeft = 1, kRight = 2 };

constexpr float kHoverScale = 1.07f;

void ShowClip(const std::shared_ptr<Kit::ClipBase>& clip, const bool visible) {
  if (clip) clip->SetVisible(visible);
}

std::shared_ptr<Kit::ClipBase> ParentOf(const std::shared_ptr<Kit::ClipBase>& clip) {
  return clip ? clip->GetParent() : nullptr;
}

bool IsHovered(const std::shared_ptr<TButton>& button) {
  return button && button->mWidget && button->mWidget->mIsOver;
}

void SetPriceText(const std::shared_ptr<Kit::ClipBase>& priceClip, const std::string& text) {
  if (!priceClip) return;
  const std::shared_ptr<Kit::ClipBase> label = priceClip->FindChild("Text");
  const std::shared_ptr<Kit::ClipBase> star = priceClip->FindChild("Star");
  // The text goes in before the width is measured, because the star stands at the left end of the
  // new text: a label at 50 with text 40 wide puts it at 30.
  Kit::SetTextWithShadowsA(text, label);
  if (!star) return;
  if (!label) {
    star->SetVisible(false);
    return;
  }
  const Kit::KitVector2 at = label->GetPosition();
  star->SetPosition(at.x - Kit::GetTextWidth(label) / 2.0f, at.y);
  star->SetVisible(true);
}

// The world position of the tab's clip and the size of its widget.
struct TabPlace {
  Kit::KitVector2 at;
  float w = 0.0f;
  float h = 0.0f;
};

// On false the place is left as it was, so the caller must check the result before using it.
bool PlaceOf(const std::shared_ptr<TButton>& tab, TabPlace& place) {
  const std::shared_ptr<Kit::ClipBase> clip = tab ? tab->GetClip() : nullptr;
  if (!clip || !tab->mWidget) return false;
  place.at = clip->GetWorldPosition();
  place.w = static_cast<float>(tab->mWidget->mWidth);
  place.h = static_cast<float>(tab->mWidget->mHeight);
  return true;
}

}  // namespace

// Fills the panel for one price style and one arrow side, then moves it so that the tip of the
// shown arrow touches the anchor, a world position.
void TBoardingHouseImpl::ShowHintPanel(const std::string& titleKey, const std::string& hintKey,
                                       const std::string& priceText, const int priceStyle,
                                       const int arrow, const Kit::KitVector2& anchor) const {
  ShowClip(mItemTapHintPanel, false);
  if (!mItemHintPanel) return;
  const auto& panel = mItemHintPanel;
  panel->SetVisible(true);
  const std::shared_ptr<Kit::ClipBase> title = panel->FindChild("Title.Text");
  const std::shared_ptr<Kit::ClipBase> titleHigh = panel->FindChild("TitleHigh.Text");
  // The parents are switched, not the texts, so whatever else they hold appears and disappears
  // along with the title.
  ShowClip(ParentOf(title), priceStyle != kOutOfReach);
  ShowClip(ParentOf(titleHigh), priceStyle == kOutOfReach);
  Kit::SetTextKeyWithShadows(titleKey, title);
  Kit::SetTextKeyWithShadows(titleKey, titleHigh);
  Kit::SetTextKeyWithShadows(hintKey, panel->FindChild("Hint.Text"));
  const char* const prices[] = {"Price", "PriceMedium", "PriceHigh"};
  for (int style = 0; style < 3; ++style) {
    const std::shared_ptr<Kit::ClipBase> price = panel->FindChild(prices[style]);
    ShowClip(price, style == priceStyle);
    SetPriceText(price, priceText);
  }
  const char* const arrows[] = {"BottomArrow", "LeftArrow", "RightArrow"};
  std::shared_ptr<Kit::ClipBase> tip;
  for (int side = 0; side < 3; ++side) {
    const std::shared_ptr<Kit::ClipBase> clip = panel->FindChild(arrows[side]);
    ShowClip(clip, side == arrow);
    if (clip && side == arrow) tip = clip->FindChild("Pivot");
  }
  Kit::KitVector2 at = anchor;
  // The distance from tip to panel is added to the anchor, wherever the panel stands now. With the
  // panel at (300, 200), the tip at (320, 260) and the anchor at (500, 400), the panel goes to
  // (480, 340).
  if (tip) at = anchor + (panel->GetWorldPosition() - tip->GetWorldPosition());
  panel->SetAbsolutePosition(at.x, at.y);
}

void TBoardingHouseImpl::HideHints() {
  if (!mItemHintPanel) return;
  // The highlight belongs to the hint, so its copies leave the scene too.
  SetHighlightedUpgrade(nullptr);
  mItemHintPanel->SetVisible(false);
}

// Previews last one frame: the bought levels are applied again first.
void TBoardingHouseImpl::ReapplyUpgrades() {
  if (!mConfig) return;
  for (const auto& [name, config] : mConfig->mUpgradeConfigs) config->ApplyUpgrades(Self());
}

// Runs in a fixed order: find the hovered item, show or hide the hint, restore the bought levels,
// and only then apply the preview, which would otherwise be overwritten.
void TBoardingHouseImpl::UpdateItemHover() {
  std::shared_ptr<ItemSlot> hoveredSlot;
  std::shared_ptr<Item> hovered;
  for (std::size_t k = 0; k < mItemSlots.size() && !hoveredSlot; ++k) {
    if (!IsHovered(mItemSlots[k]->button)) continue;
    // Slots show a window onto the item list: with the first visible item 6, slot 2 stands for
    // item 8. Slots beyond the end of the list are skipped.
    const std::size_t index = static_cast<std::size_t>(mFirstVisibleItem) + k;
    if (index >= mItems.size()) continue;
    hoveredSlot = mItemSlots[k];
    hovered = mItems[index];
  }
  // All slots go back to normal size first, so the one the mouse has just left shrinks again.
  for (const std::shared_ptr<ItemSlot>& slot : mItemSlots) slot->clip->SetScale(1.0f, 1.0f);
  if (hovered && mItemHintPanel) {
    const auto [lowest, highest] = GetCostRange(*hovered);
    const int points = GetSpecialPoints();
    std::string text;
    int style = kAffordable;
    if (lowest == highest) {
      text = std::to_string(lowest);
      style = points < lowest ? kOutOfReach : kAffordable;
    } else if (lowest < highest) {
      text = std::to_string(lowest) + " - " + std::to_string(highest);
      // For a range of 3 to 7, 2 points are out of reach, 5 are partly enough and 7 cover
      // everything.
      style = points < lowest ? kOutOfReach : (points < highest ? kPartlyAffordable : kAffordable);
    }
    Kit::KitVector2 anchor = hoveredSlot->clip->GetWorldPosition();
    // Half the widget's height above the clip's position, where the bottom arrow is to point.
    anchor.y -= static_cast<float>(hoveredSlot->button->mWidget->mHeight) / 2.0f;
    ShowHintPanel(hovered->config->msTitle, hovered->config->msHint, text, style, kBottom, anchor);
    hoveredSlot->clip->SetScale(kHoverScale, kHoverScale);
  }
  if (!hovered) HideHints();
  ReapplyUpgrades();
  // An owned item is shown as bought; it neither previews nor moves the
  // highlight.
  if (hovered && hovered->config->GetLevel() < 0 && !hovered->config->mUpgrades.empty()) {
    // Only the first level is previewed here; the single levels have their own tabs, handled in
    // ShowUpgradeHint.
    const std::shared_ptr<TUpgrade> first = hovered->config->mUpgrades.front();
    first->Apply(Self());
    SetHighlightedUpgrade(first);
  }
}

void TBoardingHouseImpl::UpdateUpgradeHover() {
  const BuyItemSlot* hovered = nullptr;
  for (const std::shared_ptr<BuyItemSlot>& slot : mBuyItemSlots) {
    if (IsHovered(slot->tabButton)) {
      hovered = slot.get();
      break;
    }
  }
  // Passes null when no tab is hovered, which hides the hint and puts the scene back to the bought
  // levels.
  ShowUpgradeHint(hovered);
}

void TBoardingHouseImpl::ShowUpgradeHint(const BuyItemSlot* slot) {
  if (mBuyPanel && mSelectedItem) {
    const TBoardingHouseItemConfig& config = *mSelectedItem->config;
    // The panel is placed before the world positions of the tabs are read for the anchor.
    mBuyPanel->SetAbsolutePosition(static_cast<float>(config.miX), static_cast<float>(config.miY));
  }
  std::shared_ptr<TUpgrade> upgrade;
  // A tab without a valid level leaves the upgrade null: no hint is shown, and the loop further
  // down reverts every level of the item.
  if (slot && slot->itemConfig && slot->upgradeIndex >= 0 &&
      slot->upgradeIndex < static_cast<int>(slot->itemConfig->mUpgrades.size()))
    upgrade = slot->itemConfig->mUpgrades[slot->upgradeIndex];
  if (upgrade && mBuyPanel && mSelectedItem) {
    const std::string& align = mSelectedItem->config->msHintAlign;
    // Anything other than Right or Bottom counts as left.
    const int arrow = align == "Right" ? kRight : (align == "Bottom" ? kBottom : kLeft);
    std::shared_ptr<TButton> tab = slot->tabButton;
    // Side hints stand at the ends of the row, so left takes the first tab and right the last one
    // that has a button. Only a bottom hint stays with the hovered tab.
    if (arrow == kLeft && !mBuyItemSlots.empty()) tab = mBuyItemSlots.front()->tabButton;
    if (arrow == kRight) {
      for (const std::shared_ptr<BuyItemSlot>& other : mBuyItemSlots) {
        if (other->tabButton) tab = other->tabButton;
      }
    }
    TabPlace place;
    Kit::KitVector2 anchor;
    if (PlaceOf(tab, place)) {
      // The tab's position is taken as its top left corner. A tab at (100, 200) of 80 by 40 gives
      // (100, 220) for left, (180, 220) for right and (140, 200) for bottom.
      if (arrow == kLeft) anchor = {place.at.x, place.at.y + place.h / 2.0f};
      if (arrow == kRight) anchor = {place.at.x + place.w, place.at.y + place.h / 2.0f};
      if (arrow == kBottom) anchor = {place.at.x + place.w / 2.0f, place.at.y};
    }
    // A level has a single price, so the partly affordable style can't occur here.
    const int style = GetSpecialPoints() < upgrade->miCost ? kOutOfReach : kAffordable;
    ShowHintPanel(upgrade->msTitle, upgrade->msHint, std::to_string(upgrade->miCost), style, arrow,
                  anchor);
  } else {
    HideHints();
  }
  ReapplyUpgrades();
  for (const std::shared_ptr<BuyItemSlot>& other : mBuyItemSlots) other->clip->SetScale(1.0f, 1.0f);
  if (!slot) return;
  // The scene shows exactly the hovered level of the item.
  if (slot->itemConfig) {
    for (const std::shared_ptr<TUpgrade>& level : slot->itemConfig->mUpgrades) {
      if (level != upgrade) {
        level->Revert(Self());
        continue;
      }
      level->Apply(Self());
      // Called after Apply because the highlight clones the clips as they stand at that moment,
      // and doesn't clone them again while the same level stays hovered.
      SetHighlightedUpgrade(level);
    }
  }
  slot->clip->SetScale(kHoverScale, kHoverScale);
}

// The highlight is an additive copy of each clip of the upgrade placed
// right after it, pulsing in alpha.
void TBoardingHouseImpl::SetHighlightedUpgrade(const std::shared_ptr<TUpgrade>& upgrade) {
  // Hovering calls this repeatedly with the same upgrade; returning early keeps the copies and
  // lets their pulse run on.
  if (upgrade == mHighlightedUpgrade) return;
  mHighlightedUpgrade = upgrade;
  for (const std::shared_ptr<Kit::ClipBase>& clip : mHighlightClips) {
    // The parent holds each copy as well as this list, so clearing the list alone would leave the
    // copies in the scene.
    if (const std::shared_ptr<Kit::ClipBase> parent = clip->GetParent()) parent->RemoveChild(clip);
  }
  mHighlightClips.clear();
  const std::shared_ptr<Kit::Scene> scene = Scene();
  if (upgrade && upgrade->GetClipSet() && scene && scene->mRoot) {
    for (const std::string& path : upgrade->GetClipSet()->mClips) {
      const std::shared_ptr<Kit::ClipBase> original = scene->mRoot->FindChild(path);
      // Clips that share no group bit with the scene's mask get no highlight.
      if (!original || (original->GetGroupMask() & scene->mGroupMask) == 0) continue;
      const std::shared_ptr<Kit::ClipBase> parent = original->GetParent();
      if (!parent) continue;
      const std::shared_ptr<Kit::ClipBase> copy = original->CloneTree();
      copy->SetName("__" + original->GetName() + "Highlighted");
      // A copy that could not be inserted is dropped here, so the list holds only copies placed in
      // the scene.
      if (!parent->InsertChildAfter(original, copy)) continue;
      Kit::SetClipTreeDrawMode(copy, true);
      mHighlightClips.push_back(copy);
    }
  }
  UpdateHighlightPulse(0.0f);
  mHighlightPhase = 0.0f;
}

// About one pulse a second, alpha from 0 to 127.
void TBoardingHouseImpl::UpdateHighlightPulse(const float dt) {
  const float t = mHighlightPhase;
  mHighlightPhase += dt;
  const float s = std::sin(t * 3.1415f * 2.0f);
  // The sine is shifted to 0 to 1 and then halved: phase 0 gives alpha 63, phase 0.25 the peak of
  // 127 and phase 0.75 gives 0.
  const int alpha = static_cast<int>((s * 0.5f + 0.5f) * 0.5f * 255.0f);
  for (const std::shared_ptr<Kit::ClipBase>& clip : mHighlightClips)
    Kit::SetClipColorRecursive(clip, Kit::Color(255, 255, 255, alpha));
}

void TBoardingHouseImpl::UpdateProgress() {
  if (const std::shared_ptr<Kit::ClipBase> bar = RootChild("ProgressBar")) {
    int owned = 0;
    for (const std::shared_ptr<Item>& item : mItems) {
      if (item->config->GetLevel() >= 0) ++owned;
    }
    // The share is the bar's horizontal scale, so 3 owned items out of 12 give 0.25. An empty list
    // is handled apart to avoid dividing by zero.
    const float share =
        mItems.empty() ? 0.0f : static_cast<float>(owned) / static_cast<float>(mItems.size());
    bar->SetScale(share, 1.0f);
    mbAllBought = owned == static_cast<int>(mItems.size());
  }
  // Comes after the count because the text key depends on mbAllBought.
  Kit::SetTextKeyWithShadows(GetProgressTextKey(), RootChild("Status.Text"));
}

std::string TBoardingHouseImpl::GetProgressTextKey() const {
  if (mbAllBought) return "BH_PROGRESS_TEXT_FINAL";
  char key[32];
  // Two complete pages give BH_PROGRESS_TEXT_02. The number is capped at the last page, so no key
  // beyond it is asked for.
  std::snprintf(key, sizeof key, "BH_PROGRESS_TEXT_%02d",
                std::min(CountCompletePages(), LastPage()));
  return key;
}

// The pop-up's text relies on mbAllBought as UpdateProgress last left it. The right burst comes at
// once with the sound, and the left one follows 0.4 seconds later in silence.
void TBoardingHouseImpl::CelebratePageComplete() {
  if (const std::shared_ptr<TPointEffect> popup = AddLargeZoomPointEffect(512.0f, 200.0f))
    popup->AddText(GetProgressTextKey(), Kit::Color(255, 154, 10, 255));
  // The delayed command holds a weak pointer, so it neither keeps this object alive nor touches it
  // once it is gone.
  const std::weak_ptr<TBoardingHouseImpl> self = mWeakSelf;
  mCommandManager->AddCommand(
      [self] {
        if (const auto hub = self.lock()) hub->FireworksBurst(240.0f, 200.0f, false);
      },
      0.0f, 0.4f);
  FireworksBurst(876.0f, 200.0f, true);
}

// Queues all five bursts at once with their own delays, from 1.4 to 3.2 seconds. Only the first
// plays the sound.
void TBoardingHouseImpl::StartAllBoughtFireworks() {
  const struct {
    float delay, x, y;
    bool sound;
  } bursts[] = {{1.4f, 240.0f, 200.0f, true},
                {2.3f, 340.0f, 300.0f, false},
                {2.7f, 740.0f, 200.0f, false},
                {3.0f, 240.0f, 400.0f, false},
                {3.2f, 640.0f, 400.0f, false}};
  const std::weak_ptr<TBoardingHouseImpl> self = mWeakSelf;
  for (const auto& burst : bursts) {
    mCommandManager->AddCommand(
        [self, burst] {
          if (const auto hub = self.lock()) hub->FireworksBurst(burst.x, burst.y, burst.sound);
        },
        0.0f, burst.delay);
  }
}

void TBoardingHouseImpl::FireworksBurst(const float x, const float y, const bool withSound) const {
  const std::shared_ptr<TGameBase> owner = mOwnerScreen.lock();
  // Bursts may fire after the owner screen has gone, and then nothing is shown or played.
  if (!owner) return;
  owner->SpawnParticles("PARTICLE_G_FIREWORKS", x, y);
  if (withSound) owner->PlaySound("SOUND_GM_FIREWORKS");
}

std::shared_ptr<TPointEffect> TBoardingHouseImpl::AddLargeZoomPointEffect(const float x,
                                                                          const float y) {
  std::shared_ptr<TPointEffect> popup =
      THotelPointEffect::Create(Self(), "LargeZoomPointEffect", 1, x, y);
  // Kept in the list so that UpdatePointEffects advances it; the caller gets the same object to
  // add text to, or null when none was created.
  if (popup) mPointEffects.push_back(popup);
  return popup;
}

// Every pop-up is updated before the finished ones are dropped.
void TBoardingHouseImpl::UpdatePointEffects(const float dt) {
  // Update must not add pop-ups to this list, because growing the vector would invalidate the
  // running loop.
  for (const std::shared_ptr<TPointEffect>& popup : mPointEffects) popup->Update(dt);
  std::erase_if(mPointEffects, [](const auto& popup) { return !popup->IsAlive(); });
}
