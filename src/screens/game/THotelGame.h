#pragma once

#include "menu/TGameBase.h"

#include <memory>
#include <string>
#include <vector>

class THotel;

// The screen a hotel shift is played on: it loads the level file of the
// stage chosen on the level map, picks that stage's layout through the
// scene's group mask, creates the shift and from then on hands it the
// frame time, the mouse and the button clicks.
class THotelGame : public TGameBase {
 public:
  ~THotelGame() override;

  void Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
            const std::string& xmlPath, Recreate recreate) override;
  void Load() override;
  void UpdateF(float seconds) override;
  void MouseMove(int x, int y) override;
  void MouseDrag(int x, int y) override;
  void MouseDown(int x, int y, int button, int clicks) override;
  void MouseUp(int x, int y, int button, int clicks) override;
  using TGameBase::MouseDown;
  using TGameBase::MouseUp;
  void OnButtonClick(const ButtonPtr& button) override;
  void RemovedFromManager(Kit::WidgetManager* manager) override;
  void GetResourceGroups(std::vector<std::string>& groups,
                         std::vector<std::string>& atlases) override;

  std::shared_ptr<THotelGame> GetHotelGameSelf() const;
  const std::string& GetLevelName() const { return mLevelName; }
  const std::shared_ptr<THotel>& GetHotel() const { return mHotel; }

  // The scene's group mask for a stage: one bit per ordinary stage, bit 10
  // for the endless stage.
  static std::int32_t StageGroupMask(int stage, bool endless);

 protected:
  std::shared_ptr<THotel> mHotel;
  // The shift could not be set up: the next frame goes back to the level
  // map.
  bool mReturnToMap = false;
};
