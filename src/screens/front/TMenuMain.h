#pragma once

#include "menu/TMenuBase.h"

#include <memory>
#include <string>
#include <vector>

class TProfile;

// The hub of the front end: the current player's name and greeting, New
// Game and New Endless (through profile choice or creation first when no
// profile is current, and the difficulty question for a player who has
// not answered it), and the more-games link. Buttons that only name a
// next menu or a dialog are switched by the menu framework.
class TMenuMain : public TMenuBase {
 public:
  ~TMenuMain() override;

  void AddedToManager(Kit::WidgetManager* manager) override;
  void RemovedFromManager(Kit::WidgetManager* manager) override;
  // Where the menu resumes when what was opened over it closes.
  void SetDisabled(bool disabled) override;
  void GetResourceGroups(std::vector<std::string>& groups,
                         std::vector<std::string>& atlases) override;
  void Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
            const std::string& xmlPath, Recreate recreate) override;
  void Load() override;
  void OnButtonClick(const ButtonPtr& button) override;
  void OnButtonEnter(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;
  // The first-start questions; its body runs once per screen.
  virtual void SetupButtons();

  // The groups both front-end maps share, in load order.
  static void AddFrontEndGroups(std::vector<std::string>& groups,
                                std::vector<std::string>& atlases);
  // A name whose centre lies this far right no longer fits left-anchored.
  static constexpr float kNameOverflowX = 1000.0f;

  bool IsSelectLevelPending() const { return mbSelectLevelPending; }

 private:
  void RefreshProfileName();
  void RefreshWelcomeText();
  std::shared_ptr<TProfile> CurrentProfile() const;
  // The player's name as shown: a single blank without one.
  std::wstring ShownName() const;
  void AskForDifficulty();
  void StartNewGame(bool endless);

  bool mbSelectLevelPending = false;
  bool mbButtonsSetUp = false;
};
