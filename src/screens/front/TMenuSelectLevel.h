#pragma once

#include "menu/TMenuBase.h"

#include <string>
#include <vector>

// The map on which the player picks one of five levels and one of its ten
// stages (the endless stage in endless mode). It shows what the current
// profile has unlocked, marks what was finished at the expert goal,
// animates the path from level to level, and starts the chosen stage
// through the menu that follows the map. It keeps no state of its own:
// the selection lives in the application, the rest in its buttons and the
// profile.
class TMenuSelectLevel : public TMenuBase {
 public:
  static constexpr int kLevelCount = 5;
  static constexpr int kStageCount = 10;
  static constexpr int kEndlessStage = 10;

  void GetResourceGroups(std::vector<std::string>& groups,
                         std::vector<std::string>& atlases) override;
  void Load() override;
  void AddedToManager(Kit::WidgetManager* manager) override;
  void SetDisabled(bool disabled) override;
  void OnButtonClick(const ButtonPtr& button) override;
  void OnButtonCheck(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;

  // Rebuilds every button from the profile and selects a level and stage.
  virtual void Refresh();
  // All ten stages of the level were finished at the expert goal.
  virtual bool IsLevelExpert(int level);
  virtual void ResetStageButtons();
  virtual void UpdateStageButtons();
  virtual void SelectDefaultStage();
  // Runs the path on the map from the previous level to the selected one.
  virtual void AnimatePath(int previousLevel);

  // The level or stage a button stands for: the two digits after its
  // five-letter prefix ("Level03Button" 3, "Stage07ExpertButton" 7); -1
  // when they are not digits.
  static int NumberInName(const std::string& name);
  static std::string LevelButtonName(int level);
  static std::string StageButtonName(int stage);
  static std::string ExpertButtonName(int stage);

 private:
  // The menu "ID_NEXT" leads to: the hotel for this game, none otherwise.
  void SetPendingMenu();
  void StartStage();
  int UnlockedLevel();
  int UnlockedStage(int level);
  bool IsStageExpert(int level, int stage);
  bool IsEndless() const;
};
