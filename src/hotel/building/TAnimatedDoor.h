#pragma once

#include "hotel/building/TDoorBase.h"

// A door whose image plays its cel animation forwards to open and
// backwards to close. Its commands complete when the animation starts.
class TAnimatedDoor : public TDoorBase {
 public:
  // Plays the animation towards the end of the state.
  void SetState(std::int32_t state) override;
  void Update(float dt) override;

 protected:
  // Init, then the image stands still.
  void SetupAnimated(const std::shared_ptr<TDoorBase>& self, std::int32_t state,
                     const std::shared_ptr<Kit::ClipBase>& clip,
                     const std::shared_ptr<IGame>& game);
  virtual void OnOpening() {}
  virtual void OnClosing() {}
  // Plays the clip's cel animation and calls onEnd when it has run; a clip
  // without an animated image (one cel or none) calls it at once.
  static void PlayCels(const std::shared_ptr<Kit::ClipBase>& clip, bool backwards,
                       std::function<void()> onEnd);
  static void StopCels(const std::shared_ptr<Kit::ClipBase>& clip);

 private:
  void OnAnimationEnd(std::int32_t state);
};
