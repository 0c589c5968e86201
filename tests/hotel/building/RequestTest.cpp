/*
 * Steps TRequest objects by hand through waiting, active, expired and finished states and compares
 * the callbacks they fire with an expected trace. Make wires the callbacks to one shared trace, so
 * a test that builds a second request or wants only later events clears it first. Time moves only
 * through Update, whose step is scaled by the request's speed. The last test stands apart and
 * checks the lookup of item types and request kinds.
 */
#include "hotel/building/TRequest.h"

#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A request with every callback writing what it saw into one trace.
class RequestTest : public testing::Test {
 protected:
  std::shared_ptr<TRequest> Make(const float delay) {
    auto request = std::make_shared<TRequest>();
    // The request is handed to itself as self, which it later passes to its callbacks. It does not
    // keep itself alive by this, as the unowned test below relies on.
    request->Init(request, nullptr, nullptr, nullptr, delay);
    // Builds a callback that records one word. The word is captured by copy because the parameter
    // is gone by the time the callback runs; a null request adds "(unowned)".
    const auto note = [this](const std::string& word) {
      return [this, word](const std::shared_ptr<TRequest>& r) {
        trace.push_back(word + (r ? "" : "(unowned)"));
      };
    };
    request->SetOnStart(note("start"));
    request->SetOnExpire(note("expire"));
    request->SetOnRestart(note("restart"));
    request->SetOnComplete(note("complete"));
    request->SetOnCancel(note("cancel"));
    request->SetOnUpdate([this](const std::shared_ptr<TRequest>&, const float step) {
      // to_string gives six decimals, so 0.5 becomes "0.500000" and its first four characters
      // "0.50".
      trace.push_back("update " + std::to_string(step).substr(0, 4));
    });
    return request;
  }
  std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

TEST_F(RequestTest, WithoutDelayTheFirstUpdateOnlyReportsTheStart) {
  for (const float delay : {0.0f, -3.0f}) {
    trace.clear();
    const auto request = Make(delay);
    EXPECT_EQ(request->GetState(), ERequestState::Active);
    EXPECT_EQ(request->GetDelay(), 0.0f);
    EXPECT_EQ(request->GetDelayLeft(), 0.0f);
    // A negative delay was raised to 0, so the request is active already, yet this first update is
    // spent on the start callback and gives no update callback.
    request->Update(0.5f);
    EXPECT_EQ(trace, Trace{"start"});
    request->Update(0.5f);
    EXPECT_EQ(trace, (Trace{"start", "update 0.50"}));
  }
}

TEST_F(RequestTest, DelayRunsInScaledTimeAndStartsOnTheUpdateThatEndsIt) {
  const auto request = Make(2.0f);
  EXPECT_EQ(request->GetState(), ERequestState::Waiting);
  EXPECT_FLOAT_EQ(request->GetDelay(), 2.0f);
  // Three steps of 0.5 use 1.5 of the delay of 2.0 and leave 0.5, which the next step ends
  // exactly.
  for (int i = 0; i < 3; ++i) request->Update(0.5f);
  EXPECT_TRUE(trace.empty());
  EXPECT_FLOAT_EQ(request->GetDelayLeft(), 0.5f);
  request->Update(0.5f);
  EXPECT_EQ(trace, Trace{"start"});
  EXPECT_EQ(request->GetState(), ERequestState::Active);

  trace.clear();
  const auto slow = Make(2.0f);
  slow->SetSpeed(0.5f);
  // At half speed a step of 0.5 counts as 0.25, so seven steps reach 1.75 and the eighth reaches
  // 2.0.
  for (int i = 0; i < 7; ++i) slow->Update(0.5f);
  EXPECT_TRUE(trace.empty());
  slow->Update(0.5f);
  EXPECT_EQ(trace, Trace{"start"});
}

TEST_F(RequestTest, DurationZeroNeverExpires) {
  const auto request = Make(0.0f);
  // A negative duration is stored as 0, and 0 means no time limit.
  request->SetDuration(-5.0f);
  EXPECT_EQ(request->GetDuration(), 0.0f);
  for (int i = 0; i < 10000; ++i) request->Update(1.0f);
  EXPECT_EQ(request->GetState(), ERequestState::Active);
  EXPECT_EQ(request->GetExpireCount(), 0);
}

TEST_F(RequestTest, ExpiryFreezesUntilRestartAndIsCounted) {
  const auto request = Make(0.0f);
  request->SetDuration(1.0f);
  // A negative addition is ignored; the duration stays 1.0.
  request->AddDuration(-1.0f);
  EXPECT_FLOAT_EQ(request->GetDuration(), 1.0f);
  // The starting update uses none of the duration. The next two use 0.8 of 1.0 and leave 0.2, so
  // the fourth step of 0.4 expires the request with the time left held at 0.
  request->Update(0.4f);  // the start
  request->Update(0.4f);
  request->Update(0.4f);
  EXPECT_EQ(request->GetState(), ERequestState::Active);
  EXPECT_FLOAT_EQ(request->GetTimeLeft(), 0.2f);
  request->Update(0.4f);
  EXPECT_EQ(request->GetState(), ERequestState::Expired);
  EXPECT_EQ(request->GetTimeLeft(), 0.0f);
  EXPECT_EQ(request->GetExpireCount(), 1);
  trace.clear();
  // While expired, an update fires no callback at all, so the trace below holds only the
  // completion.
  request->Update(5.0f);
  request->Complete();  // an expired request can still be served
  EXPECT_EQ(trace, Trace{"complete"});

  const auto again = Make(0.0f);
  again->SetDuration(1.0f);
  again->Update(0.1f);
  again->Update(1.0f);
  // Restart gives back the full duration but keeps the expire count. The following update counts
  // at once, with no start to spend it on, so a step of 1.0 expires the request a second time.
  again->Restart();
  EXPECT_EQ(again->GetState(), ERequestState::Active);
  EXPECT_FLOAT_EQ(again->GetTimeLeft(), 1.0f);
  again->Update(1.0f);
  EXPECT_EQ(again->GetExpireCount(), 2);
}

TEST_F(RequestTest, TransitionsOnlyFromTheStatesThatAllowThem) {
  const auto waiting = Make(3.0f);
  waiting->Cancel();
  EXPECT_EQ(waiting->GetState(), ERequestState::Cancelled);
  // The step is longer than the delay of 3.0, so it would start the request had Cancel not
  // finished it.
  waiting->Update(5.0f);
  waiting->Complete();
  waiting->Restart();
  waiting->Expire();
  EXPECT_EQ(trace, Trace{"cancel"});
  EXPECT_TRUE(waiting->IsFinished());

  trace.clear();
  const auto active = Make(0.0f);
  active->Restart();  // not expired
  EXPECT_TRUE(trace.empty());
  active->Complete();
  active->Cancel();
  EXPECT_EQ(trace, Trace{"complete"});
  EXPECT_EQ(active->GetState(), ERequestState::Completed);
}

TEST_F(RequestTest, SpeedZeroStandsStillButStillReportsUpdates) {
  const auto request = Make(0.0f);
  request->SetDuration(1.0f);
  request->Update(0.1f);
  request->SetSpeed(0.0f);
  trace.clear();
  request->Update(1.0f);
  request->Update(1.0f);
  // The update callback receives the scaled step: 1.0 times a speed of 0 gives 0.00.
  EXPECT_EQ(trace, (Trace{"update 0.00", "update 0.00"}));
  EXPECT_FLOAT_EQ(request->GetTimeLeft(), 1.0f);
}

TEST_F(RequestTest, AnUnownedRequestHandsItsCallbacksNothing) {
  const auto request = Make(0.0f);
  {
    // Initialised with a self whose owners are all gone by the time it ends.
    const std::shared_ptr<TRequest> gone(request.get(), [](TRequest*) {});
    request->Init(gone, nullptr, nullptr, nullptr, 0.0f);
  }
  request->Complete();
  EXPECT_EQ(trace, Trace{"complete(unowned)"});
}

TEST(RequestKinds, ItemTypesParseExactly) {
  std::int32_t kind = -1;
  EXPECT_TRUE(THotelItem::ParseItemType(kind, "Cash"));
  EXPECT_EQ(kind, 5);
  kind = -1;
  EXPECT_FALSE(THotelItem::ParseItemType(kind, "cash"));
  // A failed parse leaves the output as it was; the match is case sensitive.
  EXPECT_EQ(kind, -1);
  ASSERT_NE(FindRequestKindInfo(24), nullptr);
  EXPECT_STREQ(FindRequestKindInfo(24)->name, "Sleepwalk");
  EXPECT_EQ(FindRequestKindInfo(25), nullptr);
  EXPECT_EQ(FindRequestKindInfo(-1), nullptr);
}

}  // namespace
