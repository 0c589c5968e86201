#pragma once

// A stage of the game's own Level_00.xml (stage 0 unless a test names
// another), as the build packs it, set up by the hotel core with the game's
// own pictures.
#include "hotel/core/ShiftFixture.h"

#include "hotel/building/THotelRoom.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/THotelImpl.h"
#include "resources/ResourceManager.h"
#include "support/GameLevelData.h"
#include "support/ImageMemoryBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace GameLevelTest {

inline const std::string kBuildDir = KIT_GAMEDATA_DIR;

class GameLevelSetUpTest : public ShiftTest::ShiftFixture {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    ASSERT_TRUE(KitTest::MountGamePak(kBuildDir, false, why)) << why;
  }
  // The game's own pictures, so that the level's image clips are made as
  // the game makes them.
  void SetUp() override {
    ShiftFixture::SetUp();
    mRegistry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
    mRegistry.SetResourceManager(resources);
    std::string why;
    ASSERT_TRUE(KitTest::LoadLevelResources(*resources, 0, false, why)) << why;
    const auto scene = screen->GetScene();
    ASSERT_TRUE(KitTest::LoadStage(host->session, *scene, 0, stage, why)) << why;
    ChangeLevel(*scene);
    Start();
    shift = std::dynamic_pointer_cast<THotelImpl>(hotel);
  }

  // A test's own change to the loaded level, before the shift is made.
  virtual void ChangeLevel(Kit::Scene&) {}

  // Frames of the screen as the game runs them: its clips animate, the
  // shift runs, and the screen is drawn (a picture's end of play, such as
  // a lift door's, is seen when it is drawn).
  void Frame(int frames = 1, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) {
      screen->UpdateF(dt);
      hotel->Update(dt);
      mGraphics.Clear();
      screen->Draw(mGraphics);
    }
  }

  // Frames of a tenth of a second until the condition holds; false when
  // that much play (a minute unless told) goes by without it.
  bool StepUntil(const std::function<bool()>& done, float seconds = 60.0f) {
    for (int i = 0; i < static_cast<int>(seconds * 10.0f); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // The stage's first guest, once it stands at its desk, given room 1 on
  // the top floor and on its way there; empty when none comes in a minute.
  std::shared_ptr<THotelCustomer> FirstGuestSentToRoomOne() {
    if (!StepUntil([this] { return !shift->GetCustomers().empty(); })) return nullptr;
    const auto guest = shift->GetCustomers().front();
    if (!StepUntil(
            [&] { return guest->GetState() == ECustomerState::InReception && !guest->IsMoving(); }))
      return nullptr;
    const auto room = shift->GetRooms().at(1);
    room->SetCustomer(guest);
    guest->AssignRoom(room);
    guest->MoveToRoom();
    return guest;
  }

  // The player's order on a clickable area of the building, by its name,
  // as a click on it gives.
  void Queue(const std::string& name) {
    const auto& buttons = shift->GetDefinitionButtons();
    const auto button = buttons.find(std::wstring(name.begin(), name.end()));
    ASSERT_NE(button, buttons.end()) << name;
    shift->QueueAction(name, button->second, nullptr);
    ASSERT_FALSE(shift->GetActionQueue()->empty()) << name << " is queued";
  }

  // The points the head-up display shows.
  int HudPoints() const { return std::stoi(Text(*screen, "HUD.PointCount")); }

  static constexpr int kEndlessStage = KitTest::kEndlessStage;
  int stage = 0;
  std::shared_ptr<Kit::ResourceManager> resources = std::make_shared<Kit::ResourceManager>();
  std::shared_ptr<THotelImpl> shift;
};

}  // namespace GameLevelTest
