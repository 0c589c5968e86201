// The intruders of the first hotel a player must click, against what is
// drawn of them: the old lady knocking at a door and the huckster's snare,
// on the stage where both first come. A press at the middle of each
// picture is taken, one a little outside it is not, and each stands out
// against the building behind it.
#include "hotel/core/GameLevelFixture.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/CharacterNames.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/characters/THotelPlayer.h"
#include "hotel/characters/THotelTrap.h"
#include "hotel/core/DrawnArea.h"
#include "hotel/core/TTutorial.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using DrawnArea::ExpectClickableAsDrawn;
using DrawnArea::ExpectStandsOut;
using GameLevelTest::GameLevelSetUpTest;

class IntruderAreasTest : public GameLevelSetUpTest {
 protected:
  void StartPlay() {
    Frame(1);
    ClosePanel(OpenedPanel());
    Frame(8);
    if (const auto tutorial = hotel->GetTutorial()) tutorial->Skip();
  }
  DrawnArea::Box Drawn(const std::shared_ptr<Kit::ClipBase>& clip) const {
    return DrawnArea::Frame(mGraphics).Drawn(clip);
  }
  // Frames until the guest, in its room, asks for something.
  bool AwaitRequest(const std::shared_ptr<THotelCustomer>& guest) {
    return StepUntil([&] {
      const auto request = guest->GetCurrentRequest();
      return guest->GetState() == ECustomerState::Request && request &&
             request->GetState() == ERequestState::Active;
    });
  }
};

class OldLadyAndSnareTest : public IntruderAreasTest {
 protected:
  OldLadyAndSnareTest() { stage = 5; }
};

TEST_F(OldLadyAndSnareTest, TheKnockingOldLadyAndTheLaidSnareAreClickableWhereTheyAreDrawn) {
  StartPlay();
  // She knocks at a top-floor door whose guest waits for something.
  const auto guest = FirstGuestSentToRoomOne();
  ASSERT_NE(guest, nullptr);
  ASSERT_TRUE(AwaitRequest(guest));
  std::shared_ptr<THotelGrannyIntruder> granny;
  ASSERT_TRUE(StepUntil(
      [&] {
        for (const auto& intruder : shift->GetIntruders()) {
          const auto lady = std::dynamic_pointer_cast<THotelGrannyIntruder>(intruder);
          if (lady && !lady->IsMoving() && lady->GetTargetNode() &&
              lady->GetAction() == ECharacterAction::Hit)
            granny = lady;
        }
        return granny != nullptr;
      },
      90.0f))
      << "the old lady knocks at a door";
  Frame(1);
  // She is taken by the box of her idle picture, which serves both ways she
  // faces: the cane she knocks with reaches to one edge of it, and the
  // room it keeps behind her back still takes a press there.
  const bool facesRight = (granny->GetDirection() & ECharacterDirection::Right) != 0;
  ExpectClickableAsDrawn(
      "old lady", Drawn(granny->GetClip()), [&](int x, int y) { return granny->HitTest(x, y); },
      DrawnArea::kAbove | DrawnArea::kBelow | (facesRight ? DrawnArea::kRight : DrawnArea::kLeft));
  ExpectStandsOut("old lady", Drawn(granny->GetClip()));

  std::shared_ptr<THotelTrap> snare;
  ASSERT_TRUE(StepUntil(
      [&] {
        for (const auto& trap : shift->GetTraps())
          if (trap->IsBusy()) snare = trap;
        return snare != nullptr;
      },
      90.0f))
      << "the huckster lays his snare";
  Frame(1);
  ExpectClickableAsDrawn("snare", Drawn(snare->GetClip()), [&](int x, int y) {
    return snare->HitTest(static_cast<float>(x), static_cast<float>(y));
  });
  ExpectStandsOut("snare", Drawn(snare->GetClip()));
}

}  // namespace
