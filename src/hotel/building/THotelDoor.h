#pragma once

#include "hotel/building/TAnimatedDoor.h"

// The hotel's door, of its elevators and rooms: an animated door with a
// frame tinted in the room's colour, and a plate and a do-not-disturb sign
// that move with it. Frame, plate and sign are the door clip's children
// "Frame", "Plate" and "DND", each optional.
class THotelDoor : public TAnimatedDoor {
 public:
  static std::shared_ptr<THotelDoor> Create(const std::shared_ptr<Kit::ClipBase>& clip,
                                            const std::shared_ptr<IGame>& game, std::int32_t state);

  virtual void Setup(const std::shared_ptr<THotelDoor>& self, std::int32_t state,
                     const std::shared_ptr<Kit::ClipBase>& clip,
                     const std::shared_ptr<IGame>& game);
  // Also tints the frame (the image when there is no frame).
  void SetColorKind(std::int32_t kind) override;

  const std::shared_ptr<Kit::ClipBase>& GetFrame() const { return mFrame; }
  const std::shared_ptr<Kit::ClipBase>& GetPlate() const { return mPlate; }
  const std::shared_ptr<Kit::ClipBase>& GetSign() const { return mDnd; }

 protected:
  void OnOpening() override;
  void OnClosing() override;

 private:
  void Tint(std::int32_t kind);

  std::shared_ptr<Kit::ClipBase> mFrame;
  std::shared_ptr<Kit::ClipBase> mPlate;
  std::shared_ptr<Kit::ClipBase> mDnd;
};
