#pragma once

#include "menu/TMenuBase.h"

#include <string>
#include <vector>

// The in-game menu a game screen opens on Escape: while it is open the
// game's sound is paused, and it offers a retry of the running game.
class TMenuInGame : public TMenuBase {
 public:
  ~TMenuInGame() override;

  void GetResourceGroups(std::vector<std::string>&, std::vector<std::string>&) override {}
  void Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
            const std::string& xmlPath, Recreate recreate) override;
  void Load() override;
  void OnButtonClick(const ButtonPtr& button) override;
  void OnKeyDown(int key) override;
};
