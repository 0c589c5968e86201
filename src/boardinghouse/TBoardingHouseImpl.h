#pragma once

#include "boardinghouse/TBoardingHouse.h"
#include "app/core/KitVector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class IMenuHost;
class TBoardingHouseConfig;
class TBoardingHouseItemConfig;
class TBoardingHouseVisitor;
class TGameProfile;
class TPointEffect;
class TTutorial;
class TUpgrade;
namespace Kit {
class ClipBase;
class Scene;
}  // namespace Kit

// The one implementation of the boarding house. It sells the hotel's
// upgrades for the special points (stars) in pages of item slots, shows
// hints and previews of what the mouse is over, celebrates completed pages,
// and lets visitors stroll among the scenery in the right depth order.
class TBoardingHouseImpl : public TBoardingHouse {
 public:
  // What the player is doing.
  enum EState : std::int32_t { kNone = 0, kBrowse = 2, kBuy = 3 };

  // A shop item: its configuration and the position of its variable in the
  // level file, which orders the items.
  struct Item {
    std::int32_t index = 0;
    std::shared_ptr<TBoardingHouseItemConfig> config;
  };
  // One slot of the item panel ("Item" and two digits) with the button of
  // the item it shows now.
  struct ItemSlot {
    std::shared_ptr<Kit::ClipBase> clip;
    std::shared_ptr<Kit::ClipBase> buttonClip;
    std::shared_ptr<Kit::ClipBase> checkClip;
    std::shared_ptr<TButton> button;
  };
  // One tab of the buy panel, showing one upgrade of the selected item.
  struct BuyItemSlot {
    std::shared_ptr<Kit::ClipBase> clip;
    std::shared_ptr<Kit::ClipBase> icon;
    std::shared_ptr<Kit::ClipBase> enabledClip;
    std::shared_ptr<Kit::ClipBase> disabledClip;
    std::shared_ptr<Kit::ClipBase> iconButton;
    std::shared_ptr<Kit::ClipBase> iconCheck;
    std::shared_ptr<TButton> tabButton;
    std::int32_t upgradeIndex = -1;
    std::shared_ptr<TBoardingHouseItemConfig> itemConfig;
    std::shared_ptr<TUpgrade> upgrade;
  };
  // A walkway: a clip with the markers "PointA" and "PointB", whose line
  // divides the ground, and the walkways found inside it.
  struct Group {
    std::vector<std::shared_ptr<Group>> children;
    std::shared_ptr<Kit::ClipBase> clip;
    std::shared_ptr<Kit::ClipBase> pointA;
    std::shared_ptr<Kit::ClipBase> pointB;
  };

  ~TBoardingHouseImpl() override;

  // Always answers true: every part the level file lacks is left out.
  bool Init(const std::shared_ptr<TBoardingHouseImpl>& self,
            const std::shared_ptr<TGameBase>& owner);

  // IGame
  std::shared_ptr<TGameBase> GetOwner() override { return mOwnerScreen.lock(); }
  std::shared_ptr<TConfig> GetConfig() override;
  std::shared_ptr<Kit::TCommandManager> GetCommandManager() override { return mCommandManager; }
  std::shared_ptr<TElevator> GetElevator(std::uint32_t) override { return nullptr; }
  // Nothing here stops when the application loses the focus.
  void RequestPause() override {}
  void OnRetry() override {}
  bool CanRetry() override { return false; }
  std::shared_ptr<TTutorial> GetTutorial() override { return mTutorial; }

  // TBoardingHouse
  void Update(float dt) override;
  void OnButtonClick(const std::shared_ptr<TButton>& button) override;
  void OnButtonCheck(const std::shared_ptr<TButton>& button) override;

  EState GetState() const { return mState; }
  int GetPageSize() const { return static_cast<int>(mItemSlots.size()); }
  int GetFirstVisibleItem() const { return mFirstVisibleItem; }
  const std::vector<std::shared_ptr<Item>>& GetItems() const { return mItems; }
  const std::vector<std::shared_ptr<ItemSlot>>& GetItemSlots() const { return mItemSlots; }
  const std::vector<std::shared_ptr<BuyItemSlot>>& GetBuyItemSlots() const { return mBuyItemSlots; }
  const std::vector<std::shared_ptr<Group>>& GetGroups() const { return mGroups; }
  const std::shared_ptr<TUpgrade>& GetHighlightedUpgrade() const { return mHighlightedUpgrade; }
  const std::vector<std::shared_ptr<Kit::ClipBase>>& GetHighlightClips() const {
    return mHighlightClips;
  }
  bool IsAllBought() const { return mbAllBought; }
  const std::vector<std::shared_ptr<TPointEffect>>& GetPointEffects() const {
    return mPointEffects;
  }

  // The special points (stars) of the current profile; 0 without one, and
  // nothing is written without one.
  int GetSpecialPoints() const;
  void SetSpecialPoints(int points) const;
  // (lowest, highest) of the item's prices that are 0 or more.
  static std::pair<int, int> GetCostRange(const Item& item);
  void Scroll(int delta);
  std::string GetProgressTextKey() const;

  // Walkways and visitors.
  static std::shared_ptr<Group> BuildGroup(const std::shared_ptr<Kit::ClipBase>& clip);
  static bool IsInFrontOfGroup(const Kit::KitVector2& point, const Group& group);
  void PlaceClipByGroups(const std::shared_ptr<Kit::ClipBase>& clip);
  // Fewer than five visitors are on stage.
  bool HasRoomForVisitor() const;
  const std::vector<std::shared_ptr<TBoardingHouseVisitor>>& GetVisitors() const {
    return mVisitors;
  }

 private:
  // Init's steps.
  void FindItemSlots();
  void FindItems();
  void FindBuyItemSlots();
  bool ApplyBoughtUpgrades();
  void ChooseNextMenu() const;

  // States.
  void ChangeState(EState state);
  void EnterBrowse();
  void UpdateBrowse(float dt);
  void LeaveBrowse();
  void EnterBuy();
  void UpdateBuy(float dt);
  void LeaveBuy();
  void Teardown();
  // A tutorial step is current, and shown rather than pending.
  bool IsTutorialStepCurrent() const;
  bool IsTutorialStepShown() const;
  // Play and Back work only while no tutorial step is current.
  void ApplyButtonRule() const;
  // While a step is shown only its own button passes; it moves the
  // tutorial on first.
  bool PassesTutorialGate(const TButton& button);
  // Skipped in the endless stage, once anything is bought or when the
  // stars do not reach the cheapest price; started either way.
  void StartTutorial(bool anyBought);
  void OnBrowseClick(const std::shared_ptr<TButton>& button);
  void OnBuyClick(const std::shared_ptr<TButton>& button);

  // Pages, buttons and purchases.
  void UpdateStarsText() const;
  void UpdateMinimumPoints() const;
  void UpdateGroupMask() const;
  int CountCompletePages() const;
  int LastPage() const;
  void ScrollToFirstIncompletePage();
  void RefreshItemSlots();
  std::shared_ptr<TButton> CreateClipButton(const std::string& name, const std::string& image,
                                            const std::shared_ptr<Kit::ClipBase>& clip) const;
  std::shared_ptr<TButton> CreateItemButton(const ItemSlot& slot, const Item& item) const;
  void RemoveButton(const std::shared_ptr<TButton>& button);
  bool IsCurrentPageOwned() const;
  void Buy(const BuyItemSlot& slot);
  void ResetUpgrades();
  void SaveUpgradeLevelsWhenKept() const;

  // Hints, previews, highlights, progress and celebrations.
  void ShowHintPanel(const std::string& titleKey, const std::string& hintKey,
                     const std::string& priceText, int priceStyle, int arrow,
                     const Kit::KitVector2& anchor) const;
  void HideHints();
  void UpdateItemHover();
  void UpdateUpgradeHover();
  void ShowUpgradeHint(const BuyItemSlot* slot);
  void ReapplyUpgrades();
  void SetHighlightedUpgrade(const std::shared_ptr<TUpgrade>& upgrade);
  void UpdateHighlightPulse(float dt);
  void UpdateProgress();
  void CelebratePageComplete();
  void StartAllBoughtFireworks();
  void FireworksBurst(float x, float y, bool withSound) const;
  // A large pop-up at the point that grows and fades; empty when the level
  // file has no template.
  std::shared_ptr<TPointEffect> AddLargeZoomPointEffect(float x, float y);
  void UpdatePointEffects(float dt);

  // Visitors and walkways.
  void CreateVisitors();
  void UpdateVisitors(float dt);
  bool InsertIntoGroups(const std::vector<std::shared_ptr<Group>>& groups,
                        const std::shared_ptr<Kit::ClipBase>& clip, const Kit::KitVector2& at);

  // Reaching the screen, its scene and the application.
  std::shared_ptr<IGame> Self() const;
  std::shared_ptr<Kit::Scene> Scene() const;
  std::shared_ptr<Kit::ClipBase> RootChild(const std::string& path) const;
  std::shared_ptr<IMenuHost> Host() const;
  std::shared_ptr<TGameProfile> Profile() const;
  std::shared_ptr<TButton> ScreenButton(const std::string& name) const;
  void PlaySound(const std::string& soundId) const;
  bool IsEndless() const;

  std::weak_ptr<TBoardingHouseImpl> mWeakSelf;
  std::weak_ptr<TGameBase> mOwnerScreen;
  std::shared_ptr<TBoardingHouseConfig> mConfig;
  EState mState = kNone;
  std::shared_ptr<TTutorial> mTutorial;
  std::vector<std::shared_ptr<TPointEffect>> mPointEffects;
  std::shared_ptr<TButton> mBackButton;
  std::shared_ptr<TButton> mPlayButton;
  std::shared_ptr<TButton> mResetButton;
  std::vector<std::shared_ptr<Group>> mGroups;
  std::shared_ptr<Kit::ClipBase> mItemPanel;
  std::shared_ptr<Kit::ClipBase> mItemHintPanel;
  std::shared_ptr<Kit::ClipBase> mItemTapHintPanel;
  std::shared_ptr<TUpgrade> mHighlightedUpgrade;
  std::vector<std::shared_ptr<Kit::ClipBase>> mHighlightClips;
  float mHighlightPhase = 0.0f;
  std::shared_ptr<TButton> mScrollLeftButton;
  std::shared_ptr<TButton> mScrollRightButton;
  std::vector<std::shared_ptr<ItemSlot>> mItemSlots;
  std::vector<std::shared_ptr<Item>> mItems;
  std::int32_t mFirstVisibleItem = 0;
  std::shared_ptr<Kit::ClipBase> mBuyPanel;
  std::shared_ptr<Item> mSelectedItem;
  std::vector<std::shared_ptr<BuyItemSlot>> mBuyItemSlots;
  std::vector<std::shared_ptr<TBoardingHouseVisitor>> mVisitors;
  std::shared_ptr<Kit::TCommandManager> mCommandManager;
  bool mbAllBought = false;
  // Buttons taken off the screen during a click live until the next frame:
  // the widget that reported the click may still be on the call stack.
  std::vector<std::shared_ptr<TButton>> mRetiredButtons;
};
