#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "hiddenobject/BaseObject.h"
#include "app/core/Color.h"

namespace Kit {

class ItemContainer;
class TCommandManager;
class TImageExRenderable;

// A thing the player can pick up. Its state says where it is, which of its
// three pictures it shows, who draws it and in which coordinates its
// position is held:
//   0 lying in the location: the lying picture, drawn by its clip, window
//     coordinates;
//   1 in the inventory: the icon, drawn by its container through the GUI
//     graphics, game coordinates;
//   2 carried on the pointer: the icon, drawn by its clip through the GUI
//     graphics, window coordinates mapped to game coordinates when drawn;
//   3 placed into a slot: its own picture, drawn by the container, window
//     coordinates;
//   4 its own picture held in game coordinates;
//   5 no state yet (during construction and loading).
class Item : public BaseObject {
 public:
  enum State : int {
    kLying = 0,
    kInInventory = 1,
    kInHand = 2,
    kInSlot = 3,
    kOwnPicture = 4,
    kNoState = 5
  };
  using MoveHook = std::function<void(std::shared_ptr<TTransformTree>, TCommandManager&)>;

  // Made by loading: no pictures, empty sounds.
  Item();
  Item(const char* name, const char* parentPath, std::weak_ptr<Scene> scene,
       const std::string& layImageId, const std::string& iconImageId, const std::string& texImageId,
       const std::string& pickSoundId, const std::string& dropSoundId);
  // Gives the pointer back when the item dies in the hand.
  ~Item() override;

  TClipContent* Clone() override { return nullptr; }
  bool CreateButton(bool recreate) override;
  void DrawObject(Graphics* g) override;
  void OnPress() override;
  void OnRightPress() override {}
  void OnMouseEnter() override;
  void OnMouseLeave() override;
  virtual void SetPixelHit(bool on);
  virtual void MoveTo(float x, float y);

  // The sounds, the cursor, the picture and the drawing path of the state.
  void SetState(int state);
  // The state's picture, size and coordinates only; false for the states
  // drawn unfiltered (0 and 1).
  bool ApplyState(int state, bool moveCoordinates);
  void SetFiltering(bool on);
  bool CreateIconButton();
  // Lets the front particles die out.
  void StopFrontParticles();
  void PlayPickSound();
  void PlayDropSound();

  std::shared_ptr<TImageExRenderable> mTexImage;
  std::shared_ptr<TImageExRenderable> mIconImage;
  std::shared_ptr<TImageExRenderable> mLayImage;
  std::shared_ptr<HGE::hgeParticleSystem> mBackParticles;
  std::shared_ptr<HGE::hgeParticleSystem> mFrontParticles;
  std::shared_ptr<TImageExRenderable> mVisual;
  std::string mType;
  std::weak_ptr<ItemContainer> mContainer;
  bool mNoHoverText = false;
  bool mPickable = true;
  int mState = kLying;
  std::array<std::string, 4> mHitImages;
  std::string mPickSound;
  std::string mDropSound;
  std::string mGatherSound;
  float mScale = 1.0f;
  float mScaleFactor = 1.0f;
  Color mColor{255, 255, 255, 255};
  bool mGlow = false;
  MoveHook mMoveHook;

 private:
  void ShowPicture(const std::shared_ptr<TImageExRenderable>& picture);
  void MoveParticlesTo(float x, float y);
  KitTransform2D DrawingMatrix() const;
};

}  // namespace Kit
