#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "widgets/cScreen.h"

namespace Kit {

// A game's registry of its simple screens, each known by a name. The list
// owns the screens it registers and stands between them and the game: a
// screen reaches the game's widget manager and screen buttons through it.
class cScreenList : public cScreenOwner {
 public:
  explicit cScreenList(cScreenOwner* owner) : mOwner(owner) {}

  // A new name registers and starts the screen (a null screen registers
  // nothing); a known name starts the registered screen again and ignores
  // the given one. Answers the screen the name stands for.
  std::shared_ptr<cScreen> Add(const std::string& name, const std::shared_ptr<cScreen>& screen);

  const std::vector<std::shared_ptr<cScreen>>& GetScreens() const { return mScreens; }

  WidgetManager* GetScreenWidgetManager() override;
  std::shared_ptr<ButtonEx> CreateScreenButton() override;

 private:
  cScreenOwner* mOwner;
  std::vector<std::shared_ptr<cScreen>> mScreens;
  std::map<std::string, std::shared_ptr<cScreen>> mByName;
};

}  // namespace Kit
