/*
 * Drives a three-heart meter built on the clip _root.HUD.Health and reads the outcome back from
 * its stored level, the icons left visible and the particles the screen recorded. The meter is
 * made after Start because it is handed the running hotel. Icons packs the three hearts into one
 * string, so a test compares the whole picture at once. The last test uses the meter the game
 * itself owns and follows it from empty to the results.
 */
#include "hotel/core/TPatience.h"

#include "ServicesFixture.h"

#include <gtest/gtest.h>

namespace ShiftTest {
namespace {

// The level's health meter: three hearts, the last without a half icon.
class PatienceTest : public ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    Start();
    meter = TPatience::Create(std::static_pointer_cast<IGame>(hotel), Clip("_root.HUD.Health"));
  }
  // A visible half icon wins over the full one, so "Fh." means a full heart, a half heart and a
  // dark one.
  std::string Icons() const {
    std::string shown;
    for (int i = 0; i < 3; ++i) {
      const std::string heart = "_root.HUD.Health.Heart0" + std::to_string(i);
      const bool half = Clip(heart + ".HalfIcon") && Visible(heart + ".HalfIcon");
      shown += half ? 'h' : Visible(heart + ".Icon") ? 'F' : '.';
    }
    return shown;
  }
  std::string Particle(int heart) const {
    return "_root.HUD.Health.Heart0" + std::to_string(heart) + ".Particle";
  }

  std::shared_ptr<TPatience> meter;
};

TEST_F(PatienceTest, StartsFullWithTheHalfIconsHidden) {
  EXPECT_EQ(meter->miLevel, 3);
  EXPECT_EQ(Icons(), "FFF");
}

TEST_F(PatienceTest, LostHeartsFireTheirParticlesInAscendingOrder) {
  meter->SetLevel(1);
  EXPECT_EQ(meter->miLevel, 1);
  EXPECT_EQ(Icons(), "F..");
  EXPECT_EQ(screen->fired, (std::vector<std::string>{Particle(1), Particle(2)}));
  meter->SetLevel(3);
  EXPECT_EQ(Icons(), "FFF");
  meter->SetLevel(3);
  EXPECT_EQ(screen->fired.size(), 2u);
}

TEST_F(PatienceTest, ALevelOutsideTheHeartsChangesNothing) {
  meter->SetLevel(2);
  // Starting from 2 tells ignoring from clamping: a clamped 4 would give 3 and a clamped -1 would
  // give 0.
  for (const int level : {4, -1}) {
    meter->SetLevel(level);
    EXPECT_EQ(meter->miLevel, 2);
    EXPECT_EQ(Icons(), "FF.");
  }
}

TEST_F(PatienceTest, TheTopHeartShowsHalfOnceUntilTheLevelIsSetAgain) {
  meter->SetLevel(2);
  meter->RefreshIcons(true);
  EXPECT_EQ(Icons(), "Fh.");
  meter->RefreshIcons(true);
  meter->RefreshIcons(false);
  EXPECT_EQ(Icons(), "Fh.");
  // Setting the level it already has still redraws the hearts, which RefreshIcons(false) did not
  // do.
  meter->SetLevel(2);
  EXPECT_EQ(Icons(), "FF.");
}

TEST_F(PatienceTest, WithoutAHalfIconOrAHeartTheTopStaysAsItIs) {
  meter->RefreshIcons(true);
  EXPECT_EQ(Icons(), "FFF");
  meter->SetLevel(0);
  meter->RefreshIcons(true);
  EXPECT_EQ(Icons(), "...");
}

TEST_F(PatienceTest, AttachAndDetachKeepTheMeterWhereItIsOnTheScreen) {
  const Kit::ClipBase::Ptr clip = Clip("_root.HUD.Health");
  const Kit::ClipBase::Ptr room = Clip("_root.Room01");
  meter->Attach(room);
  EXPECT_EQ(clip->GetParent(), room);
  EXPECT_FLOAT_EQ(clip->GetWorldPosition().x, 100.0f);
  EXPECT_FLOAT_EQ(clip->GetWorldPosition().y, 20.0f);
  meter->Detach();
  EXPECT_EQ(clip->GetParent(), Clip("_root.HUD"));
  EXPECT_FLOAT_EQ(clip->GetWorldPosition().x, 100.0f);
  meter->SetScreenPosition(300.0f, 40.0f);
  EXPECT_FLOAT_EQ(clip->GetWorldPosition().x, 300.0f);
  EXPECT_FLOAT_EQ(clip->GetWorldPosition().y, 40.0f);
}

TEST_F(ServicesFixture, OnlyTheEndlessStageHasAHealthMeterAndItEndsWhenItIsEmpty) {
  Start();
  EXPECT_EQ(Impl().GetHealth(), nullptr);
  EXPECT_FALSE(Visible("_root.HUD.Health"));
  // The old shift goes first, so that the endless choice and the visible clip are in place when
  // the next one starts.
  hotel.reset();

  host->session.ChooseEndless(true);
  Clip("_root.HUD.Health")->SetVisible(true);
  StartPlaying();
  ASSERT_NE(Impl().GetHealth(), nullptr);
  Step(50);
  EXPECT_EQ(hotel->GetState(), EHotelState::Play);
  Impl().GetHealth()->SetLevel(0);
  // One frame sees the empty meter; the results follow 2.5 seconds later.
  Step(26);
  EXPECT_EQ(hotel->GetState(), EHotelState::Play);
  // One frame plus 25 of 0.1 seconds is 26, still in play; the 27th brings the results.
  Step();
  EXPECT_EQ(hotel->GetState(), EHotelState::Results);
}

}  // namespace
}  // namespace ShiftTest
