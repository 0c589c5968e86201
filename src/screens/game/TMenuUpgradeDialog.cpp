/*
 * Lists the upgrades of the running game as buttons and sells their next levels for the profile's
 * points. BuildItems makes the buttons from the game's configuration and the level file; UpdateF
 * walks them once a frame, previews the hovered one on the hotel and puts the others back. A click
 * passes the tutorial's gate in OnButton, then HandleButton, and reaches Purchase, which ends by
 * building the list again. Buttons and configurations are matched by name, and the state shown on
 * a button comes from the last rebuild, so a change of points or levels has to be followed by
 * another.
 */
#include "screens/game/TMenuUpgradeDialog.h"

#include "hotel/core/GameplayLog.h"
#include "hotel/core/IGame.h"
#include "hotel/core/TTutorial.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/TUpgradeConfig.h"
#include "menu/ClipUiHelpers.h"
#include "menu/IGameHost.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TGameBase.h"
#include "menu/TGameSession.h"
#include "menu/TMenuManager.h"
#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/sVar.h"
#include "profile/TGameProfile.h"
#include "profile/TProfile.h"
#include "screens/ScreenAccess.h"

#include <algorithm>

namespace {

constexpr int kEscape = 27;
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
constexpr float kPanelGap = 5.0f;
constexpr std::uint8_t kUnhoveredAlpha = 160;
constexpr const char* kTutorialKey = "UpgradeDialog.Tutorial.Enable";

// Only the result of GetString matters here; the string it reads is thrown away.
bool HasKey(const Kit::sVar& var, const char* key) {
  std::string value;
  return var.GetString(key, value, std::string());
}

// " (bought/levels)" after the button's label.
std::wstring CountSuffix(const TUpgradeConfig& config) {
  // The level is a zero-based index into the upgrades. With three of them, level 0 gives " (1/3)"
  // and level 2 gives " (3/3)"; a level outside 0 to 2 is shown as none bought.
  const int count = static_cast<int>(config.mUpgrades.size());
  const int level = config.GetLevel();
  const int bought = level >= 0 && level < count ? level + 1 : 0;
  return L" (" + std::to_wstring(bought) + L"/" + std::to_wstring(count) + L")";
}

// The size of the picture of the panel's first child; false without one.
bool PanelSize(const std::shared_ptr<Kit::ClipBase>& panel, float& w, float& h) {
  const std::shared_ptr<Kit::ClipBase> first =
      panel->GetChildCount() > 0 ? panel->GetChild(0) : nullptr;
  const auto image =
      first ? std::dynamic_pointer_cast<Kit::TImageExRenderable>(first->GetContent()) : nullptr;
  // On false the caller's w and h are left as they were, so they must not be used for placing the
  // panel.
  if (!image) return false;
  w = static_cast<float>(image->GetCelWidthPx());
  h = static_cast<float>(image->GetCelHeightPx());
  return true;
}

}  // namespace

void TMenuUpgradeDialog::Load() {
  TMenuBase::Load();
  // The profile is fetched before anything asks for points, because GetPoints answers 0 without
  // it. The tutorial is then started ahead of ShowBackButton, whose result depends on whether a
  // step is current, and the last call hides both information panels.
  mProfile = ScreenAccess::CurrentGameProfile(*this);
  StartTutorial();
  ShowBackButton();
  UpdateItem(false, nullptr, nullptr);
}

void TMenuUpgradeDialog::StartTutorial() {
  const std::shared_ptr<Kit::ClipBase> clip =
      mScene && mScene->mRoot ? mScene->mRoot->FindChild("Tutorial") : nullptr;
  if (!clip) return;
  mTutorial = TTutorial::Create(std::string(), RunningGame(), mWeakSelf.lock(), clip);
  if (!mTutorial) return;
  const std::shared_ptr<IMenuHost> app = GetApplication();
  const bool endless = app && app->GetSession().IsEndless();
  // The flag falls back to 1, so the first opening plays the tutorial and stores 0, and the next
  // opening skips it. An endless session skips it too but leaves the flag alone, so a later normal
  // session can still show the tutorial.
  if (TProfile::GetChar(kTutorialKey, 1) == 0 || endless) mTutorial->Skip();
  if (!endless) TProfile::SetChar(kTutorialKey, 0);
  mTutorial->NextStep({});
}

bool TMenuUpgradeDialog::IsTutorialInProgress() const {
  return mTutorial && mTutorial->HasCurrentStep();
}

bool TMenuUpgradeDialog::IsTutorialWaiting() const {
  // A pending step does not count as waiting, so the buttons are not held back until that step is
  // no longer pending.
  return IsTutorialInProgress() && !mTutorial->IsStepPending();
}

bool TMenuUpgradeDialog::IsWaitingForOther(const TButton& button) const {
  return IsTutorialWaiting() && mTutorial->GetCurrentStepName() != button.mName;
}

// Leaving is offered only once the tutorial is over.
void TMenuUpgradeDialog::ShowBackButton() {
  // UpdateF calls this once a frame, so the button appears by itself after the last step, with no
  // signal from the tutorial.
  if (const ButtonPtr back = FindButton("BackButton")) back->SetVisible(!IsTutorialInProgress());
}

void TMenuUpgradeDialog::AddedToManager(Kit::WidgetManager* manager) {
  TMenuBase::AddedToManager(manager);
  // Clearing before building keeps a repeated attach from listing the items twice. Without a
  // running game the list stays empty.
  ClearItems();
  if (const std::shared_ptr<IGame> game = RunningGame()) BuildItems(game);
}

void TMenuUpgradeDialog::RemovedFromManager(Kit::WidgetManager* manager) {
  // The items go before the base class detaches the dialog, the reverse of the order in
  // AddedToManager.
  ClearItems();
  TMenuBase::RemovedFromManager(manager);
}

void TMenuUpgradeDialog::SetDisabled(const bool disabled) {
  TMenuBase::SetDisabled(disabled);
  // Disabling leaves the list as it is, and there is nothing to build into before the scene is
  // loaded. On enabling, the rebuild judges the items against the points held now.
  if (disabled || !mScene || !mScene->mRoot) return;
  ClearItems();
  if (const std::shared_ptr<IGame> game = RunningGame()) BuildItems(game);
}

void TMenuUpgradeDialog::UpdateF(const float seconds) {
  mRetiredButtons.clear();
  TMenuBase::UpdateF(seconds);
  ShowBackButton();
  const std::shared_ptr<IGame> game = RunningGame();
  const std::shared_ptr<TGameBase> owner = game ? game->GetOwner() : nullptr;
  // The hotel keeps running behind the dialog.
  if (owner) owner->UpdateF(seconds);
  // Both panels are hidden first, so a panel vanishes in the frame in which the mouse leaves its
  // item. The loop below then shows at most what the hovered button asks for.
  UpdateItem(false, nullptr, nullptr);
  const std::shared_ptr<TConfig> config = game ? game->GetConfig() : nullptr;
  if (!config) return;
  // The panel of the hovered item shows again in the same frame.
  for (const ButtonPtr& button : mItems) {
    const auto found = config->mUpgradeConfigs.find(button->mName);
    if (found == config->mUpgradeConfigs.end()) continue;
    // This runs for unhovered items as well, since that is the call that takes their preview off
    // the hotel again.
    SelectItem(button->mWidget && button->mWidget->mIsOver, button, *found->second);
  }
}

void TMenuUpgradeDialog::OnButtonCheck(const ButtonPtr& button) {
  // HandleButton reads mChecked, so what it sees is the state after this toggle.
  button->ToggleChecked();
  OnButtonClick(button);
}

void TMenuUpgradeDialog::OnKeyDown(const int key) {
  if (key != kEscape || !ScreenAccess::KeysEnabled(*this)) return;
  ScreenAccess::Menus(*this)->ShowMenu(EMenuId::ID_IN_GAME, {});
}

// The list.

void TMenuUpgradeDialog::ClearItems() {
  for (const ButtonPtr& button : mItems) {
    // The button's clip sits inside the item's clip, so the parent is what has to leave the
    // holder; removing the button's clip alone would leave the rest of the item on screen.
    const std::shared_ptr<Kit::ClipBase> clip = button->GetClip();
    const std::shared_ptr<Kit::ClipBase> item = clip ? clip->GetParent() : nullptr;
    const std::shared_ptr<Kit::ClipBase> holder = item ? item->GetParent() : nullptr;
    if (holder) holder->RemoveChild(item);
    RemoveButton(button);
    mRetiredButtons.push_back(button);
  }
  mItems.clear();
}

void TMenuUpgradeDialog::RebuildItems() {
  ClearItems();
  if (const std::shared_ptr<IGame> game = RunningGame()) BuildItems(game);
}

void TMenuUpgradeDialog::BuildItems(const std::shared_ptr<IGame>& game) {
  const std::shared_ptr<Kit::ClipBase> buttons =
      mScene && mScene->mRoot ? mScene->mRoot->FindChild("Buttons") : nullptr;
  // This also drops an empty clip that BuildItem added for an item whose button could then not be
  // created, which ClearItems cannot reach through a button.
  if (buttons) buttons->RemoveAll();
  const std::shared_ptr<TConfig> tree = game->GetConfig();
  // Read once, so that the items and the PointCount text agree on the same total.
  const int points = GetPoints();
  if (tree) {
    for (const auto& [name, config] : tree->mUpgradeConfigs) {
      if (ButtonPtr button = BuildItem(game, name, *config, points))
        mItems.push_back(std::move(button));
    }
    // Previews of an earlier list leave no tint behind.
    for (const auto& [name, config] : tree->mUpgradeConfigs) {
      for (const std::shared_ptr<TUpgrade>& level : config->mUpgrades)
        ColorUpgradeClips(*level, 255);
    }
  }
  if (mScene) Kit::SetChildTextWithShadowsA("PointCount", std::to_string(points), *mScene);
  // Stacking order is only touched while the dialog has a widget manager. The item widgets have
  // just been created, and these three buttons are raised above them.
  if (mWidgetManager == nullptr) return;
  for (const char* name : {"BuyButton", "Cancel00Button", "Cancel01Button"}) {
    const ButtonPtr button = FindButton(name);
    if (button && button->mWidget) BringToFront(button->mWidget.get());
  }
}

TMenuBase::ButtonPtr TMenuUpgradeDialog::BuildItem(const std::shared_ptr<IGame>& game,
                                                   const std::string& name, TUpgradeConfig& config,
                                                   const int points) {
  // The bought state is applied to the hotel before availability is asked, and so also for a
  // configuration that ends up without a button. A null result means that the item is unavailable,
  // has no description in the level, could not be created, or is fully bought and has no check
  // pictures.
  config.ApplyUpgrades(game);
  if (!config.IsAvailable(game)) return nullptr;
  // The configuration's variable in the hotel's level file describes the
  // item's button.
  const std::shared_ptr<Kit::Scene> scene = GameScene();
  if (!scene || !mScene || !mScene->mRoot) return nullptr;
  // The variable's name is the configuration's name with a suffix: "Lamp" is described by
  // "LampCfg".
  const std::shared_ptr<Kit::sVar> found = TConfig::FindLevelVariable(scene, name + "Cfg");
  if (!found) return nullptr;
  // The copy is what gets edited, because a clip path may be added to the description below.
  const std::shared_ptr<Kit::sVar> description = Kit::sVar::CreateCopy(*found);
  if (!description->mSubVars)
    description->mSubVars = std::make_shared<std::vector<Kit::sNamedSubVar>>();
  // A description that names no clip gets an empty one under Buttons, called after the item, and
  // its full path is entered: with Buttons at "Root.Buttons", the item "Lamp" gets
  // "Root.Buttons.Lamp".
  if (!HasKey(*description, "clip")) {
    const std::shared_ptr<Kit::ClipBase> buttons = mScene->mRoot->FindChild("Buttons");
    if (buttons && buttons->AddChild(std::shared_ptr<Kit::TClipContent>(), name))
      description->mSubVars->push_back({"clip", buttons->GetFullPath() + "." + name});
  }
  const ButtonPtr button = CreateButton(name, -1, -1, description);
  if (!button) return nullptr;
  // The label names the item and how many of its levels are bought.
  if (const std::string key = button->GetTextKey(); !key.empty()) {
    if (const std::shared_ptr<IMenuHost> app = GetApplication())
      button->SetText(app->GetString(key) + CountSuffix(config));
  }
  const std::shared_ptr<TUpgrade> next = config.GetNextUpgrade();
  // No next level means all are bought. With check pictures the button stays in the list,
  // disabled; without them its clip and button are taken out again. It is retired instead of
  // dropped, because a rebuild can run inside a click.
  if (!next) {
    if (button->HasCheckImages()) {
      button->SetEnabled(false);
      return button;
    }
    const std::shared_ptr<Kit::ClipBase> clip = button->GetClip();
    const std::shared_ptr<Kit::ClipBase> item = clip ? clip->GetParent() : nullptr;
    if (item && item->GetParent()) item->GetParent()->RemoveChild(item);
    RemoveButton(button);
    mRetiredButtons.push_back(button);
    return nullptr;
  }
  // A price equal to the points is still within reach: with 100 points, a cost of 100 can be
  // bought and 101 cannot. Purchase draws the line at the same place.
  if (next->miCost > points) {
    // An item out of reach shows as checked, in its disabled picture when
    // it has no check pictures of its own, and without a hover picture.
    if (!button->HasCheckImages()) button->mCheckImage = button->mDisabledImage;
    if (button->mWidget) button->mWidget->mOverImage.clear();
    button->Check();
  } else if (button->HasCheckImages()) {
    button->Uncheck();
  }
  return button;
}

// Hover: a preview of the next level on the hotel and its panel.

void TMenuUpgradeDialog::SelectItem(bool enabled, const ButtonPtr& button, TUpgradeConfig& config) {
  // While the tutorial waits for another button, hovering this one counts as not hovering, so
  // neither preview nor panel appears.
  if (IsWaitingForOther(*button)) enabled = false;
  const std::shared_ptr<IGame> game = RunningGame();
  const std::shared_ptr<TUpgrade> current = config.GetCurrentUpgrade();
  const std::shared_ptr<TUpgrade> next = config.GetNextUpgrade();
  // A fully bought configuration has no next level to preview, and its current level is left
  // untouched.
  if (!next || !game) return;
  // With nothing bought there is no level to swap with, so the first one is applied either way and
  // the tint tells the states apart: alpha 160 when idle, 255 under the mouse.
  if (!current) {
    next->Apply(game);
    ColorUpgradeClips(*next, enabled ? 255 : kUnhoveredAlpha);
  } else if (enabled) {
    // One level is taken off before the other goes on, so the two are not applied to the hotel
    // together. The branch below undoes this in the opposite order.
    current->Revert(game);
    next->Apply(game);
  } else {
    next->Revert(game);
    current->Apply(game);
  }
  if (enabled) UpdateItem(true, button, next);
}

void TMenuUpgradeDialog::UpdateItem(const bool show, const ButtonPtr& button,
                                    const std::shared_ptr<TUpgrade>& upgrade) {
  if (!mScene || !mScene->mRoot) return;
  const std::shared_ptr<Kit::ClipBase> enabled = mScene->mRoot->FindChild("UpgradeEnabled");
  const std::shared_ptr<Kit::ClipBase> disabled = mScene->mRoot->FindChild("UpgradeDisabled");
  for (const auto& panel : {enabled, disabled}) {
    // Hiding both first lets a call with show false and null arguments serve as a plain reset, and
    // keeps the two panels from showing together.
    if (panel) panel->SetVisible(false);
  }
  if (!show || !button || !upgrade || !button->mWidget) return;
  const std::shared_ptr<Kit::ClipBase> panel = upgrade->miCost > GetPoints() ? disabled : enabled;
  if (!panel) return;
  Kit::SetTextKeyWithShadows(upgrade->msTitle, panel->FindChild("Title"));
  Kit::SetTextKeyWithShadows(upgrade->msHint, panel->FindChild("Hint"));
  Kit::SetTextWithShadowsA(std::to_string(upgrade->miCost), panel->FindChild("Cost.Value"));
  float w = 0.0f;
  float h = 0.0f;
  // Without a picture to measure, the panel cannot be placed and stays hidden.
  if (!PanelSize(panel, w, h)) return;
  const Kit::Widget& widget = *button->mWidget;
  const float bx = widget.mX;
  const float by = widget.mY;
  // The panel goes to the right of the button and below it, and flips to the other side where it
  // would come within 5 pixels of the screen edge. A button at x 900, 100 wide, with a panel 200
  // wide gives 1005; 1205 is past 1019, so x becomes 900 - 200 = 700. The vertical rule is the
  // same, against 763.
  float x = bx + static_cast<float>(widget.mWidth) + kPanelGap;
  if (x + w >= kScreenWidth - kPanelGap) x = bx - w;
  float y = by + static_cast<float>(widget.mHeight) + kPanelGap;
  if (y + h >= kScreenHeight - kPanelGap) y = by - h;
  if (const std::shared_ptr<Kit::ClipBase> parent = panel->GetParent()) parent->BringToFront(panel);
  // A flipped panel larger than the space before the button would start at a negative position, so
  // it is held at 0.
  panel->SetPosition(std::max(x, 0.0f), std::max(y, 0.0f));
  panel->SetVisible(true);
}

// Clicks.

// While the tutorial waits for one button, every other one does nothing at
// all; its own button works and then moves the tutorial on.
void TMenuUpgradeDialog::OnButton(const ButtonPtr& button) {
  // A null button is dropped here, so HandleButton can use its argument unchecked.
  if (!button || IsWaitingForOther(*button)) return;
  HandleButton(button);
  if (IsTutorialWaiting() && mTutorial->GetCurrentStepName() == button->mName)
    mTutorial->GoToStep({});
}

void TMenuUpgradeDialog::HandleButton(const ButtonPtr& button) {
  if (button->mName == "BackButton") return;
  if (button->mName == "ResetButton") return ResetAll();
  // BuildItem checks the items that cost too much, so a checked button is not for sale. Rebuilding
  // sets its check state from the points again, after OnButtonCheck may have toggled it.
  if (button->HasCheckImages() && button->mChecked) return RebuildItems();
  if (button->mWidget && button->mWidget->mDisabled) return RebuildItems();
  const std::shared_ptr<IGame> game = RunningGame();
  const std::shared_ptr<TConfig> tree = game ? game->GetConfig() : nullptr;
  if (!tree) return;
  // Item buttons carry the name of their configuration. A name that is not found belongs to some
  // other button and is ignored.
  const auto found = tree->mUpgradeConfigs.find(button->mName);
  if (found != tree->mUpgradeConfigs.end()) Purchase(button, *found->second);
}

// The price is checked here, whatever the button shows: a click that
// reaches a button whose check state is stale must not buy on credit.
void TMenuUpgradeDialog::Purchase(const ButtonPtr& button, TUpgradeConfig& config) {
  const std::shared_ptr<IGame> game = RunningGame();
  const std::shared_ptr<TUpgrade> next = config.GetNextUpgrade();
  const int points = GetPoints();
  if (!next || next->miCost > points) return RebuildItems();
  // The old level has to leave the hotel before SetLevel, because GetCurrentUpgrade follows the
  // level and would return the new one afterwards.
  if (const std::shared_ptr<TUpgrade> current = config.GetCurrentUpgrade()) current->Revert(game);
  config.SetLevel(config.GetLevel() + 1);
  const std::shared_ptr<TUpgrade> bought = config.GetCurrentUpgrade();
  if (!bought) return RebuildItems();
  // The total read before the purchase is reduced by the price of the level now current: 500
  // points and a cost of 200 leave 300.
  if (mProfile) mProfile->SetPointCount(points - bought->miCost);
  game->KeepUpgradePurchase();
  const std::shared_ptr<TGameBase> owner = game->GetOwner();
  if (owner) owner->PlaySound("SOUND_G_BUY_UPGRADE");
  // The preview may have left these clips at alpha 160, so they are made opaque.
  ColorUpgradeClips(*bought, 255);
  bought->Apply(game);
  if (const std::shared_ptr<Kit::ClipBase> clip = button->GetClip(); owner && clip)
    owner->SpawnParticles(mScene, "PARTICLE_G_BUY_UPGRADE", clip->GetWorldPosition());
  FormatLogMessage(" \tUPGRADE: %s", bought->msTitle.c_str());
  // The rebuild comes last because ClearItems removes the button's clip, whose position the
  // particles above still need.
  RebuildItems();
}

// Every configuration back to its first state; the points stay spent.
void TMenuUpgradeDialog::ResetAll() {
  const std::shared_ptr<IGame> game = RunningGame();
  const std::shared_ptr<TConfig> tree = game ? game->GetConfig() : nullptr;
  if (tree) {
    for (const auto& [name, config] : tree->mUpgradeConfigs) {
      // All levels are reverted, not just the current one, since a hover may have applied a level
      // that was never bought.
      config->ResetLevel();
      for (const std::shared_ptr<TUpgrade>& level : config->mUpgrades) level->Revert(game);
    }
  }
  RebuildItems();
}

// Reaching the game.

std::shared_ptr<IGame> TMenuUpgradeDialog::RunningGame() const {
  const auto* host = dynamic_cast<const IGameHost*>(GetApplication().get());
  return host ? host->GetCurrentGame() : nullptr;
}

// The scene of the hotel behind the dialog, where the upgrades' clips live; the dialog's own scene
// is mScene.
std::shared_ptr<Kit::Scene> TMenuUpgradeDialog::GameScene() const {
  const std::shared_ptr<IGame> game = RunningGame();
  const std::shared_ptr<TGameBase> owner = game ? game->GetOwner() : nullptr;
  return owner ? owner->GetScene() : nullptr;
}

int TMenuUpgradeDialog::GetPoints() const { return mProfile ? mProfile->GetPointCount() : 0; }

void TMenuUpgradeDialog::ColorUpgradeClips(const TUpgrade& upgrade,
                                           const std::uint8_t alpha) const {
  const std::shared_ptr<Kit::Scene> scene = GameScene();
  // White leaves the clips' own colours alone, so only the alpha changes and 255 restores the
  // normal look. An upgrade without a clip set has nothing to colour.
  if (!scene || !scene->mRoot || !upgrade.GetClipSet()) return;
  for (const std::string& path : upgrade.GetClipSet()->mClips)
    Kit::SetClipColorRecursive(scene->mRoot->FindChild(path), Kit::Color(255, 255, 255, alpha));
}
