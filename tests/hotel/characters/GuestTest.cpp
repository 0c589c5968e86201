/*
 * Exercises a THotelCustomer built in GuestFixture's world, from the queue it is created with to
 * the frame it is done. Creation draws from std::rand(), so the tests that compare a queue with
 * its draws seed the generator just before Make. The state tests then set a state, in most cases
 * after giving the guest a place, and drive time by calling Update in steps of a tenth of a
 * second. Requests are read back through the guest's current request and its queue, while sounds
 * and released desk places add up in fixture members shared by all guests of one test.
 */
#include "hotel/characters/THotelCustomer.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TLuggage.h"
#include "hotel/building/TRequest.h"
#include "hotel/characters/THotelCatIntruder.h"

#include "GuestWorld.h"

#include <cstdlib>
#include <vector>

namespace {

using GuestTest::GuestFixture;

// Keeps the queue's order from front to back, so comparing the result with a list checks the order
// of the requests as well as their presence.
std::vector<std::int32_t> Kinds(const THotelCustomer& guest) {
  std::vector<std::int32_t> kinds;
  for (const TRequestConfig& entry : guest.GetRequestQueue()) kinds.push_back(entry.miKind);
  return kinds;
}

// The first seed whose first draw is the generator's top value 32767.
unsigned SeedDrawingTop() {
  // The search reseeds the global generator and uses up one draw, so a caller has to seed again
  // with the returned value before the top draw comes next. The modulo folds a wider rand() into
  // the range 0 to 32767.
  for (unsigned seed = 1;; ++seed) {
    std::srand(seed);
    if (std::rand() % 32768 == 32767) return seed;
  }
}

class GuestCreationTest : public GuestFixture {};

TEST_F(GuestCreationTest, LuggageComesFirstThenTheConfiguredRequestsThatPassTheirDraw) {
  using K = ERequestKind::TYPE;
  // Every case seeds the generator itself, so the reseeding done by SeedDrawingTop() while this
  // table is built does not reach the checks.
  const struct {
    const char* what;
    std::vector<TRequestConfig> requests;
    unsigned seed;
  } cases[] = {
      {"always", {{K::Food, 5.0f, 1.0f}, {K::Drink, 3.0f, 1.0f}}, 7},
      {"never", {{K::Food, 5.0f, 0.0f}, {K::Drink, 3.0f, 0.0f}}, 7},
      {"half, seed 1", {{K::Food, 5.0f, 1.0f}, {K::Drink, 3.0f, 0.5f}, {K::Book, 1.0f, 0.5f}}, 1},
      {"half, seed 99", {{K::Food, 5.0f, 1.0f}, {K::Drink, 3.0f, 0.5f}, {K::Book, 1.0f, 0.5f}}, 99},
      {"certain at the top draw", {{K::Food, 5.0f, 1.0f}}, SeedDrawingTop()},
  };
  for (const auto& c : cases) {
    // The expected queue replays the generator: one draw per entry, kept
    // when p >= r / 32766, and always at p = 1.
    std::srand(c.seed);
    // The default guest clip brings two pieces of luggage, queued without a draw; the replay
    // therefore starts its draws at the first configured entry.
    std::vector<std::int32_t> expected = {K::Luggage, K::Luggage};
    for (const TRequestConfig& entry : c.requests) {
      // The draw is made before the probability is looked at, so an entry with probability 1 uses
      // one up too and later entries stay in step. With 0.5 an entry is kept for r up to 16383,
      // since 16383 / 32766 is exactly 0.5; with 0 it is kept only for r = 0.
      const int r = std::rand() % 32768;
      if (entry.mfProbability >= 1.0f || entry.mfProbability >= r / 32766.0)
        expected.push_back(entry.miKind);
    }
    // Seeded again so that the guest sees the same draws as the replay; otherwise it would go on
    // where the replay stopped.
    std::srand(c.seed);
    const auto guest = Make(Config(c.requests));
    ASSERT_NE(guest, nullptr) << c.what;
    EXPECT_EQ(Kinds(*guest), expected) << c.what;
    // Stops the test here if the two luggage entries are missing, because the next lines index
    // them.
    ASSERT_GE(guest->GetRequestQueue().size(), 2u) << c.what;
    EXPECT_FLOAT_EQ(guest->GetRequestQueue()[0].mfDelay, 0.1f) << c.what;
    EXPECT_FLOAT_EQ(guest->GetRequestQueue()[1].mfDelay, 0.0f) << c.what;
    // A third entry is expected only when a configured request survived its draw. Where Food has
    // probability 1 it is the one that follows the luggage, with its configured delay of 5
    // seconds.
    if (expected.size() > 2) {
      EXPECT_FLOAT_EQ(guest->GetRequestQueue()[2].mfDelay, 5.0f) << "a full copy: " << c.what;
    }
    EXPECT_EQ(guest->GetState(), ECustomerState::InReception) << c.what;
    EXPECT_EQ(guest->GetAction(), ECharacterAction::Idle) << c.what;
  }
}

TEST_F(GuestCreationTest, AtTheTopDrawOnlyACertainEntryIsKept) {
  // The inner call leaves the generator one draw past the start, and the outer srand rewinds it,
  // so Food's draw is the top one. The "Bare" clip adds no luggage, so an empty queue means that
  // Food was dropped.
  std::srand(SeedDrawingTop());
  const auto guest = Make(Config({{ERequestKind::Food, 1.0f, 0.9999f}}), "Bare");
  ASSERT_NE(guest, nullptr);
  EXPECT_TRUE(guest->GetRequestQueue().empty()) << "no luggage, and 0.9999 < 32767 / 32766";
  EXPECT_EQ(guest->GetLuggage(), nullptr);
  EXPECT_EQ(guest->GetParticleClip(), nullptr) << "no \"Particle\": traced, the guest goes on";
}

TEST_F(GuestCreationTest, TheTagSetsOneKindWhenItIsTheWholeWord) {
  const struct {
    const char* tag;
    bool (THotelCustomer::*flag)() const;
    int replays;
  } cases[] = {
      {"Devil", &THotelCustomer::IsDevil, 5},
      {"Werewolf", &THotelCustomer::IsWerewolf, 5},
      {"Invisible", &THotelCustomer::IsInvisible, 5},
      {"Dracula", &THotelCustomer::IsDracula, 5},
      {"Headless", &THotelCustomer::IsHeadless, 5},
      {"Frankenstein", &THotelCustomer::IsFrankenstein, 5},
      {"Scientist", &THotelCustomer::IsScientist, 5},
      {"Zombie", &THotelCustomer::IsZombie, 3},
      {"Vampire", &THotelCustomer::IsVampire, 5},
      {"Wizard", &THotelCustomer::IsWizard, 5},
  };
  // All ten kinds again, so that counting the set flags exposes a tag that switches on a second
  // kind. A new kind belongs in this list and in the cases: in the cases alone, its count would be
  // 0 instead of 1.
  bool (THotelCustomer::*const all[])() const = {
      &THotelCustomer::IsDevil,     &THotelCustomer::IsWerewolf, &THotelCustomer::IsInvisible,
      &THotelCustomer::IsDracula,   &THotelCustomer::IsHeadless, &THotelCustomer::IsFrankenstein,
      &THotelCustomer::IsScientist, &THotelCustomer::IsZombie,   &THotelCustomer::IsVampire,
      &THotelCustomer::IsWizard};
  for (const auto& c : cases) {
    const auto guest = Make(Config({}, c.tag), "Bare");
    ASSERT_NE(guest, nullptr);
    int set = 0;
    for (const auto flag : all) set += ((*guest).*flag)() ? 1 : 0;
    EXPECT_TRUE(((*guest).*c.flag)()) << c.tag;
    EXPECT_EQ(set, 1) << c.tag;
    EXPECT_EQ(guest->GetExtraJoyPlays(), c.replays) << c.tag;
  }
  // The wrong case and the trailing space rule out a match that ignores case or compares only the
  // start of the tag.
  for (const char* near : {"devil", "Devil ", "", "Ghoul"}) {
    const auto guest = Make(Config({}, near), "Bare");
    int set = 0;
    for (const auto flag : all) set += ((*guest).*flag)() ? 1 : 0;
    EXPECT_EQ(set, 0) << '"' << near << '"';
  }
}

TEST_F(GuestCreationTest, TheCatIsACloneNamedAfterTheGuestUnderTheCharacters) {
  const auto guest = Make(Config({}, "", "Tabby"));
  ASSERT_NE(guest, nullptr);
  ASSERT_NE(guest->GetCat(), nullptr);
  const auto clone = Clip("_root.Characters.GuestCat");
  ASSERT_NE(clone, nullptr);
  // The guest's cat has to use the very clip that hangs in the tree, not a further copy of the
  // template.
  EXPECT_EQ(guest->GetCat()->GetClip(), clone);
  EXPECT_EQ(guest->GetCat()->GetAction(), ECharacterAction::None) << "hidden until let go";
  EXPECT_TRUE(guest->GetCat()->IsRoaming() == false);
  ASSERT_NE(guest->GetCat()->GetItem(), nullptr);
  EXPECT_EQ(guest->GetCat()->GetItem()->miKind, ERequestKind::Cat);
}

TEST_F(GuestCreationTest, ACatTemplateTheLibraryLacksFailsTheGuestAndAnEmptyOneMeansNoCat) {
  // A template name that cannot be found makes the whole creation return null instead of giving a
  // guest without a cat. The last check of the test also shows that neither attempt left a cat
  // clip in the tree.
  EXPECT_EQ(Make(Config({}, "", "Ginger")), nullptr);
  const auto guest = Make(Config({}, "", ""));
  ASSERT_NE(guest, nullptr);
  EXPECT_EQ(guest->GetCat(), nullptr);
  EXPECT_EQ(Clip("_root.Characters.GuestCat"), nullptr);
}

class GuestStateTest : public GuestFixture {
 protected:
  // With no configured requests and no luggage the queue starts empty, so a request seen later
  // comes from the state change under test. The place is handed over but no state is set; that is
  // left to the test.
  std::shared_ptr<THotelCustomer> Seated(const std::string& tag = "") {
    auto guest = Make(Config({}, tag), "Bare");
    guest->SetPlace(Place());
    return guest;
  }
  // Frames of a tenth of a second until the guest is done; -1 when it is
  // not within the limit.
  static int FramesUntilDone(THotelCustomer& guest, int limit = 200) {
    // Counts from 1 and checks after the update, so the result is the number of updates run: 15
    // means 1.5 seconds.
    for (int frame = 1; frame <= limit; ++frame) {
      guest.Update(0.1f);
      if (guest.IsDone()) return frame;
    }
    return -1;
  }
};

TEST_F(GuestStateTest, AtTheDeskWithAPlaceTheGuestStandsThereAndAsksForARoom) {
  const auto guest = Make(Config({}), "Bare");
  guest->SetState(ECustomerState::InReception);
  EXPECT_EQ(guest->GetCurrentRequest(), nullptr) << "no place: nothing happens";
  EXPECT_FLOAT_EQ(guest->GetHitWidth(), 0.0f);

  guest->SetPlace(Place());
  // Creation already left the guest in InReception, yet setting it again acts now that there is a
  // place. Repeating this state must not be skipped as no change, unlike a repeated Lost or
  // Served.
  guest->SetState(ECustomerState::InReception);
  EXPECT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Reception);
  EXPECT_EQ(guest->GetCurrentNode(), NodeNamed("Desk"));
  EXPECT_EQ(guest->GetAction(), ECharacterAction::Idle);
  EXPECT_FLOAT_EQ(guest->GetHitWidth(), 40.0f);
  EXPECT_TRUE(guest->HitTest(300 - 15, 600 - 5))
      << "rectangles: a transparent pixel of the picture still hits";
}

TEST_F(GuestStateTest, EachStateShowsItsAction) {
  const auto guest = Seated();
  const struct {
    ECustomerState::TYPE state;
    std::int32_t action;
  } cases[] = {
      {ECustomerState::GoingToRoom, ECharacterAction::Walk},
      {ECustomerState::InRoom, ECharacterAction::None},
      {ECustomerState::Leaving, ECharacterAction::Idle},
      {ECustomerState::SpecialAction, ECharacterAction::None},
      {ECustomerState::Flasher, ECharacterAction::Special},
      {ECustomerState::Request, ECharacterAction::Idle},
  };
  // One guest runs through all rows in order, so each action is also checked as a change from the
  // row before it.
  for (const auto& c : cases) {
    guest->SetState(c.state);
    EXPECT_EQ(guest->GetState(), c.state);
    EXPECT_EQ(guest->GetAction(), c.action) << "state " << c.state;
  }
  guest->SetDragged(true);
  guest->SetState(ECustomerState::InReception);
  EXPECT_EQ(guest->GetAction(), ECharacterAction::Pick) << "dragged at the desk";
  // The drag is not ended first, so the last check expects Idle from a guest that was both dragged
  // and paused, where GoingToRoom alone gives Walk.
  guest->Pause();
  guest->SetState(ECustomerState::GoingToRoom);
  EXPECT_EQ(guest->GetAction(), ECharacterAction::Idle) << "paused on the way";
}

TEST_F(GuestStateTest, LostFromNoneKeepsNoneAndLostOrServedTwiceActsOnce) {
  const auto lost = Seated();
  // Set by hand so that the test can tell a kept None from an action chosen by Lost.
  lost->SetAction(ECharacterAction::None, ECharacterAction::None);
  lost->SetState(ECustomerState::Lost);
  lost->SetState(ECustomerState::Lost);
  EXPECT_EQ(lost->GetAction(), ECharacterAction::None);
  EXPECT_EQ(screen->played, std::vector<std::string>{"SOUND_GM_EVENT_CUSTOMER_LEAVE"})
      << "it leaves once";
  // Both guests play into the same list; without clearing it the leaving sound would still stand
  // before the served one.
  screen->played.clear();

  const auto served = Seated();
  served->SetState(ECustomerState::Served);
  served->SetState(ECustomerState::Served);
  EXPECT_EQ(screen->played, std::vector<std::string>{"SOUND_GM_EVENT_CUSTOMER_SERVED"});
  EXPECT_EQ(served->GetAction(), ECharacterAction::Joy);
  EXPECT_EQ(KindOf(served->GetCurrentRequest()), ERequestKind::Laundry);
  EXPECT_FLOAT_EQ(served->GetCurrentRequest()->GetDuration(), 0.0f) << "the laundry never expires";
}

TEST_F(GuestStateTest, AGuestForcedToServedCallsOffTheRequestItWasMaking) {
  std::srand(1);
  const auto guest = Make(Config({{ERequestKind::Food, 2.0f, 1.0f}}));
  guest->SetPlace(Place());
  guest->SetState(ECustomerState::InRoom);
  for (int frame = 0; frame < 10 && !guest->GetCurrentRequest(); ++frame) guest->Update(0.1f);
  // Holding the request keeps it readable after the guest has replaced it with the laundry. It
  // must be unfinished at this point, or the later Cancelled would say nothing about the change to
  // Served.
  const auto asked = guest->GetCurrentRequest();
  ASSERT_NE(asked, nullptr);
  ASSERT_FALSE(asked->IsFinished());
  guest->SetState(ECustomerState::Served);
  EXPECT_EQ(asked->GetState(), ERequestState::Cancelled) << "the old request asks no more";
  EXPECT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Laundry);
}

TEST_F(GuestStateTest, AServedGuestIsDoneWhenItsJoyReplaysAndItsLaundryAreOver) {
  // Without a one-shot animation each play of the joy lasts 1.5 seconds:
  // a Scientist plays it 6 times, a Zombie 4, anyone else once.
  const struct {
    const char* tag;
    int frames;
  } cases[] = {{"Scientist", 90}, {"Zombie", 60}, {"Ghoul", 15}};
  for (const auto& c : cases) {
    const auto guest = Seated(c.tag);
    guest->SetState(ECustomerState::Served);
    // Finishing the laundry at once leaves only the joy to wait for. A Scientist's 5 extra plays
    // make 6 in all, and 6 times 1.5 seconds at 0.1 a frame gives 90 frames.
    guest->GetCurrentRequest()->Complete();
    EXPECT_FALSE(guest->IsDone()) << "laundry first, the joy goes on: " << c.tag;
    const int frames = FramesUntilDone(*guest);
    // One frame of slack, because adding up 0.1 as a float can reach the limit a frame early or
    // late.
    EXPECT_NEAR(frames, c.frames, 1) << c.tag;
  }
  // Joy over first, for a guest that holds no room: it goes when the joy
  // ends, and its laundry is called off.
  const auto guest = Seated();
  guest->SetState(ECustomerState::Served);
  const auto laundry = guest->GetCurrentRequest();
  // Fourteen frames make 1.4 seconds, just short of the single play of 1.5; the next update ends
  // it.
  for (int i = 0; i < 14; ++i) guest->Update(0.1f);
  EXPECT_FALSE(guest->IsDone());
  guest->Update(0.1f);
  EXPECT_TRUE(guest->IsDone());
  EXPECT_EQ(guest->GetAction(), ECharacterAction::None) << "meter hidden, stopped";
  EXPECT_EQ(laundry->GetState(), ERequestState::Cancelled);
  // Three guests from the loop and this one; adding a case above changes the number.
  EXPECT_EQ(released, 4) << "each guest's desk place is released as it goes";
}

TEST_F(GuestStateTest, InItsRoomTheGuestShowsItsRequestsInOrderAndIsServedAtTheEnd) {
  std::srand(1);
  const auto guest = Make(Config({{ERequestKind::Food, 2.0f, 1.0f}}));
  guest->SetPlace(Place());
  guest->SetState(ECustomerState::InRoom);
  // Served at the end, the guest asks for its laundry.
  const std::vector<std::int32_t> expected = {ERequestKind::Luggage, ERequestKind::Luggage,
                                              ERequestKind::Food, ERequestKind::Laundry};
  std::vector<std::int32_t> shown;
  // Ten frames are only one second, while Food has a delay of 2. An entry is thus recorded as soon
  // as it is the current request, without waiting for its delay.
  for (int frame = 0; frame < 10 && shown.size() < expected.size(); ++frame) {
    guest->Update(0.1f);
    // A completed request can still be the current one, and recording it again would spoil the
    // order.
    if (guest->GetCurrentRequest() && !guest->GetCurrentRequest()->IsFinished()) {
      shown.push_back(KindOf(guest->GetCurrentRequest()));
      // The player delivers a piece: it is taken out and served.
      if (const auto piece = guest->GetLuggage()->FindFirstUnserved();
          piece && shown.back() == ERequestKind::Luggage) {
        // Each delivery uses up one piece, so the second Luggage request finds the other one. The
        // kind is pushed before this step because the condition reads it from the back of the
        // list.
        guest->GetLuggage()->TakeItem(piece);
        guest->GetLuggage()->MarkServed(piece);
      }
      guest->GetCurrentRequest()->Complete();
    }
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(guest->GetState(), ECustomerState::Served) << "patience left";
}

TEST_F(GuestStateTest, ARequestForAnItemTheGuestLacksIsSkippedAndTheNextOneShown) {
  std::srand(1);
  // No cat, and a third piece of luggage the guest does not have.
  const auto guest = Make(Config({{ERequestKind::Cat, 1.0f, 1.0f},
                                  {ERequestKind::Luggage, 0.0f, 1.0f},
                                  {ERequestKind::Book, 1.0f, 1.0f}}));
  guest->SetPlace(Place());
  // Serves both pieces up front, so the two luggage entries queued at creation have nothing to ask
  // for either. With the cat and the third luggage entry, four entries are passed over before
  // Book.
  for (int piece = 0; piece < 2; ++piece) {
    const auto item = guest->GetLuggage()->GetSlotItem(static_cast<std::size_t>(piece));
    guest->GetLuggage()->TakeItem(item);
    guest->GetLuggage()->MarkServed(item);
  }
  guest->SetState(ECustomerState::InRoom);
  guest->Update(0.1f);  // first luggage entry: no piece left to ask for
  EXPECT_EQ(KindOf(guest->GetCurrentRequest()), ERequestKind::Book)
      << "every entry the guest cannot ask for is passed over in one go";
  // Book has left the queue to become the current request, and the skipped entries are dropped,
  // not put back.
  EXPECT_TRUE(guest->GetRequestQueue().empty());
}

}  // namespace
