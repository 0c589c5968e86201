// The monsters of the game's first hotel on its stage 5, as the build packs
// it, played in process: a phantom flashing its neighbour until the player
// serves that guest, the old lady knocking on a door of the second floor
// until she is sent away, and the huckster laying his snare until the
// player has it cleared.
#include "hotel/core/ShiftFixture.h"

#include "clip/ClipBase.h"
#include "graphics/Graphics.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TItem.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/characters/THotelHucksterIntruder.h"
#include "hotel/characters/THotelTrap.h"
#include "hotel/core/THotelImpl.h"
#include "resources/ResourceManager.h"
#include "support/GameLevelData.h"
#include "support/ImageMemoryBackend.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

const std::string kBuildDir = KIT_GAMEDATA_DIR;
constexpr int kStage = 5;

class MonstersOnStageTest : public ShiftTest::ShiftFixture {
 protected:
  static void SetUpTestSuite() {
    std::string why;
    ASSERT_TRUE(KitTest::MountGamePak(kBuildDir, false, why)) << why;
  }
  void SetUp() override {
    ShiftFixture::SetUp();
    std::srand(7);
    mRegistry.SetRenderer(std::make_shared<KitTest::ImageMemoryRenderer>());
    mRegistry.SetResourceManager(resources);
    std::string why;
    ASSERT_TRUE(KitTest::LoadLevelResources(*resources, 0, false, why)) << why;
    ASSERT_TRUE(KitTest::LoadStage(host->session, *screen->GetScene(), 0, kStage, why)) << why;
    screen->CreateButtons();
    StartPlaying();
    shift = std::dynamic_pointer_cast<THotelImpl>(hotel);
    ASSERT_NE(shift, nullptr);
  }

  // A guest of that configuration at a desk, made as the schedule makes
  // one.
  std::shared_ptr<THotelCustomer> Arrive(const char* config, const char* clip, int desk) {
    auto entry = std::make_shared<THotelImpl::TCustomerInfo>();
    entry->number = 90 + desk;
    entry->configName = config;
    entry->templateName = clip;
    entry->reception = desk;
    const std::size_t before = shift->GetCustomers().size();
    shift->CreateCustomer(entry);
    EXPECT_EQ(shift->GetCustomers().size(), before + 1) << config;
    return shift->GetCustomers().back();
  }
  // The guest dropped on room n: it walks there and asks at its door for
  // its first piece of luggage.
  void SendToRoom(const std::shared_ptr<THotelCustomer>& guest, int number) {
    const auto room = shift->GetRooms().at(number);
    room->SetCustomer(guest);
    guest->AssignRoom(room);
    guest->MoveToRoom();
  }
  // A frame as the hotel screen runs it: the shift, the scene's clips,
  // and the drawing, which moves the pictures' cels on (a door or a lift
  // door is done once its picture has run).
  void Frame() {
    hotel->Update(0.1f);
    screen->UpdateF(0.1f);
    Kit::Graphics g;
    screen->Draw(g);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10.0f) && !done(); ++i) Frame();
    return done();
  }
  int Played(const std::string& sound) const {
    return static_cast<int>(std::count(screen->played.begin(), screen->played.end(), sound));
  }
  template <class T>
  std::shared_ptr<T> Intruder() const {
    for (const auto& intruder : shift->GetIntruders())
      if (auto found = std::dynamic_pointer_cast<T>(intruder)) return found;
    return nullptr;
  }
  TCharacter::NodePtr Node(const std::string& name) const {
    return screen->GetScene()->mGraphs.front().FindNode(name);
  }

  std::shared_ptr<Kit::ResourceManager> resources = std::make_shared<Kit::ResourceManager>();
  std::shared_ptr<THotelImpl> shift;
};

TEST_F(MonstersOnStageTest, APhantomFlashesItsNeighbourUntilThePlayerServesThatGuest) {
  const auto neighbour = Arrive("Client01", "Ghoul", 0);
  const auto phantom = Arrive("Client13", "Phantom", 1);
  ASSERT_TRUE(phantom->IsInvisible());
  SendToRoom(neighbour, 3);
  ASSERT_TRUE(StepUntil([&] { return neighbour->GetState() == ECustomerState::Request; }, 60.0f))
      << "the ghoul asks for its luggage at room 3's door";

  SendToRoom(phantom, 2);
  ASSERT_TRUE(StepUntil([&] { return phantom->GetState() == ECustomerState::Flasher; }, 60.0f));
  EXPECT_TRUE(phantom->HasFlasherStarted());
  ASSERT_TRUE(StepUntil(
      [&] { return KindOf(neighbour->GetCurrentRequest()) == ERequestKind::Flasher; }, 30.0f))
      << "the phantom reached its spot before room 3 and flashed";
  EXPECT_EQ(phantom->GetCurrentNode(), Node("Floor01Flash03"));
  EXPECT_EQ(Played("SOUND_GM_ACTION_FLASHER"), 1);
  EXPECT_EQ(neighbour->GetFlasher(), phantom);
  StepUntil([&] { return neighbour->GetState() == ECustomerState::Request; }, 10.0f);
  EXPECT_EQ(neighbour->GetState(), ECustomerState::Request) << "shown at its door";

  // The player clicks room 3 and shoos the phantom away.
  const int points = hotel->GetPlayer()->miScore;
  Impl().QueueAction("Room03Def", screen->FindButton("Room03Def"), nullptr);
  ASSERT_TRUE(StepUntil([&] { return neighbour->GetFlasher() == nullptr; }, 60.0f));
  EXPECT_EQ(hotel->GetPlayer()->miScore, points + 20);
  ASSERT_TRUE(StepUntil([&] { return phantom->GetState() == ECustomerState::InRoom; }, 30.0f))
      << "the phantom walked home";
  EXPECT_EQ(phantom->GetCurrentNode(), Node("Floor01Room02"));
  EXPECT_EQ(KindOf(neighbour->GetCurrentRequest()), ERequestKind::Luggage)
      << "the ghoul's own request is back";
}

TEST_F(MonstersOnStageTest, TheOldLadyKnocksOnASecondFloorDoorUntilSheIsSentAway) {
  const auto granny = Intruder<THotelGrannyIntruder>();
  ASSERT_NE(granny, nullptr);
  const auto guest = Arrive("Client01", "Ghoul", 0);
  SendToRoom(guest, 1);
  ASSERT_TRUE(StepUntil([&] { return guest->GetState() == ECustomerState::Request; }, 60.0f));

  ASSERT_TRUE(StepUntil([&] { return granny->GetAction() == ECharacterAction::Hit; }, 40.0f))
      << "she walks the second floor to room 1";
  EXPECT_EQ(Played("SOUND_GM_EVENT_GRANNY"), 1);
  EXPECT_EQ(granny->GetTargetNode(), Node("Floor02Room01"));
  ASSERT_TRUE(
      StepUntil([&] { return KindOf(guest->GetCurrentRequest()) == ERequestKind::Granny; }, 5.0f));
  EXPECT_FLOAT_EQ(guest->GetCurrentRequest()->GetSpeed(), 2.0f)
      << "patience runs out twice as fast";
  Frames(50);
  EXPECT_EQ(granny->GetAction(), ECharacterAction::Hit) << "she keeps knocking";

  // The player presses her: the keeper walks up and rings, and Igor comes
  // and sends her away.
  const auto exit = granny->GetEndNode();
  ASSERT_NE(exit, nullptr);
  const auto feet = granny->GetClip()->GetPosition();
  const int x = static_cast<int>(feet.x), y = static_cast<int>(feet.y) - 30;
  ASSERT_TRUE(hotel->OnPress(x, y));
  hotel->OnRelease(x, y, 0);
  ASSERT_TRUE(StepUntil([&] { return Played("SOUND_GM_ACTION_RING_IGOR") > 0; }, 30.0f))
      << "the keeper walked there and rang";
  EXPECT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Granny)
      << "she knocks until Igor comes";
  EXPECT_EQ(granny->GetAction(), ECharacterAction::Hit);
  ASSERT_TRUE(
      StepUntil([&] { return KindOf(guest->GetCurrentRequest()) != ERequestKind::Granny; }, 60.0f))
      << "Igor sent her away and the guest is rid of her";
  EXPECT_EQ(Played("SOUND_GM_EVENT_CLEAR_ACTIONS"), 0) << "no errand failed";
  ASSERT_TRUE(StepUntil([&] { return granny->IsMoving(); }, 5.0f));
  ASSERT_TRUE(StepUntil([&] { return !granny->IsMoving(); }, 30.0f));
  EXPECT_EQ(granny->GetCurrentNode(), exit);
  EXPECT_EQ(exit->mId, "Offscreen");
  EXPECT_FALSE(granny->IsBusy()) << "her next visit comes after a fresh wait";
}

TEST_F(MonstersOnStageTest, TheHucksterLaysHisSnareOnTheFirstFloorUntilItIsCleared) {
  const auto huckster = Intruder<THotelHucksterIntruder>();
  ASSERT_NE(huckster, nullptr);
  ASSERT_TRUE(StepUntil([&] { return huckster->GetTrap() != nullptr; }, 90.0f))
      << "he comes in, rides up and sets his snare";
  const auto trap = huckster->GetTrap();
  EXPECT_EQ(trap->GetNode(), Node("Floor01TrapSpot"));
  EXPECT_EQ(trap->GetClip()->GetParent(), screen->GetScene()->GetClip("_root.Floor01Trap"));
  EXPECT_FALSE(huckster->GetClip()->IsVisible()) << "he hides while his snare waits";
  ASSERT_EQ(shift->GetTraps().size(), 1u);
  ASSERT_TRUE(StepUntil([&] { return trap->GetRun()->IsVisible(); }, 5.0f));

  // The player presses the snare: the keeper rings and Igor clears it.
  const auto base = trap->GetClip()->GetPosition();
  const int x = static_cast<int>(base.x), y = static_cast<int>(base.y) - 10;
  ASSERT_TRUE(hotel->OnPress(x, y));
  hotel->OnRelease(x, y, 0);
  ASSERT_TRUE(StepUntil([&] { return Played("SOUND_GM_ACTION_RING_IGOR") > 0; }, 30.0f))
      << "the keeper walked there and rang";
  ASSERT_TRUE(StepUntil([&] { return !trap->IsBusy(); }, 60.0f)) << "Igor cleared it";
  EXPECT_FALSE(trap->IsBusy());
  EXPECT_TRUE(huckster->GetClip()->IsVisible());
  ASSERT_TRUE(StepUntil([&] { return !huckster->IsMoving(); }, 60.0f));
  EXPECT_EQ(huckster->GetCurrentNode(), Node("Floor00Entrance")) << "he walks out";
  Frame();
  EXPECT_TRUE(shift->GetTraps().empty()) << "the finished trap is dropped";
}

}  // namespace
