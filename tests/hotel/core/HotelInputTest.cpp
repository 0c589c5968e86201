// A press on a clickable area of the building: the markers of the queued
// actions over it take the press first, and only a press that none of
// them takes queues the area's own action.
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "support/MouseZoom.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

namespace ShiftTest {
namespace {

class HotelInputTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    mRegistry.SetZoomManager(zoom);
    Start();
  }
  // The room's area as the widget manager presses it, with the pointer at
  // the point.
  void PressRoom(const Kit::KitVector2& at) {
    zoom->mMouse = at;
    const std::shared_ptr<TButton> area = screen->FindButton("Room01Def");
    ASSERT_TRUE(area && area->mWidget && area->mWidget->mLeftPress);
    area->mWidget->mLeftPress();
  }
  Kit::KitVector2 OnMarker(std::size_t i) const {
    const auto& action = (*Impl().GetActionQueue())[i];
    const Kit::KitVector2 at = action->mMarker->FindChild("Background")->GetWorldPosition();
    return {at.x + 5.5f, at.y + 5.5f};
  }

  std::shared_ptr<KitTest::MouseZoom> zoom = std::make_shared<KitTest::MouseZoom>();
};

TEST_F(HotelInputTest, AMarkerUnderThePointerTakesThePressBeforeTheAreaBehindIt) {
  const Kit::KitVector2 away(2.0f, 700.0f);
  PressRoom(away);
  const auto& queue = *Impl().GetActionQueue();
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0]->msName, "Room01Def");
  const struct {
    bool onMarker;
    std::size_t actions;
    bool firstCancelled;
  } presses[] = {{true, 1u, true}, {true, 1u, false}, {false, 2u, false}};
  for (const auto& press : presses) {
    PressRoom(press.onMarker ? OnMarker(0) : away);
    ASSERT_EQ(queue.size(), press.actions);
    EXPECT_EQ(queue[0]->mbCancelled, press.firstCancelled);
  }
}

TEST_F(HotelInputTest, APressIsTakenOnlyOnAMarker) {
  PressRoom({2.0f, 700.0f});
  zoom->mMouse = OnMarker(0);
  EXPECT_TRUE(hotel->OnPress(static_cast<int>(zoom->mMouse.x), static_cast<int>(zoom->mMouse.y)));
  zoom->mMouse = {2.0f, 700.0f};
  EXPECT_FALSE(hotel->OnPress(2, 700));
}

}  // namespace
}  // namespace ShiftTest
