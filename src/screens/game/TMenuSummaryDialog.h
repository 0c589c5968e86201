#pragma once

#include "menu/TMenuBase.h"

#include <string>
#include <vector>

// The briefing panel before a shift and the results panel after it: one
// screen for two rows of the menu table, which differ only in their menu
// files. The running game fills their clips; while a panel is up, the game
// screen beneath it goes on being updated through it, so the shift's
// clips, timed commands and particles keep running behind the panel.
class TMenuSummaryDialog : public TMenuBase {
 public:
  void UpdateF(float seconds) override;
  void GetResourceGroups(std::vector<std::string>&, std::vector<std::string>&) override {}
};
