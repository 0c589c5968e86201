// The clickable areas of the first hotel's building against what is drawn
// there: for each room's door and each fixture (the shelves, the laundry
// chute, the bin) the opaque pixels of its picture, where the frame drew
// it, and the area a click on it is taken by; the same for the guests
// waiting at the desks and their luggage on the rack. A click at the
// middle of the picture is taken, one a little outside it on any side is
// not, and the picture stands out against the building behind it.
#include "hotel/core/GameLevelFixture.h"

#include "clip/ClipBase.h"
#include "clip/sVar.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggage.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/DrawnArea.h"
#include "hotel/core/TTutorial.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using GameLevelTest::GameLevelSetUpTest;

using DrawnArea::ExpectClickableAsDrawn;
using DrawnArea::ExpectStandsOut;

class ClickableAreasTest : public GameLevelSetUpTest {
 protected:
  DrawnArea::Box Drawn(const std::shared_ptr<Kit::ClipBase>& clip) const {
    return DrawnArea::Frame(mGraphics).Drawn(clip);
  }
  void StartPlay() {
    Frame(1);
    ClosePanel(OpenedPanel());
    Frame(8);
  }
};

TEST_F(ClickableAreasTest, EveryDoorAndFixtureIsClickableWhereItIsDrawnAndNowhereElse) {
  StartPlay();
  const auto& buttons = shift->GetDefinitionButtons();
  ASSERT_FALSE(buttons.empty());
  int audited = 0;
  for (const auto& [wide, button] : buttons) {
    const std::string name(wide.begin(), wide.end());
    std::string path;
    screen->GetScene()->mVars.at(name)->GetString("clip", path, "");
    const auto holder = Clip(path);
    if (!holder || !holder->FindChild("Image")) continue;
    ++audited;
    ExpectClickableAsDrawn(name, Drawn(holder->FindChild("Image")),
                           [&](int x, int y) { return button->mWidget->Contains(x, y); });
  }
  EXPECT_GE(audited, 7) << "the two doors of the first night and the five fixtures";
}

// The guests waiting at the desks, and the luggage each puts on the rack
// once it has a room.
TEST_F(ClickableAreasTest, WaitingGuestsAndTheirLuggageAreClickableWhereTheyAreDrawn) {
  StartPlay();
  if (const auto tutorial = hotel->GetTutorial()) tutorial->Skip();
  ASSERT_TRUE(StepUntil([this] {
    int waiting = 0;
    for (const auto& guest : shift->GetCustomers())
      waiting += guest->GetState() == ECustomerState::InReception && !guest->IsMoving();
    return waiting >= 2;
  })) << "two guests wait at the desks";
  Frame(1);
  std::vector<std::shared_ptr<THotelCustomer>> waiting;
  for (const auto& guest : shift->GetCustomers())
    if (guest->GetState() == ECustomerState::InReception && !guest->IsMoving())
      waiting.push_back(guest);
  for (const auto& guest : waiting) {
    ExpectClickableAsDrawn(guest->GetClip()->GetName(), Drawn(guest->GetAnimationClip()),
                           [&](int x, int y) { return guest->HitTest(x, y); });
    ExpectStandsOut(guest->GetClip()->GetName(), Drawn(guest->GetAnimationClip()));
  }
  // Given rooms, the guests leave their luggage on the rack.
  for (std::size_t i = 0; i < waiting.size() && i < 2; ++i) {
    const auto room = shift->GetRooms().at(static_cast<int>(i) + 1);
    room->SetCustomer(waiting[i]);
    waiting[i]->AssignRoom(room);
    waiting[i]->MoveToRoom();
  }
  Frame(1);
  for (std::size_t i = 0; i < waiting.size() && i < 2; ++i) {
    const auto luggage = waiting[i]->GetLuggage();
    ASSERT_NE(luggage, nullptr);
    const std::string what = waiting[i]->GetClip()->GetName() + " luggage";
    ExpectClickableAsDrawn(what, Drawn(luggage->GetIconClip()),
                           [&](int x, int y) { return luggage->HitTest(x, y); });
    ExpectStandsOut(what, Drawn(luggage->GetIconClip()));
  }
}

}  // namespace
