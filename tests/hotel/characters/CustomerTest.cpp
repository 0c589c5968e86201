/*
 * Checks a hotel guest apart from any level: its patience meter, debug traces, deselect callback,
 * countdown, hit area and hold on a reception place. Each test builds a guest on a clip tree made
 * in code, drives it with direct calls, and reads the results from the clip, from counters that
 * its callbacks raise, or from the captured console lines. The console is shared by the whole
 * process, so the fixture swaps its own in before a test and puts the former one back afterwards.
 */
#include "hotel/characters/TCustomer.h"

#include "hotel/building/TReception.h"
#include "hotel/core/TPatience.h"

#include "animation/TImageExRenderable.h"
#include "app/core/DebugConsole.h"
#include "clip/Clip.h"
#include "clip/TGraph.h"
#include "support/AnimationTestSupport.h"
#include "support/ImageMemoryBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Guests on detached clips: "Ghoul" with a patience meter of three hearts
// and a body whose 8 x 8 picture is its hit area. The debug console keeps
// what it is shown.
class CustomerTest : public testing::Test, public KitTest::ContentFixture {
 protected:
  // Registers the picture under its name, then ties record and image to each other by hand, so no
  // file is loaded. All pixels have every bit set, which makes them opaque in any channel order,
  // so the whole 8 x 8 area can be hit.
  void SetUp() override {
    auto image = std::make_shared<KitTest::ImageMemoryImage>();
    const std::vector<std::uint32_t> pixels(8 * 8, 0xFFFFFFFF);
    ASSERT_TRUE(image->CreateFromPixels(8, 8, pixels.data()));
    mResources->AddImage("IMAGE_BODY", 8, 8);
    Kit::ResourceManager::ImageRes* const record = mResources->FindImageRes("IMAGE_BODY");
    record->mImage = image;
    image->SetResource(record);
    record->mCelWidth = 8;
    record->mCelHeight = 8;
    // The line arrives as a view, so it is copied into a string before it is kept.
    mPrevious = Kit::SetDebugConsole([this](std::int32_t category, std::string_view line) {
      lines.emplace_back(category, std::string(line));
    });
  }
  // The installed lambda holds this fixture's address, so it must be gone before the fixture is.
  // Guests local to a test die earlier, and their last traces still land in the list.
  void TearDown() override { Kit::SetDebugConsole(mPrevious); }

  // Each call overwrites the clip and body members, so they belong to the latest guest only. The
  // children with null content serve as named places in the tree. Setup is checked with EXPECT
  // because ASSERT returns void and would not compile in a function that returns a value.
  std::shared_ptr<TCustomer> Make(const std::string& name = "Ghoul") {
    clip = Kit::Clip::CreateDetached(name);
    clip->SetPosition(100.0f, 200.0f);
    const auto health = clip->AddChild(std::shared_ptr<Kit::TClipContent>(), "Health");
    for (const char* heart : {"Heart0", "Heart1", "Heart2"})
      health->AddChild(std::shared_ptr<Kit::TClipContent>(), heart)
          ->AddChild(std::shared_ptr<Kit::TClipContent>(), "Icon");
    clip->AddChild(std::shared_ptr<Kit::TClipContent>(), "AnimIdle");
    body = clip->AddChild(std::make_shared<Kit::TImageExRenderable>("IMAGE_BODY"), "Body");
    auto customer = std::make_shared<TCustomer>();
    EXPECT_TRUE(customer->Setup(customer, {}, clip, nullptr));
    return customer;
  }
  // The node has no links, so it suits placing a guest or moving to where it already stands, not
  // walking a route.
  static TCharacter::NodePtr MakeNode(const std::string& name, float x, float y) {
    auto node = std::make_shared<Kit::TGraphNode>();
    node->mName = name;
    node->mX = x;
    node->mY = y;
    return node;
  }
  // The callback keeps a reference to the caller's counter, so the counter must outlive the place.
  // The caller must also hold the returned pointer, since the guest does not keep its place alive.
  std::shared_ptr<TReceptionSlot> Place(int& releases) {
    auto place = std::make_shared<TReceptionSlot>();
    place->mNode = MakeNode("Room01Guest", 300.0f, 400.0f);
    place->mOnRelease = [&releases] { ++releases; };
    return place;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& [category, line] : lines) texts.push_back(line);
    return texts;
  }

  std::shared_ptr<Kit::Clip> clip;
  Kit::ClipBase::Ptr body;
  std::vector<std::pair<std::int32_t, std::string>> lines;

 private:
  Kit::DebugConsole mPrevious;
};

TEST_F(CustomerTest, SetUpGivesAFullMeterNoActionAndATrace) {
  const auto guest = Make();
  ASSERT_NE(guest->GetPatience(), nullptr);
  EXPECT_EQ(guest->GetPatience()->miLevel, 3);
  EXPECT_EQ(guest->GetPatience()->GetClip(), clip->FindChild("Health"));
  EXPECT_EQ(guest->GetAction(), ECharacterAction::None);
  EXPECT_FLOAT_EQ(guest->GetTimer(), 0.0f);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, 0);
  EXPECT_EQ(lines[0].second, "Ghoul( 0): Created") << "the factory's pointer is the only owner";
}

TEST_F(CustomerTest, TracesNameTheClipAndCountTheOtherOwners) {
  auto guest = Make();
  auto held = guest;
  lines.clear();
  // Both guest and held own the customer, so the count shown is 1. The trace is written although
  // there is no character to move.
  guest->MoveCharacterTo(nullptr, MakeNode("Lobby", 0, 0), {});
  guest->PlaceCharacterAt(nullptr, MakeNode("Desk", 10, 20), {});
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"Ghoul( 1): Moving to Lobby", "Ghoul( 1): Placing at Desk"}));
  lines.clear();
  guest.reset();
  EXPECT_TRUE(lines.empty());
  held.reset();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Ghoul( 0): Destroyed"}));

  lines.clear();
  // The returned pointer is dropped, so the guest dies at the end of this statement and both lines
  // are there to compare.
  Make("");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"( 0): Created", "( 0): Destroyed"}));
  lines.clear();
  {
    // This guest was never set up and no shared pointer owns it, yet tracing must work and show 0.
    // The inner block ends its life before the lines are read.
    TCustomer unnamed;
    unnamed.Trace("%d pieces", 3);
  }
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"<unnamed>( 0): 3 pieces", "<unnamed>( 0): Destroyed"}));
}

TEST_F(CustomerTest, WithoutAConsoleTracesGoNowhere) {
  Kit::SetDebugConsole(nullptr);
  Make();
  Kit::ShowMessage(3, "%s", "lost");
  EXPECT_TRUE(lines.empty());
}

TEST_F(CustomerTest, DeselectingRunsTheCallbackOnce) {
  const auto guest = Make();
  int calls = 0;
  guest->SetOnDeselect([&calls] { ++calls; });
  guest->SetSelected(true);
  guest->SetSelected(true);
  EXPECT_EQ(calls, 0) << "selecting never calls it";
  guest->SetSelected(false);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(guest->IsSelected());
  guest->SetSelected(true);
  guest->SetSelected(false);
  EXPECT_EQ(calls, 1) << "taken out by the first call";
}

// Frames of 0.1 s leave 0.15, then 0.05, and the third passes zero, where the timer stops at 0
// instead of going negative. The guest's action is still None here, so the countdown does not
// depend on it.
TEST_F(CustomerTest, TheCountdownFiresOnceAtZero) {
  const auto guest = Make();
  std::vector<std::string> fired;
  TCustomer::SetTimer(guest, 0.25f, [&fired] { fired.push_back("early"); });
  TCustomer::SetTimer(guest, 0.25f, [&fired] { fired.push_back("late"); });
  guest->Update(0.1f);
  guest->Update(0.1f);
  EXPECT_TRUE(fired.empty());
  guest->Update(0.1f);
  EXPECT_EQ(fired, (std::vector<std::string>{"late"})) << "the first was replaced uncalled";
  EXPECT_FLOAT_EQ(guest->GetTimer(), 0.0f);
  guest->Update(0.1f);
  EXPECT_EQ(fired.size(), 1u);
  TCustomer::SetTimer(guest, 0.0f, [&fired] { fired.push_back("next"); });
  EXPECT_EQ(fired.size(), 1u);
  // No time passes, yet the callback runs. The timer also read 0 during the idle update above, so
  // a zero by itself does not mean that something is due.
  guest->Update(0.0f);
  EXPECT_EQ(fired.back(), "next") << "0 seconds fire on the next update";
}

TEST_F(CustomerTest, InItsRoomTheGuestStandsOnItsPlaceAndCannotBeHit) {
  const auto guest = Make();
  int releases = 0;
  const auto place = Place(releases);
  guest->SetPlace(place);
  ASSERT_TRUE(guest->SetHitClip(body));
  ASSERT_TRUE(guest->HitTest(100, 196));
  guest->SetAction(ECharacterAction::Idle, 0);
  guest->MoveToRoom();
  EXPECT_EQ(guest->GetCurrentNode(), place->mNode);
  EXPECT_FLOAT_EQ(clip->GetPosition().x, 300.0f);
  // The first point is the earlier hit, 4 above the clip's position, carried over to the new
  // position (300, 400); the second is the old spot itself.
  for (const auto& [x, y] : {std::pair{300, 396}, {100, 196}, {0, 0}})
    EXPECT_FALSE(guest->HitTest(x, y)) << x << ", " << y;
  EXPECT_FLOAT_EQ(guest->GetHitWidth(), 0.0f);
  EXPECT_EQ(releases, 0);
}

TEST_F(CustomerTest, LeavingHidesTheMeterAndReleasesThePlaceOnce) {
  const auto guest = Make();
  int releases = 0;
  const auto place = Place(releases);
  guest->SetPlace(place);
  guest->Leave();
  EXPECT_EQ(releases, 1);
  // Passes whether the meter was detached from the guest's clip or just hidden; the next check
  // reaches it through the patience object instead.
  EXPECT_FALSE(clip->FindChild("Health") && clip->FindChild("Health")->IsVisible());
  EXPECT_FALSE(guest->GetPatience()->GetClip()->IsVisible());
  EXPECT_EQ(guest->GetPlace(), nullptr);
  guest->ReleasePlace();
  EXPECT_EQ(releases, 1);
}

TEST_F(CustomerTest, HidingInTheRoomReleasesThePlaceAndGoesOn) {
  const auto guest = Make();
  int releases = 0;
  const auto place = Place(releases);
  guest->SetPlace(place);
  ASSERT_TRUE(guest->SetHitClip(body));
  int done = 0;
  guest->HideInRoom(nullptr, [&done] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(guest->HitTest(100, 196));
}

TEST_F(CustomerTest, APlaceThatIsGoneIsOnlyForgotten) {
  const auto guest = Make();
  int releases = 0;
  auto place = Place(releases);
  guest->SetPlace(place);
  // This was the last owner, so the slot is destroyed here. Its release callback must not run,
  // neither now nor in the call that follows.
  place.reset();
  guest->ReleasePlace();
  EXPECT_EQ(releases, 0);
  EXPECT_EQ(guest->GetPlace(), nullptr);
}

TEST_F(CustomerTest, MovingNoCharacterGoesOnAtOnce) {
  const auto guest = Make();
  int done = 0;
  guest->MoveCharacterTo(nullptr, MakeNode("Lobby", 0, 0), [&done] { ++done; });
  EXPECT_EQ(done, 1);
  guest->SetAction(ECharacterAction::Idle, 0);
  const auto node = MakeNode("Here", 5, 5);
  guest->PlaceAtNode(node);
  // The guest is passed as the character to move, and its current node is the very same object as
  // the target, so the callback runs before the call returns, with no update.
  guest->MoveCharacterTo(guest, node, [&done] { ++done; });
  EXPECT_EQ(done, 2) << "already there";
}

}  // namespace
