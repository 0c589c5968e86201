#pragma once

#include "menu/TMenuBase.h"

#include <memory>
#include <string>
#include <vector>

class IGame;
class TGameProfile;
class TTutorial;
class TUpgrade;
class TUpgradeConfig;

// The hotel's upgrade shop, opened over the hotel screen in the shift's
// upgrade state. One button per upgrade configuration of the running game,
// the player's points of the level, a preview on the hotel of the upgrade
// under the mouse with an information panel, and the purchase of an
// upgrade's next level on a click. The list is built anew whenever the
// dialog is attached, enabled again or something is bought.
class TMenuUpgradeDialog : public TMenuBase {
 public:
  void Load() override;
  void AddedToManager(Kit::WidgetManager* manager) override;
  void RemovedFromManager(Kit::WidgetManager* manager) override;
  void SetDisabled(bool disabled) override;
  void UpdateF(float seconds) override;
  void OnButtonClick(const ButtonPtr& button) override { OnButton(button); }
  void OnButtonCheck(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;
  void GetResourceGroups(std::vector<std::string>&, std::vector<std::string>&) override {}

  virtual void OnButton(const ButtonPtr& button);

  const std::vector<ButtonPtr>& GetItems() const { return mItems; }
  const std::shared_ptr<TTutorial>& GetTutorial() const { return mTutorial; }

 private:
  void ClearItems();
  void BuildItems(const std::shared_ptr<IGame>& game);
  void RebuildItems();
  // Makes the item's button; empty when the item has no place in the list.
  ButtonPtr BuildItem(const std::shared_ptr<IGame>& game, const std::string& name,
                      TUpgradeConfig& config, int points);
  void SelectItem(bool enabled, const ButtonPtr& button, TUpgradeConfig& config);
  void UpdateItem(bool show, const ButtonPtr& button, const std::shared_ptr<TUpgrade>& upgrade);
  // A click after the tutorial's gate.
  void HandleButton(const ButtonPtr& button);
  void Purchase(const ButtonPtr& button, TUpgradeConfig& config);
  void ResetAll();

  // Once per profile, never in the endless stage.
  void StartTutorial();
  bool IsTutorialInProgress() const;
  // In progress, with its step shown: it waits for that step's button.
  bool IsTutorialWaiting() const;
  bool IsWaitingForOther(const TButton& button) const;
  void ShowBackButton();

  std::shared_ptr<IGame> RunningGame() const;
  std::shared_ptr<Kit::Scene> GameScene() const;
  int GetPoints() const;
  // Colours the upgrade's clips in the hotel's scene, with their subtrees.
  void ColorUpgradeClips(const TUpgrade& upgrade, std::uint8_t alpha) const;

  std::vector<ButtonPtr> mItems;
  std::shared_ptr<TGameProfile> mProfile;
  std::shared_ptr<TTutorial> mTutorial;
  // Buttons taken off the dialog during a click live until the next frame:
  // the widget that reported the click may still be on the call stack.
  std::vector<ButtonPtr> mRetiredButtons;
};
