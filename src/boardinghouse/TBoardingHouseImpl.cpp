// The hub's life: its set-up from the level file, the two states of
// browsing items and buying one item's upgrades, the click dispatch and
// where the player goes when leaving.
#include "boardinghouse/TBoardingHouseImpl.h"

#include "hotel/core/TTutorial.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TBoardingHouseConfig.h"
#include "hotel/core/config/TBoardingHouseConfigs.h"
#include "hotel/core/config/TConfig.h"
#include "menu/EMenuId.h"
#include "menu/IGameHost.h"
#include "menu/IMenuHost.h"
#include "menu/TButton.h"
#include "menu/TGameBase.h"
#include "menu/TGameSession.h"
#include "menu/TMenuManager.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TCommandManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "sound/music/MusicInterface.h"
#include "app/core/System.h"

#include <algorithm>

namespace {

// "Item" followed by a two-character number: a slot of the item panel or
// of the buy panel.
bool IsSlotName(const std::string& name) {
  // Exactly two characters follow the word: Item07 passes, Item7 and Item100 do not.
  int number = 0;
  return name.size() == 6 && StartsWith(name, "Item") && ReadWholeInt(name.substr(4), number);
}

}  // namespace

std::shared_ptr<TBoardingHouse> TBoardingHouse::Create(const std::shared_ptr<TGameBase>& owner) {
  auto hub = std::make_shared<TBoardingHouseImpl>();
  if (!hub->Init(hub, owner)) return nullptr;
  return hub;
}

// The weak pointer to the hub has expired by now, so what Teardown calls must not count on Self().
TBoardingHouseImpl::~TBoardingHouseImpl() { Teardown(); }

bool TBoardingHouseImpl::Init(const std::shared_ptr<TBoardingHouseImpl>& self,
                              const std::shared_ptr<TGameBase>& owner) {
  // Set before anything else, because Self() locks it and the config below is created with Self().
  mWeakSelf = self;
  mSelf = self;
  mOwnerScreen = owner;
  mbAllBought = false;
  mConfig = TBoardingHouseConfig::Create(Self());
  mCommandManager = std::make_shared<Kit::TCommandManager>();
  mHighlightedUpgrade.reset();
  mHighlightClips.clear();
  mHighlightPhase = 0.0f;
  if (auto* host = dynamic_cast<IGameHost*>(Host().get())) host->SetCurrentGame(Self());

  const std::shared_ptr<Kit::Scene> scene = Scene();
  // The walkways have to be known before CreateVisitors, which places each new visitor among them.
  // Root children without both markers yield no group.
  if (scene && scene->mRoot) {
    for (const std::shared_ptr<Kit::ClipBase>& child : scene->mRoot->GetChildren()) {
      if (std::shared_ptr<Group> group = BuildGroup(child)) mGroups.push_back(std::move(group));
    }
  }
  FindItemSlots();
  mItemHintPanel = RootChild("ItemHintPanel");
  mItemTapHintPanel = RootChild("ItemTapHintPanel");
  for (const auto& panel : {mItemHintPanel, mItemTapHintPanel}) {
    if (panel) panel->SetVisible(false);
  }
  FindItems();
  mScrollLeftButton = ScreenButton("ScrollLeftButton");
  mScrollRightButton = ScreenButton("ScrollRightButton");
  FindBuyItemSlots();
  CreateVisitors();
  const bool anyBought = ApplyBoughtUpgrades();
  UpdateGroupMask();

  mBackButton = ScreenButton("BackButton");
  mPlayButton = ScreenButton("PlayButton");
  mResetButton = ScreenButton("ResetButton");
  if (mPlayButton) mPlayButton->SetVisible(false);
  if (mResetButton) mResetButton->SetVisible(true);
  // StartTutorial reads this minimum back from the profile, so it has to be stored first.
  UpdateMinimumPoints();
  StartTutorial(anyBought);

  if (const std::shared_ptr<TGameProfile> profile = Profile()) profile->SetSpecialStageVisited();
  ChooseNextMenu();

  // Set directly rather than through ChangeState, as there is no earlier state to leave.
  // EnterBrowse fills the slots from the first item, and the scroll after it fills them again for
  // the first incomplete page.
  mState = kBrowse;
  EnterBrowse();
  ScrollToFirstIncompletePage();
  UpdateProgress();
  if (const auto music = Kit::System::GetMusicInterface()) music->SelectPlaylist("InGameMenu");
  return true;
}

void TBoardingHouseImpl::FindItemSlots() {
  mItemPanel = RootChild("ItemPanel");
  if (!mItemPanel) return;
  mItemPanel->SetVisible(false);
  // Slots are kept in the order of the panel's children; slot k later shows the item k places
  // after mFirstVisibleItem.
  for (const std::shared_ptr<Kit::ClipBase>& child : mItemPanel->GetChildren()) {
    if (!IsSlotName(child->GetName())) continue;
    auto slot = std::make_shared<ItemSlot>();
    slot->clip = child;
    slot->buttonClip = child->FindChild("Button");
    slot->checkClip = child->FindChild("Check");
    mItemSlots.push_back(std::move(slot));
  }
}

// The level file orders the items, not their names.
void TBoardingHouseImpl::FindItems() {
  const std::shared_ptr<Kit::Scene> scene = Scene();
  if (!scene || !mConfig) return;
  for (const auto& [name, base] : mConfig->mConfigs) {
    auto config = std::dynamic_pointer_cast<TBoardingHouseItemConfig>(base);
    if (!config) continue;
    // An item config named Lamp is looked up as LampCfg. A negative order leaves the item out of
    // what is on sale.
    const int order = TConfig::LevelVariableOrder(scene, name + "Cfg");
    if (order < 0) continue;
    auto item = std::make_shared<Item>();
    item->index = order;
    item->config = std::move(config);
    mItems.push_back(std::move(item));
  }
  std::stable_sort(mItems.begin(), mItems.end(),
                   [](const auto& a, const auto& b) { return a->index < b->index; });
  mFirstVisibleItem = 0;
  // Without a slot there are no pages to show the items on.
  if (mItemSlots.empty() && !mItems.empty()) {
    ReportConfigMessage(
        "properties\\level\\BoardingHouse.xml: \"ItemPanel\" has no item slot (Item00 to "
        "Item99), so the boarding house shows none of its " +
        std::to_string(mItems.size()) + " items");
  }
}

void TBoardingHouseImpl::FindBuyItemSlots() {
  mBuyPanel = RootChild("BuyPanel");
  if (!mBuyPanel) return;
  mBuyPanel->SetVisible(false);
  for (const std::shared_ptr<Kit::ClipBase>& child : mBuyPanel->GetChildren()) {
    const std::shared_ptr<Kit::ClipBase> icon = child->FindChild("Icon");
    // A tab needs its icon, as the button and the check mark are looked up inside it; the Enabled
    // and Disabled clips hang on the slot itself and may be missing.
    if (!IsSlotName(child->GetName()) || !icon) continue;
    auto slot = std::make_shared<BuyItemSlot>();
    slot->clip = child;
    slot->icon = icon;
    slot->enabledClip = child->FindChild("Enabled");
    slot->disabledClip = child->FindChild("Disabled");
    slot->iconButton = icon->FindChild("Button");
    slot->iconCheck = icon->FindChild("Check");
    mBuyItemSlots.push_back(std::move(slot));
  }
}

bool TBoardingHouseImpl::ApplyBoughtUpgrades() {
  bool anyBought = false;
  if (!mConfig) return anyBought;
  for (const auto& [name, upgrade] : mConfig->mUpgradeConfigs) {
    // Runs for each config, bought or not; only one with a current upgrade counts as bought.
    // StartTutorial uses the answer to skip the tutorial.
    upgrade->ApplyUpgrades(Self());
    if (upgrade->GetCurrentUpgrade()) anyBought = true;
  }
  return anyBought;
}

// Fixed now: the shift that follows may change the session before the
// player leaves.
void TBoardingHouseImpl::ChooseNextMenu() const {
  const std::shared_ptr<IMenuHost> host = Host();
  if (!host) return;
  const TGameSession& session = host->GetSession();
  // A game that is not new leads to the main menu. A new one goes to the level choice at stage 0
  // and straight to the hotel game at any other stage.
  int next = EMenuId::ID_MAIN;
  if (session.IsNewGame())
    next = session.GetStage() == 0 ? EMenuId::ID_SELECT_LEVEL : EMenuId::ID_HOTEL_GAME;
  host->SetPendingMenu(next);
}

void TBoardingHouseImpl::Update(const float dt) {
  // Lets go of the buttons that RemoveButton has set aside since the last frame. A click handler
  // must not do this, as it may be running for one of them.
  mRetiredButtons.clear();
  if (mCommandManager) mCommandManager->Update(dt);
  UpdatePointEffects(dt);
  if (mState == kBrowse) UpdateBrowse(dt);
  if (mState == kBuy) UpdateBuy(dt);
}

// States.

void TBoardingHouseImpl::ChangeState(const EState state) {
  // The old state is left while mState still names it, and before the new one is entered:
  // LeaveBrowse hides the back button that EnterBuy then shows. For kNone there is nothing to
  // enter or leave.
  if (mState == kBrowse) LeaveBrowse();
  if (mState == kBuy) LeaveBuy();
  mState = state;
  if (mState == kBrowse) EnterBrowse();
  if (mState == kBuy) EnterBuy();
}

void TBoardingHouseImpl::EnterBrowse() {
  if (mItemPanel) mItemPanel->SetVisible(true);
  for (const auto& panel : {mItemHintPanel, mItemTapHintPanel}) {
    if (panel) panel->SetVisible(false);
  }
  if (mPlayButton) mPlayButton->SetVisible(true);
  if (mBackButton) mBackButton->SetVisible(false);
  if (mResetButton) mResetButton->SetVisible(true);
  ApplyButtonRule();
  // Levels and points may have changed in the buy state, so the buttons are built anew. Those from
  // the last visit are still there, as LeaveBrowse only hides their panel.
  RefreshItemSlots();
  UpdateStarsText();
}

void TBoardingHouseImpl::UpdateBrowse(const float dt) {
  // Repeated each frame so that a change of tutorial step takes effect without a click.
  ApplyButtonRule();
  UpdateItemHover();
  UpdateVisitors(dt);
  UpdateHighlightPulse(dt);
}

void TBoardingHouseImpl::LeaveBrowse() {
  for (const auto& panel : {mItemPanel, mItemHintPanel, mItemTapHintPanel}) {
    if (panel) panel->SetVisible(false);
  }
  for (const auto& button : {mPlayButton, mBackButton, mResetButton}) {
    if (button) button->SetVisible(false);
  }
  ApplyButtonRule();
}

void TBoardingHouseImpl::UpdateBuy(const float dt) {
  ApplyButtonRule();
  UpdateVisitors(dt);
  UpdateUpgradeHover();
  UpdateHighlightPulse(dt);
}

void TBoardingHouseImpl::StartTutorial(const bool anyBought) {
  mTutorial = TTutorial::Create(std::string(), Self(), nullptr, nullptr);
  if (!mTutorial) return;
  const std::shared_ptr<TGameProfile> profile = Profile();
  const int minimum = profile ? profile->GetSpecialStageMinimumPoints() : 0;
  // The tutorial is skipped when something has been bought already or nothing can be: 20 points
  // against a minimum of 30 skip it, and so does a minimum of INT_MAX, which means that nothing is
  // left to buy.
  if (IsEndless() || anyBought || GetSpecialPoints() < minimum) mTutorial->Skip();
  mTutorial->NextStep({});
}

bool TBoardingHouseImpl::IsTutorialStepCurrent() const {
  return mTutorial && mTutorial->HasCurrentStep();
}

// A pending step disables the play and back buttons but does not yet filter clicks, so the two
// tests are not interchangeable.
bool TBoardingHouseImpl::IsTutorialStepShown() const {
  return IsTutorialStepCurrent() && !mTutorial->IsStepPending();
}

void TBoardingHouseImpl::ApplyButtonRule() const {
  const bool enabled = !IsTutorialStepCurrent();
  for (const auto& button : {mPlayButton, mBackButton}) {
    if (button) button->SetEnabled(enabled);
  }
}

// More than a test: a click on the button named by the shown step also moves the tutorial on. The
// click handlers therefore call it once, before they look at the button.
bool TBoardingHouseImpl::PassesTutorialGate(const TButton& button) {
  if (!IsTutorialStepShown()) return true;
  if (button.mName != mTutorial->GetCurrentStepName()) return false;
  mTutorial->GoToStep({});
  return true;
}

void TBoardingHouseImpl::Teardown() {
  // The state is left before mConfig goes away, and kNone afterwards makes a second call skip both
  // branches.
  if (mState == kBrowse) LeaveBrowse();
  if (mState == kBuy) LeaveBuy();
  mState = kNone;
  mCommandManager.reset();
  mConfig.reset();
}

// Clicks.

void TBoardingHouseImpl::OnButtonClick(const std::shared_ptr<TButton>& button) {
  if (!button) return;
  // A click on an item changes the state to kBuy here, so the test below then passes too. The
  // item's button is neither the back button nor a tab, so OnBuyClick finds no action for it.
  if (mState == kBrowse) OnBrowseClick(button);
  if (mState == kBuy) OnBuyClick(button);
}

void TBoardingHouseImpl::OnButtonCheck(const std::shared_ptr<TButton>& button) {
  if (!button) return;
  button->ToggleChecked();
  OnButtonClick(button);
}

void TBoardingHouseImpl::OnBrowseClick(const std::shared_ptr<TButton>& button) {
  if (!PassesTutorialGate(*button)) return;
  if (button == mPlayButton) {
    if (const std::shared_ptr<IMenuHost> host = Host())
      host->GetMenuManager()->SwitchTo(EMenuId::ID_NEXT, {});
    return;
  }
  if (button == mScrollLeftButton) return Scroll(-GetPageSize());
  if (button == mScrollRightButton) return Scroll(GetPageSize());
  if (button == mResetButton) return ResetUpgrades();
  for (std::size_t k = 0; k < mItemSlots.size(); ++k) {
    if (!mItemSlots[k]->button || mItemSlots[k]->button != button) continue;
    // The same sum as in RefreshItemSlots: with the view at 8, slot 1 stands for item 9.
    const std::size_t index = static_cast<std::size_t>(mFirstVisibleItem) + k;
    if (index >= mItems.size()) return;
    // EnterBuy reads the selected item, so it is set before the change of state.
    mSelectedItem = mItems[index];
    return ChangeState(kBuy);
  }
}

void TBoardingHouseImpl::OnBuyClick(const std::shared_ptr<TButton>& button) {
  if (!PassesTutorialGate(*button)) return;
  if (button == mBackButton) return ChangeState(kBrowse);
  for (const std::shared_ptr<BuyItemSlot>& slot : mBuyItemSlots) {
    // Buy can empty the slots and their buttons on its way back to the browse state, so the walk
    // ends here.
    if (slot->tabButton && slot->tabButton == button) return Buy(*slot);
  }
}

// Reaching the screen and the application.

std::shared_ptr<TConfig> TBoardingHouseImpl::GetConfig() { return mConfig; }

std::shared_ptr<IGame> TBoardingHouseImpl::Self() const {
  return std::static_pointer_cast<IGame>(mWeakSelf.lock());
}

std::shared_ptr<Kit::Scene> TBoardingHouseImpl::Scene() const {
  const std::shared_ptr<TGameBase> owner = mOwnerScreen.lock();
  return owner ? owner->GetScene() : nullptr;
}

std::shared_ptr<Kit::ClipBase> TBoardingHouseImpl::RootChild(const std::string& path) const {
  const std::shared_ptr<Kit::Scene> scene = Scene();
  // The path may go down several levels, its names joined by dots, as in Stars.Value.Text.
  return scene && scene->mRoot ? scene->mRoot->FindChild(path) : nullptr;
}

std::shared_ptr<IMenuHost> TBoardingHouseImpl::Host() const {
  const std::shared_ptr<TGameBase> owner = mOwnerScreen.lock();
  return owner ? owner->GetApplication() : nullptr;
}

// Looked up afresh on each call, so a change of the current profile is followed. The result is
// null when the screen, the host or the profile manager is missing, which GetSpecialPoints turns
// into 0.
std::shared_ptr<TGameProfile> TBoardingHouseImpl::Profile() const {
  const std::shared_ptr<IMenuHost> host = Host();
  const std::shared_ptr<TProfileManager> profiles = host ? host->GetProfileManager() : nullptr;
  return profiles ? GetGameProfile(profiles->GetCurrentProfile()) : nullptr;
}

std::shared_ptr<TButton> TBoardingHouseImpl::ScreenButton(const std::string& name) const {
  const std::shared_ptr<TGameBase> owner = mOwnerScreen.lock();
  return owner ? owner->FindButton(name) : nullptr;
}

void TBoardingHouseImpl::PlaySound(const std::string& soundId) const {
  if (const std::shared_ptr<IMenuHost> host = Host()) host->PlayMenuSound(soundId);
}

// Without a host the game counts as not endless.
bool TBoardingHouseImpl::IsEndless() const {
  const std::shared_ptr<IMenuHost> host = Host();
  return host && host->GetSession().IsEndless();
}
