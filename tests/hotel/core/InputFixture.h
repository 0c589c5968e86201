#pragma once

#include "hotel/building/THotelRoom.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/THotelImpl.h"

#include "animation/TImageExRenderable.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "resources/ResourceManager.h"
#include "support/ImageMemoryBackend.h"
#include "support/MouseZoom.h"

#include "ShiftFixture.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace InputTest {

// The level tests/data/hotel/Input.xml in play, its two guests waiting at
// the desk, the pointer pressed, moved and let go as the hotel screen
// passes it on. With the key the level also has a "Key" clip.
class InputFixture : public ShiftTest::ShiftFixture {
 protected:
  InputFixture() { levelFile = "hotel/Input.xml"; }
  void SetUp() override {
    // Every picture of the level is one 40 x 40 opaque image, hit-tested on
    // its pixels where that is the rule.
    mResources->AddImage("IMAGE_GUEST", 40, 40);
    auto image = std::make_shared<KitTest::ImageMemoryImage>();
    std::vector<std::uint32_t> pixels(40 * 40, 0xFFFFFFFF);
    ASSERT_TRUE(image->CreateFromPixels(40, 40, pixels.data()));
    Kit::ResourceManager::ImageRes* record = mResources->FindImageRes("IMAGE_GUEST");
    record->mImage = image;
    image->SetResource(record);
    AddSheet("IMAGE_MARKER", 20.0f, 20.0f, 20.0f, 20.0f);
    mRegistry.SetZoomManager(zoom);
    zoom->mMouse = Kit::KitVector2(-500.0f, -500.0f);
    ShiftFixture::SetUp();
    for (const char* path :
         {"_library.Guest.AnimIdleRight", "_library.Guest.Luggage.Icon.Normal.Icon00",
          "_library.Kitty.AnimIdleRight", "_library.Snare.Run",
          "_root.Characters.Huckster01.AnimIdleRight"})
      Clip(path)->SetContent(std::make_shared<Kit::TImageExRenderable>("IMAGE_GUEST"));
    if (withKey) {
      const auto key = Kit::Clip::CreateDetached("Key");
      screen->GetScene()->mRoot->AddChild(key);
      key->SetVisible(false);
    }
    StartPlaying();
    Step(11);
    ASSERT_EQ(Impl().GetCustomers().size(), 2u);
  }
  std::shared_ptr<THotelCustomer> Guest(int i) const {
    return *std::next(Impl().GetCustomers().begin(), i);
  }
  std::shared_ptr<THotelRoom> Room(int number) const { return Impl().GetRooms().at(number); }
  Kit::KitVector2 At(int i) const { return Guest(i)->GetClip()->GetWorldPosition(); }
  // A point on the pictures of both guests.
  Kit::KitVector2 OnBoth() const { return {At(1).x - 5.0f, At(1).y - 5.0f}; }
  // The pointer as the input manager reports it and as the screen passes
  // it on.
  void Move(const Kit::KitVector2& at) {
    zoom->mMouse = at;
    hotel->OnDrag(static_cast<int>(at.x), static_cast<int>(at.y));
  }
  bool Press(const Kit::KitVector2& at) {
    Move(at);
    return hotel->OnPress(static_cast<int>(at.x), static_cast<int>(at.y));
  }
  void Release(const Kit::KitVector2& at, int button = 0) {
    zoom->mMouse = at;
    hotel->OnRelease(static_cast<int>(at.x), static_cast<int>(at.y), button);
  }
  // Presses on the guest, drags it to the point and lets go there.
  void DragTo(int guest, const Kit::KitVector2& to) {
    const Kit::KitVector2 grab(At(guest).x + (guest == 0 ? -15.0f : 15.0f), At(guest).y - 5.0f);
    ASSERT_TRUE(Press(grab));
    Move(to);
    Release(to);
  }
  std::vector<std::string> QueuedNames() const {
    std::vector<std::string> names;
    for (const auto& action : *Impl().GetActionQueue()) names.push_back(action->msName);
    return names;
  }

  bool withKey = false;
  std::shared_ptr<KitTest::MouseZoom> zoom = std::make_shared<KitTest::MouseZoom>();
};

}  // namespace InputTest
