/*
 * Drives sliding doors and hotel doors through queued open and close commands and checks their
 * state, position and callback order after each update. Commands only enter a queue; Update
 * carries them out, so the tests alternate between giving commands and stepping time. A sliding
 * door moves its image between two marker clips and runs callbacks on arrival, whereas an animated
 * hotel door plays its cels forwards or in reverse and runs callbacks when the animation starts.
 * The hotel door fixture must draw and advance the clips before it updates the door.
 */
#include "hotel/building/THotelDoor.h"
#include "hotel/building/TSlidingDoor.h"

#include "support/AnimationTestSupport.h"
#include "animation/TImageExRenderable.h"
#include "clip/Clip.h"
#include "hotel/core/ColorKind.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kit::Clip;
using Kit::ClipBase;

namespace {

// A door clip named name with an "Image" child and, for sliding doors,
// "Open" and "Close" markers 300 units apart on the x axis.
ClipBase::Ptr DoorClip(const std::string& name, bool image = true, bool markers = true) {
  // The two flags leave out the image or the markers, which is how the tests get doors that have
  // nothing to move or nowhere to move it.
  ClipBase::Ptr door = Clip::CreateDetached(name);
  if (image) door->AddChild(Clip::CreateDetached("Image"));
  if (markers) {
    door->AddChild(Clip::CreateDetached("Open"))->SetPosition(300.0f, 0.0f);
    door->AddChild(Clip::CreateDetached("Close"))->SetPosition(0.0f, 0.0f);
  }
  return door;
}

// Records which callbacks ran, in order.
struct Calls {
  // The returned callback keeps a pointer to this object, so the object must stay alive and in
  // place until the door has run its queue.
  std::function<void()> Note(int id) {
    return [this, id] { order.push_back(id); };
  }
  std::vector<int> order;
};

TEST(SlidingDoor, QueuedCommandsOfOneKindCompleteTogetherAndAMovementIsNeverReversed) {
  const auto door = TSlidingDoor::Create(DoorClip("LeftDoor"), nullptr, TDoorBase::Closed);
  door->SetSpeed(100.0f);
  Calls calls;
  door->Open(calls.Note(1));
  door->Close(calls.Note(2));
  door->Open(calls.Note(3));
  // One second at speed 100 covers 100 of the 300 units, so the opening needs three such updates,
  // and the close queued behind it cannot turn the door round on the way.
  door->Update(1.0f);
  EXPECT_EQ(door->GetState(), TDoorBase::Opening);
  EXPECT_FLOAT_EQ(door->GetImage()->GetPosition().x, 100.0f);
  door->Update(1.0f);
  EXPECT_TRUE(calls.order.empty());
  door->Update(1.0f);
  // Both opens complete on arrival; the close waited the whole way.
  EXPECT_EQ(door->GetState(), TDoorBase::Opened);
  EXPECT_EQ(calls.order, (std::vector<int>{1, 3}));
  EXPECT_EQ(door->GetCommandCount(), 1u);
  EXPECT_TRUE(door->IsClosing());
  // The remaining close starts here: 300 - 100 = 200, and the two-second update after it covers
  // the other 200.
  door->Update(1.0f);
  EXPECT_EQ(door->GetState(), TDoorBase::Closing);
  EXPECT_FLOAT_EQ(door->GetImage()->GetPosition().x, 200.0f);
  door->Update(2.0f);
  EXPECT_EQ(door->GetState(), TDoorBase::Closed);
  EXPECT_EQ(calls.order, (std::vector<int>{1, 3, 2}));
  EXPECT_FLOAT_EQ(door->GetImage()->GetPosition().x, 0.0f);
}

TEST(SlidingDoor, ACommandForTheEndItStandsAtCompletesInTheNextUpdate) {
  const auto door = TSlidingDoor::Create(DoorClip("LeftDoor"), nullptr, TDoorBase::Opened);
  EXPECT_FLOAT_EQ(door->GetImage()->GetPosition().x, 300.0f);
  Calls calls;
  door->Open(calls.Note(1));
  EXPECT_TRUE(calls.order.empty());
  // No time has to pass, because there is no distance to cover; the callback still waits for an
  // update and does not run inside Open.
  door->Update(0.0f);
  EXPECT_EQ(calls.order, std::vector<int>{1});
  EXPECT_EQ(door->GetState(), TDoorBase::Opened);
}

TEST(SlidingDoor, SetStateSnapsToTheEndAtOnce) {
  const auto door = TSlidingDoor::Create(DoorClip("LeftDoor"), nullptr, TDoorBase::Closed);
  // At this speed a slide would take 300 seconds, so finding the image at 300 right after SetState
  // proves that it jumped.
  door->SetSpeed(1.0f);
  door->SetState(TDoorBase::Opened);
  EXPECT_EQ(door->GetState(), TDoorBase::Opened);
  EXPECT_FLOAT_EQ(door->GetImage()->GetPosition().x, 300.0f);
  EXPECT_EQ(door->GetCommandCount(), 0u);
}

TEST(SlidingDoor, ASlideOf300AtSpeed150TakesTwoSeconds) {
  const auto door = TSlidingDoor::Create(DoorClip("LeftDoor"), nullptr, TDoorBase::Closed);
  door->SetSpeed(150.0f);
  bool done = false;
  door->Open([&done] { done = true; });
  // Three steps of half a second give 150 * 1.5 = 225 units, short of 300; the fourth step arrives
  // and runs the callback.
  for (int i = 0; i < 3; ++i) door->Update(0.5f);
  EXPECT_FALSE(done);
  EXPECT_FLOAT_EQ(door->GetImage()->GetPosition().x, 225.0f);
  door->Update(0.5f);
  EXPECT_TRUE(done);
}

TEST(DoorName, IsTheDoorClipsNameWithoutAFinalDoor) {
  // Only an ending of exactly "Door" is cut off: "Door" itself leaves an empty name, and "Doorway"
  // stays whole because the word is not at its end.
  const struct {
    const char* clip;
    const char* name;
  } cases[] = {{"LeftDoor", "Left"}, {"Door", ""}, {"Room01", "Room01"}, {"Doorway", "Doorway"}};
  for (const auto& c : cases) {
    EXPECT_EQ(THotelDoor::Create(DoorClip(c.clip), nullptr, TDoorBase::Closed)->GetName(), c.name)
        << c.clip;
  }
  // Without an Image child the name stays empty, although the clip's name alone would give "Left".
  EXPECT_EQ(THotelDoor::Create(DoorClip("LeftDoor", false), nullptr, TDoorBase::Closed)->GetName(),
            "");
}

// A door with nothing to move completes each command in the update after
// it was given, instead of keeping it for ever: an elevator sends Open to
// a door every frame until it is open.
TEST(DoorWithoutImage, CarriesOutItsCommandsAtOnceInsteadOfPilingThemUp) {
  // Each door lacks something different: the image of a hotel door, the image of a sliding door,
  // the markers, and finally the clip itself.
  const std::vector<std::shared_ptr<TDoorBase>> doors = {
      THotelDoor::Create(DoorClip("Door", false), nullptr, TDoorBase::Closed),
      TSlidingDoor::Create(DoorClip("LeftDoor", false), nullptr, TDoorBase::Closed),
      TSlidingDoor::Create(DoorClip("LeftDoor", true, false), nullptr, TDoorBase::Closed),
      THotelDoor::Create(nullptr, nullptr, TDoorBase::Closed)};
  for (const auto& door : doors) {
    Calls calls;
    for (int frame = 0; frame < 100; ++frame) {
      door->Open(calls.Note(1));
      door->Update(0.1f);
    }
    EXPECT_EQ(door->GetCommandCount(), 0u);
    EXPECT_EQ(calls.order.size(), 100u);
    EXPECT_EQ(door->GetState(), TDoorBase::Opened);
    // Commands of different kinds are still taken one per update: the first update ends at Closed,
    // and the second at Opened.
    door->Close(calls.Note(2));
    door->Open(calls.Note(3));
    door->Update(0.1f);
    EXPECT_EQ(door->GetState(), TDoorBase::Closed);
    door->Update(0.1f);
    EXPECT_EQ(door->GetState(), TDoorBase::Opened);
    EXPECT_EQ(calls.order.back(), 3);
  }
}

// Hotel doors on a sheet of four cels played once in 40 hundredths.
class HotelDoorTest : public testing::Test, public KitTest::ContentFixture {
 protected:
  // Four cels of 10 hundredths last 0.4 seconds, so a frame of 0.5 plays a whole animation and one
  // of 0.2 stops halfway. The children get their content before the door is created from the clip.
  void SetUp() override {
    Kit::Image* sheet = AddSheet("IMAGE_DOOR", 128, 32, 32, 32);
    Kit::AnimInfo& anim = sheet->GetResource()->mAnimInfo;
    anim.mAnimType = Kit::AnimOnce;
    anim.mFrameDelay = 10;
    anim.Compute(4, 0, 0, 0);
    clip = Clip::CreateDetached("Room01");
    clip->AddChild(Clip::CreateDetached("Image"))->SetContent(Cels());
    clip->AddChild(Clip::CreateDetached("Frame"))->SetContent(Cels());
    clip->AddChild(Clip::CreateDetached("Plate"))->SetContent(Cels());
    clip->AddChild(Clip::CreateDetached("DND"))->SetContent(Cels());
    door = THotelDoor::Create(clip, nullptr, TDoorBase::Closed);
  }
  static std::shared_ptr<Kit::TImageExRenderable> Cels() {
    return std::make_shared<Kit::TImageExRenderable>("IMAGE_DOOR");
  }
  std::shared_ptr<Kit::TImageExRenderable> Content(const std::string& child) const {
    return std::dynamic_pointer_cast<Kit::TImageExRenderable>(clip->FindChild(child)->GetContent());
  }
  // One frame of the screen: the clips animate, then they are drawn.
  void Frame(float dt) {
    // The clips advance before the door does, so the door's update sees an animation that ended in
    // this same frame and can start the next command at once.
    for (const char* child : {"Image", "Plate", "DND"}) {
      Content(child)->Update(dt);
      Content(child)->Draw(&mGraphics, Kit::KitTransform2D());
    }
    door->Update(dt);
  }

  ClipBase::Ptr clip;
  std::shared_ptr<THotelDoor> door;
};

TEST_F(HotelDoorTest, SetUpStandsStillWithTheSignHiddenAndTheFrameWhite) {
  EXPECT_FALSE(Content("Image")->IsAnimating());
  EXPECT_FALSE(Content("Plate")->IsAnimating());
  EXPECT_FALSE(clip->FindChild("DND")->IsVisible());
  EXPECT_EQ(Content("Frame")->GetInheritedColor(), ColorKindToColor(0));
  // With a Frame child the colour goes to the frame alone; the image keeps the colour of kind 0.
  door->SetColorKind(3);
  EXPECT_EQ(Content("Frame")->GetInheritedColor(), ColorKindToColor(3));
  EXPECT_EQ(Content("Image")->GetInheritedColor(), ColorKindToColor(0));
}

TEST_F(HotelDoorTest, WithoutAFrameTheImageIsTinted) {
  clip->RemoveChild("Frame");
  const auto plain = THotelDoor::Create(clip, nullptr, TDoorBase::Closed);
  plain->SetColorKind(1);
  EXPECT_EQ(Content("Image")->GetInheritedColor(), ColorKindToColor(1));
}

TEST_F(HotelDoorTest, SetStateOpenedPlaysTheOpeningAnimation) {
  // Unlike a sliding door, an animated one does not jump to the end: it reports Opening until its
  // 0.4 seconds of cels have played.
  door->SetState(TDoorBase::Opened);
  EXPECT_EQ(door->GetState(), TDoorBase::Opening);
  EXPECT_TRUE(Content("Image")->IsAnimating());
  EXPECT_FALSE(Content("Image")->mbReversed);
  EXPECT_TRUE(Content("Plate")->IsAnimating());
  Frame(0.5f);
  EXPECT_EQ(door->GetState(), TDoorBase::Opened);
  EXPECT_FALSE(Content("Image")->IsAnimating());
}

TEST_F(HotelDoorTest, AnOpenGivenWhileClosingWaitsAndCompletesWhenItsAnimationStarts) {
  door->SetState(TDoorBase::Opened);
  Frame(0.5f);
  Calls calls;
  door->Close(calls.Note(1));
  door->Update(0.0f);
  // Callbacks of an animated door run as its animation starts.
  EXPECT_EQ(calls.order, std::vector<int>{1});
  EXPECT_EQ(door->GetState(), TDoorBase::Closing);
  EXPECT_TRUE(Content("Image")->mbReversed);
  door->Open(calls.Note(2));
  // After 0.2 of 0.4 seconds the close is still running, so the open stays queued. The next 0.3
  // seconds take it past its end.
  Frame(0.2f);
  EXPECT_EQ(door->GetState(), TDoorBase::Closing);
  EXPECT_EQ(calls.order, std::vector<int>{1});
  Frame(0.3f);
  // The close has ended; the same update starts the opening.
  EXPECT_EQ(door->GetState(), TDoorBase::Opening);
  EXPECT_EQ(calls.order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(Content("Image")->mbReversed);
  Frame(0.5f);
  EXPECT_EQ(door->GetState(), TDoorBase::Opened);
}

TEST_F(HotelDoorTest, AnImageOfOneCelCompletesInTheUpdateThatStartsIt) {
  // A sheet as large as one cel has nothing to play, so a single update of zero length goes
  // through to Opened and runs the callback.
  AddSheet("IMAGE_STILL", 32, 32, 32, 32);
  clip->FindChild("Image")->SetContent(std::make_shared<Kit::TImageExRenderable>("IMAGE_STILL"));
  const auto still = THotelDoor::Create(clip, nullptr, TDoorBase::Closed);
  bool opened = false;
  still->Open([&opened] { opened = true; });
  still->Update(0.0f);
  EXPECT_TRUE(opened);
  EXPECT_EQ(still->GetState(), TDoorBase::Opened);
}

}  // namespace
