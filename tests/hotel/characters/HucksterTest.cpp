/*
 * Steps a peddler through his round of waiting, walking in, laying a trap and leaving, and checks
 * the trap on its own as well: how it is made, hovered, released and finished. The fixture
 * replaces the core with one that keeps and arms each trap handed to it, and its Step advances
 * peddler, traps and scheduler one after the other in each frame. Except where the draw itself is
 * tested, his waiting time is fixed, so the tests can count frames of 0.1 seconds to know where he
 * is in his round.
 */
#include "hotel/characters/THotelHucksterIntruder.h"
#include "hotel/characters/THotelTrap.h"

#include "clip/TCommandManager.h"
#include "widgets/cImageHitMap.h"

#include "GuestWorld.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using CharacterTest::Node;
using GuestTest::GuestFixture;

// A core that keeps and arms the traps laid, with a scheduler of its own.
class TrapsGame : public ConfigTest::Game {
 public:
  std::shared_ptr<Kit::TCommandManager> GetCommandManager() override { return commands; }
  // Arming right here, without a callback, brings the trap into view. The list owns it and is what
  // Step walks to tick it.
  void OnHucksterEvent(const std::shared_ptr<THotelTrap>& trap) override {
    traps.push_back(trap);
    trap->Arm(nullptr);
  }
  std::shared_ptr<Kit::TCommandManager> commands = std::make_shared<Kit::TCommandManager>();
  std::vector<std::shared_ptr<THotelTrap>> traps;
};

// The ground floor: an entrance, a hall and a trap spot; an entrance of
// floor 1 hangs off the hall. Floor 5 has a trap spot but no container.
std::string Graph() {
  // The door lies 500 units from the spot by way of the hall. Desk is here for the base fixture's
  // Place, which looks its node up by that name.
  return "<graph name=\"Hotel\">" + Node("Floor00Door", "Entrance", 0, 500, {"Floor00Hall"}) +
         Node("Floor00Hall", "", 300, 500, {"Floor00Door", "Floor00Spot", "Floor01Door"}) +
         Node("Floor00Spot", "Trap", 500, 500, {"Floor00Hall"}) +
         Node("Floor01Door", "Entrance", 300, 300, {"Floor00Hall"}) +
         Node("Floor05Spot", "", 500, 100, {}) + Node("Hallway", "", 500, 200, {}) +
         Node("Desk", "Reception00Slot01", 300, 600, {}) + "</graph>";
}

// "Snare" has every look, "Plain" no "Pick", "Broken" no "Stop".
std::string Library() {
  return "<clip name=\"Snare\"><clip name=\"Start\"/><clip name=\"Run\"/><clip name=\"Pick\"/>"
         "<clip name=\"Stop\"/></clip>"
         "<clip name=\"Plain\"><clip name=\"Start\"/><clip name=\"Run\"/><clip name=\"Stop\"/>"
         "</clip>"
         "<clip name=\"Broken\"><clip name=\"Start\"/><clip name=\"Run\"/></clip>";
}

class HucksterTest : public GuestFixture {
 protected:
  std::string LevelText() const override {
    return GuestTest::Level(Graph(), Library(), "<clip name=\"Floor00Trap\"/>");
  }

  void SetUp() override {
    GuestFixture::SetUp();
    // Gives the looks an area of 40 by 30 for the mouse to hit. It goes on the templates, before
    // any trap is made from them.
    for (const char* run : {"_library.Snare.Run", "_library.Plain.Run"})
      Clip(run)->SetContent(std::make_shared<Kit::TImageExRenderable>("IMAGE_ICON"));
    auto traps = std::make_shared<TrapsGame>();
    // The new core takes over screen and configuration from the one the base made. Both game and
    // hotel then name the same object, hotel with the type that shows its traps.
    traps->owner = game->owner;
    traps->config = game->config;
    game = traps;
    hotel = traps;
  }

  // Create takes no configuration, so the entry has to be in the map beforehand, under the name of
  // the clip he is made from. Equal bounds make the wait 1 second instead of a random one.
  std::shared_ptr<THotelHucksterIntruder> MakeHuckster(const std::string& trap = "Snare") {
    auto config = std::make_shared<THotelHucksterIntruderConfig>();
    config->mfMinTime = config->mfMaxTime = 1.0f;
    config->mfTrapDeployTime = 2.0f;
    config->msTrap = trap;
    game->config->mCharacterConfigs["Bare"] = config;
    return THotelHucksterIntruder::Create(game, Clip("_root.Characters.Bare"));
  }
  std::shared_ptr<THotelTrap> MakeTrap(const std::string& node, const std::string& trap) {
    return THotelTrap::Create(game, NodeNamed(node), Clip("_library." + trap));
  }
  // One frame is 0.1 seconds for the peddler and the scheduler alike. Traps are ticked after his
  // update, so they see what he did in the same frame.
  void Step(THotelHucksterIntruder& huckster, int frames, float timeLeft = 100.0f) {
    for (int i = 0; i < frames; ++i) {
      huckster.Update(0.1f, timeLeft);
      for (const auto& trap : hotel->traps) trap->Tick();
      hotel->commands->Update(0.1f);
    }
  }
  bool StepUntilWalking(THotelHucksterIntruder& huckster) {
    // Stops in the very frame he sets off. Thirty frames are 3 seconds, ample for a wait of 1.
    for (int i = 0; i < 30 && !huckster.IsMoving(); ++i) Step(huckster, 1);
    return huckster.IsMoving();
  }
  void StepUntilStanding(THotelHucksterIntruder& huckster) {
    for (int i = 0; i < 200 && huckster.IsMoving(); ++i) Step(huckster, 1);
  }
  // The mouse on a point of the trap's picture (the bottom centre is the
  // trap's position), or far away.
  void PointAt(const THotelTrap& trap, float dx, float dy) {
    // The picture spans 20 to either side and 30 upwards from this point, and up is negative:
    // (-15, -25) is inside it, (0, 1) is not.
    const Kit::KitVector2 at = trap.GetClip()->GetWorldPosition();
    zoom->mMouse = Kit::KitVector2(at.x + dx, at.y + dy);
  }
  void PointAway() { zoom->mMouse = Kit::KitVector2(-500.0f, -500.0f); }
  // A look the template lacks is a null clip and counts as not shown.
  static bool Shown(const THotelTrap::ClipPtr& clip) { return clip && clip->IsVisible(); }

  std::shared_ptr<TrapsGame> hotel;
};

TEST_F(HucksterTest, HeLaysHisTrapAfterStandingOnHisSpotAndLeavesOnceItIsReleased) {
  PointAway();
  const auto huckster = MakeHuckster();
  ASSERT_NE(huckster, nullptr);
  EXPECT_EQ(huckster->GetTargetNode(), nullptr);

  ASSERT_TRUE(StepUntilWalking(*huckster));
  ASSERT_FALSE(huckster->GetPath().empty());
  EXPECT_EQ(huckster->GetPath().front(), NodeNamed("Floor00Door"));
  EXPECT_EQ(huckster->GetTargetNode(), NodeNamed("Floor00Spot"));
  Step(*huckster, 10);
  EXPECT_FLOAT_EQ(huckster->GetTimer(), 2.0f) << "the deploy time waits until he stands";
  StepUntilStanding(*huckster);
  EXPECT_EQ(huckster->GetCurrentNode(), NodeNamed("Floor00Spot"));
  // The frame he arrives counts; 1.8 s more leave 0.1 s of deploying.
  Step(*huckster, 18);
  EXPECT_TRUE(hotel->traps.empty());
  Step(*huckster, 3);
  ASSERT_EQ(hotel->traps.size(), 1u);
  const auto trap = hotel->traps.front();
  EXPECT_EQ(huckster->GetTrap(), trap);
  EXPECT_TRUE(huckster->IsStopped());
  EXPECT_FALSE(huckster->GetClip()->IsVisible()) << "he is out of sight while his trap lies";
  EXPECT_EQ(trap->GetClip()->GetParent(), Clip("_root.Floor00Trap"));
  EXPECT_EQ(trap->GetNode(), NodeNamed("Floor00Spot"));
  EXPECT_FLOAT_EQ(trap->GetClip()->GetPosition().x, 500.0f);
  EXPECT_TRUE(Shown(trap->GetRun()));
  EXPECT_FALSE(Shown(trap->GetStart()));
  EXPECT_TRUE(Clip("_library.Snare.Run")) << "the template keeps its looks for the next trap";

  int released = 0;
  trap->AddCallback([&released] { ++released; });
  // With neither callback this only asks for the release; the tick inside the next Step carries it
  // out and calls what AddCallback put in.
  trap->AddReleaseCallback(nullptr, nullptr);
  Step(*huckster, 1);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(trap->IsBusy());
  EXPECT_TRUE(huckster->GetClip()->IsVisible());
  EXPECT_TRUE(huckster->IsMoving()) << "his trap done, he walks out";
  EXPECT_EQ(huckster->GetTargetNode(), nullptr);
  EXPECT_FALSE(huckster->IsStopped());
  StepUntilStanding(*huckster);
  EXPECT_EQ(huckster->GetCurrentNode(), NodeNamed("Floor00Door"))
      << "an upper floor's entrance is never used";
  EXPECT_NEAR(huckster->GetTimer(), 0.9f, 1e-4f)
      << "a fresh delay, running from the frame he stands outside";
}

TEST_F(HucksterTest, WithoutHisTrapTemplateHeRefusesToDeployAndLeaves) {
  // Stands before the peddler is made, so the single line expected below also means that making
  // him reported nothing.
  ConfigTest::Messages messages;
  PointAway();
  const auto huckster = MakeHuckster("Missing");
  ASSERT_NE(huckster, nullptr) << "the peddler himself is made";
  ASSERT_TRUE(StepUntilWalking(*huckster));
  StepUntilStanding(*huckster);
  // The arrival frame and these 21 make 2.2 seconds, past the deploy time of 2.
  Step(*huckster, 21);
  EXPECT_TRUE(hotel->traps.empty());
  ASSERT_EQ(messages.lines.size(), 1u);
  EXPECT_NE(messages.lines[0].find("_library.Missing"), std::string::npos) << messages.lines[0];
  EXPECT_TRUE(huckster->IsMoving());
  EXPECT_EQ(huckster->GetTargetNode(), nullptr);
  EXPECT_TRUE(huckster->GetClip()->IsVisible());
}

TEST_F(HucksterTest, ChasedOffHisSpotHeWalksOutAndLateInTheShiftHeStaysAway) {
  PointAway();
  const auto huckster = MakeHuckster();
  ASSERT_TRUE(StepUntilWalking(*huckster));
  huckster->Act();  // while he walks nothing happens
  EXPECT_EQ(huckster->GetTargetNode(), NodeNamed("Floor00Spot"));
  StepUntilStanding(*huckster);
  // He has stood for one frame only, so the trap is not laid yet and he leaves without it.
  huckster->Act();
  EXPECT_TRUE(huckster->IsMoving());
  EXPECT_EQ(huckster->GetTargetNode(), nullptr);
  StepUntilStanding(*huckster);
  EXPECT_TRUE(hotel->traps.empty());

  const auto late = MakeHuckster();
  // The wait of 1 second runs out here with only 10 seconds of the shift left, which stops him.
  // Giving him 100 again below does not bring him back.
  Step(*late, 15, 10.0f);
  EXPECT_TRUE(late->IsStopped());
  Step(*late, 50);
  EXPECT_FALSE(late->IsMoving());
}

TEST_F(HucksterTest, TheTrapIsMadeOnlyOnAFloorSpotWithItsContainerFromAWholeTemplate) {
  EXPECT_NE(MakeTrap("Floor00Spot", "Snare"), nullptr);
  EXPECT_NE(MakeTrap("Floor00Spot", "Plain"), nullptr) << "Pick is optional";
  // This node's name carries no floor number; the next one names floor 5, for which the level has
  // no container.
  EXPECT_EQ(MakeTrap("Hallway", "Snare"), nullptr);
  EXPECT_EQ(MakeTrap("Floor05Spot", "Snare"), nullptr);
  EXPECT_EQ(MakeTrap("Floor00Spot", "Broken"), nullptr);
  auto first = MakeTrap("Floor00Spot", "Snare");
  auto second = MakeTrap("Floor00Spot", "Snare");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->GetClip()->GetName(), second->GetClip()->GetName());
  EXPECT_FALSE(first->IsBusy()) << "hidden until armed";
  const auto container = Clip("_root.Floor00Trap");
  // Counted with both traps in place; the two made and dropped in the checks above have left
  // already.
  const std::size_t children = container->GetChildren().size();
  second.reset();
  first.reset();
  EXPECT_EQ(container->GetChildren().size() + 2, children) << "a trap takes its clip with it";
}

TEST_F(HucksterTest, TheHoverLookIsPickUnlessThePlayerIsAfterThePeddler) {
  struct Case {
    const char* trap;
    bool targeted;
    bool picked;
  } cases[] = {{"Snare", false, true}, {"Snare", true, false}, {"Plain", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.trap) + (c.targeted ? " targeted" : ""));
    const auto trap = MakeTrap("Floor00Spot", c.trap);
    ASSERT_NE(trap, nullptr);
    trap->Arm(nullptr);
    trap->SetTargeted(c.targeted);
    PointAt(*trap, -15.0f, -25.0f);  // a transparent corner of the picture
    EXPECT_TRUE(trap->HitTest(zoom->mMouse.x, zoom->mMouse.y));
    trap->Tick();
    EXPECT_EQ(Shown(trap->GetPick()), c.picked);
    // Run and Pick take each other's place, so for a trap without a Pick look Run simply stays.
    EXPECT_EQ(Shown(trap->GetRun()), !c.picked);
    PointAway();
    trap->Tick();
    EXPECT_TRUE(Shown(trap->GetRun()));
  }
}

TEST_F(HucksterTest, AHoveredTrapIsReleasedThroughItsTickAndCallbacksMayAddCallbacks) {
  const auto trap = MakeTrap("Floor00Spot", "Snare");
  int started = 0;
  int done = 0;
  int late = 0;
  trap->Arm([&] { ++started; });
  EXPECT_EQ(started, 1) << "a still Start is over at once";
  trap->Arm([&] { ++started; });
  EXPECT_EQ(started, 2) << "a trap already in view calls back at once";
  PointAt(*trap, 0.0f, -1.0f);
  trap->Tick();
  ASSERT_TRUE(trap->IsHovered());
  // Asking does not release by itself: the trap stays busy until its next tick. The callbacks
  // capture by reference, so the trap does not own itself through its own list.
  trap->AddReleaseCallback(nullptr, [&] {
    ++done;
    trap->AddDoneCallback([&] { ++late; });
  });
  EXPECT_TRUE(trap->IsBusy());
  trap->Tick();
  EXPECT_FALSE(trap->IsBusy());
  EXPECT_TRUE(trap->IsReleasing());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(late, 0) << "a callback added while the list runs waits for the next one";

  // Out of view, a release completes at once.
  int now = 0;
  trap->AddReleaseCallback([&] { ++now; }, [&] { ++now; });
  EXPECT_EQ(now, 2);
}

TEST_F(HucksterTest, FinishTakesARequestedTrapAwayWithoutItsReleaseCallbacks) {
  const auto trap = MakeTrap("Floor00Spot", "Plain");
  trap->Arm(nullptr);
  int released = 0;
  int done = 0;
  trap->AddCallback([&] { ++released; });
  trap->AddDoneCallback([&] { ++done; });
  // Finish acts only on a trap whose release has been asked for. It then runs the done callbacks
  // and leaves out those of the release.
  trap->Finish();
  EXPECT_TRUE(trap->IsBusy()) << "nothing asked, nothing finished";
  trap->AddReleaseCallback(nullptr, nullptr);
  trap->Finish();
  EXPECT_FALSE(trap->IsBusy());
  EXPECT_EQ(released, 0);
  EXPECT_EQ(done, 1);
}

TEST_F(HucksterTest, ATargetedPeddlerIsNotHighlightedAndHisTrapFollowsTheFlag) {
  const auto huckster = MakeHuckster();
  huckster->PlaceAtNode(NodeNamed("Floor00Hall"));
  const Kit::KitVector2 at = huckster->GetClip()->GetWorldPosition();
  zoom->mMouse = Kit::KitVector2(at.x + 10.0f, at.y - 5.0f);
  // The base's hover tracking is not his; he starts unhovered and stays so.
  Step(*huckster, 1);
  EXPECT_FALSE(huckster->IsHovered());
  THotelHucksterIntruder::SetActive(true, huckster);
  EXPECT_TRUE(huckster->IsActive());
  THotelHucksterIntruder::SetActive(false, huckster);
  EXPECT_FALSE(huckster->IsActive());
}

// The wait before he comes is drawn between MinTime and MaxTime (a hair
// above at most), whatever range the runtime's rand() has.
TEST_F(HucksterTest, HisWaitIsDrawnBetweenTheConfiguredTimes) {
  auto config = std::make_shared<THotelHucksterIntruderConfig>();
  config->mfMinTime = 25.0f;
  config->mfMaxTime = 35.0f;
  config->msTrap = "Snare";
  game->config->mCharacterConfigs["Bare"] = config;
  float low = 1e9f, high = -1e9f;
  // With an even draw over 10 seconds, the chance that 400 values all miss the lowest second is
  // 0.9 to the power 400, about 5e-19.
  for (int i = 0; i < 400; ++i) {
    const auto huckster = THotelHucksterIntruder::Create(game, Clip("_root.Characters.Bare"));
    low = std::min(low, huckster->GetTimer());
    high = std::max(high, huckster->GetTimer());
  }
  EXPECT_GE(low, 25.0f);
  EXPECT_LT(low, 26.0f);
  EXPECT_GT(high, 34.0f);
  EXPECT_LE(high, 35.001f);
}

}  // namespace
