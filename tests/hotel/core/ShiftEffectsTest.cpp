/*
 * Checks the timed effects of a shift: clips moved over a distance, stars that fly to the points
 * display, the list of floor requests and the pairing of two callbacks. The fixture starts a shift
 * on top of the shared services, and the tests call THotelImpl directly. Time passes through the
 * command manager, so a test sees what was scheduled and when it ended without playing a whole
 * shift.
 */
#include "clip/TCommandManager.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TRequest.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

namespace ShiftTest {
namespace {

class ShiftEffectsTest : public ServicesFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, because Start makes the shift from the screen prepared there.
    ServicesFixture::SetUp();
    Start();
  }
  // The shift's own scheduler, stepped alone.
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Impl().GetCommandManager()->Update(dt);
  }
  Kit::ClipBase::Ptr Effects() const { return Clip("_root.MovableEffects"); }
};

TEST_F(ShiftEffectsTest, AMovedClipCoversTheDistanceInItsTimeWithoutASnap) {
  const Kit::ClipBase::Ptr clip = Clip("_root.Potion");
  Impl().MoveClip(clip, Kit::KitVector2(100.0f, 100.0f), Kit::KitVector2(300.0f, 200.0f), 1.0f);
  // The clip stands at the start point as soon as the call returns, before a frame has run.
  EXPECT_FLOAT_EQ(clip->GetWorldPosition().x, 100.0f);
  Run(4, 0.25f);
  EXPECT_NEAR(clip->GetWorldPosition().x, 300.0f, 1e-3f);
  EXPECT_NEAR(clip->GetWorldPosition().y, 200.0f, 1e-3f);
  // A second further second shows that the clip stays at its target and does not overshoot.
  Run(4, 0.25f);
  EXPECT_NEAR(clip->GetWorldPosition().x, 300.0f, 1e-3f);
}

TEST_F(ShiftEffectsTest, ARoomsStarsFlyAQuarterSecondApartToThePoints) {
  Impl().CollectStarEffect(Impl().GetRooms().at(1));
  ASSERT_EQ(Effects()->GetChildCount(), 3);
  const std::string first = Effects()->GetChild(0)->GetName();
  // The number is read from the first name, so the test does not depend on how many effects were
  // made earlier.
  const int counter = std::stoi(first.substr(std::string("MovableEffect").size()));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Effects()->GetChild(i)->GetName(), "MovableEffect" + std::to_string(counter + i));
    EXPECT_EQ(Effects()->GetChild(i)->GetChildCount(), 1);
  }
  // 0.3 s in, the second star has left and the third has not.
  Run(3, 0.1f);
  EXPECT_TRUE(Effects()->GetChild(1)->IsVisible());
  const Kit::ClipBase::Ptr third = Effects()->GetChild(2);
  // The clock is now at 1.3 s. The first star has landed and its holder is hidden and emptied,
  // while the third, which left at 0.5 s, is still flying.
  Run(10, 0.1f);
  EXPECT_NEAR(Effects()->GetChild(0)->GetWorldPosition().x, 730.0f, 0.5f);
  EXPECT_NEAR(Effects()->GetChild(0)->GetWorldPosition().y, 718.0f, 0.5f);
  EXPECT_FALSE(Effects()->GetChild(0)->IsVisible());
  EXPECT_EQ(Effects()->GetChild(0)->GetChildCount(), 0);
  EXPECT_EQ(third->GetChildCount(), 1);
  Run(5, 0.1f);
  EXPECT_EQ(third->GetChildCount(), 0);
  // Landed stars leave their empty holders behind in the container.
  EXPECT_EQ(Effects()->GetChildCount(), 3);
}

TEST_F(ShiftEffectsTest, AnEffectWithoutItsTemplateOrContainerSchedulesNothing) {
  const std::size_t commands = Impl().GetCommandManager()->GetCommandCount();
  Impl().PlayMovableEffect("Missing", 0.0f, 1.0f, 0, 0, 10, 10);
  // Renaming the container makes its path fail to resolve, so this call has a template but nowhere
  // to put it.
  Effects()->SetName("Elsewhere");
  Impl().PlayMovableEffect("CollectStarEffect", 0.0f, 1.0f, 0, 0, 10, 10);
  EXPECT_EQ(Impl().GetCommandManager()->GetCommandCount(), commands);
  Clip("_root.Elsewhere")->SetName("MovableEffects");
  Impl().PlayMovableEffect("CollectStarEffect", 0.0f, 1.0f, 0, 0, 10, 10);
  Impl().PlayMovableEffect("CollectStarEffect", 0.0f, 1.0f, 0, 0, 10, 10);
  // The counter moved on by one for each effect made, and by no other.
  const std::string a = Effects()->GetChild(0)->GetName();
  const std::string b = Effects()->GetChild(1)->GetName();
  const std::size_t digits = std::string("MovableEffect").size();
  EXPECT_EQ(std::stoi(b.substr(digits)), std::stoi(a.substr(digits)) + 1);
}

TEST_F(ShiftEffectsTest, FloorRequestsAreRemovedByGuestAndRequestTogether) {
  const auto a = std::make_shared<TRequest>();
  const auto b = std::make_shared<TRequest>();
  Impl().AddFloorRequest(nullptr, a);
  Impl().AddFloorRequest(nullptr, b);
  Impl().AddFloorRequest(nullptr, a);
  // A new request with the same null guest matches no entry, so the guest alone is not enough.
  Impl().RemoveFloorRequest(nullptr, std::make_shared<TRequest>());
  EXPECT_EQ(Impl().GetFloorRequests().size(), 3u);
  // Both entries of a go in one call, which takes the list from three to one.
  Impl().RemoveFloorRequest(nullptr, a);
  ASSERT_EQ(Impl().GetFloorRequests().size(), 1u);
  EXPECT_EQ(Impl().GetFloorRequests().front().second, b);
}

TEST_F(ShiftEffectsTest, BothCallbacksRunInOrderAndAnEmptyOneIsPassedOver) {
  std::string calls;
  THotelImpl::CallBoth([&] { calls += "1"; }, [&] { calls += "2"; });
  THotelImpl::CallBoth(nullptr, [&] { calls += "b"; });
  THotelImpl::CallBoth([&] { calls += "a"; }, nullptr);
  EXPECT_EQ(calls, "12ba");
}

}  // namespace
}  // namespace ShiftTest
