#pragma once

#include "hotel/building/TDoorBase.h"

// A door whose image slides in a straight line between the door clip's
// children "Open" and "Close" at the door's speed (the generic elevator's
// doors). Its commands complete when the image arrives.
class TSlidingDoor : public TDoorBase {
 public:
  static std::shared_ptr<TSlidingDoor> Create(const std::shared_ptr<Kit::ClipBase>& clip,
                                              const std::shared_ptr<IGame>& game,
                                              std::int32_t state);

  // Snaps the image to the end of the state at once.
  void SetState(std::int32_t state) override;
  void Update(float dt) override;
  virtual void Setup(const std::shared_ptr<TSlidingDoor>& self, std::int32_t state,
                     const std::shared_ptr<Kit::ClipBase>& clip,
                     const std::shared_ptr<IGame>& game);

  float GetPosX() const { return mfPosX; }
  float GetPosY() const { return mfPosY; }

 private:
  bool CanSlide() const { return mImage && mOpenMarker && mCloseMarker; }
  void PlaceImage();

  float mfPosX = 0.0f;
  float mfPosY = 0.0f;
  std::shared_ptr<Kit::ClipBase> mOpenMarker;
  std::shared_ptr<Kit::ClipBase> mCloseMarker;
};
