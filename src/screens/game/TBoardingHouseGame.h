#pragma once

#include "menu/TGameBase.h"

#include <memory>
#include <string>
#include <vector>

class TBoardingHouse;

// The screen of the boarding house between shifts: it loads the hub's
// level file, makes the hub and hands it the frame time and the button
// clicks. The hub takes no raw mouse input; it is driven by buttons.
class TBoardingHouseGame : public TGameBase {
 public:
  ~TBoardingHouseGame() override;

  void Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
            const std::string& xmlPath, Recreate recreate) override;
  void Load() override;
  void UpdateF(float seconds) override;
  void MouseMove(int, int) override {}
  void MouseDrag(int, int) override {}
  void MouseUp(int, int, int, int) override {}
  using TGameBase::MouseUp;
  void OnButtonClick(const ButtonPtr& button) override;
  void OnButtonCheck(const ButtonPtr& button) override;
  void RemovedFromManager(Kit::WidgetManager* manager) override;
  void GetResourceGroups(std::vector<std::string>& groups,
                         std::vector<std::string>& atlases) override;

  std::shared_ptr<TBoardingHouseGame> GetBoardingHouseGameSelf() const;
  const std::shared_ptr<TBoardingHouse>& GetBoardingHouse() const { return mBoardingHouse; }

 protected:
  std::shared_ptr<TBoardingHouse> mBoardingHouse;
};
