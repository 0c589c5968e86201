/*
 * Checks when a hotel request becomes visible and hidden relative to its other callbacks, which
 * item it owns, and how a point is tested against a clip's picture. The request tests share one
 * trace in which a mark after the word tells whether the request was visible at that moment, so
 * both order and visibility are compared at once. The hit tests place a picture of known size
 * under a moved parent and probe its edges.
 */
#include "hotel/building/ClipImageHitTest.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/THotelRequest.h"

#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "resources/ResourceManager.h"

#include "BuildingWorld.h"
#include "support/SeededResources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

// A request of the hotel with its callbacks writing into one trace, shown
// on start and hidden on its end as a guest makes them.
class VisualRequestTest : public testing::Test {
 protected:
  std::shared_ptr<THotelRequest> Make(const float delay) {
    auto request = THotelRequest::Create(ERequestKind::Food, delay, nullptr, nullptr);
    const auto note = [this](const std::string& word) {
      return [this, word](const std::shared_ptr<TRequest>& r) {
        // The callbacks receive the base type, so visibility needs a cast. The mark is taken while
        // the callback runs: "+" when shown, "-" when hidden or when the cast gives null.
        const auto visual = std::dynamic_pointer_cast<TVisualRequest>(r);
        trace.push_back(word + (visual && visual->IsVisible() ? "+" : "-"));
      };
    };
    request->SetOnStart(note("start"));
    request->SetOnShow(note("show"));
    request->SetOnHide(note("hide"));
    request->SetOnComplete(note("complete"));
    request->SetOnCancel(note("cancel"));
    // These two flags make the request show and hide itself; without them visibility changes only
    // through SetVisible.
    request->SetShowOnStart(true);
    request->SetHideOnEnd(true);
    request->SetDuration(10.0f);
    return request;
  }
  Trace trace;
};

TEST_F(VisualRequestTest, ItShowsRightAfterItsStartOnTheUpdateTheDelayRunsOut) {
  const auto request = Make(3.0f);
  EXPECT_FALSE(request->IsVisible());
  request->Update(2.0f);
  EXPECT_TRUE(trace.empty());
  // 2.0 and 1.0 use up the delay of 3.0 exactly. The start callback still sees the request hidden,
  // and the show callback sees it visible.
  request->Update(1.0f);
  EXPECT_EQ(trace, (Trace{"start-", "show+"}));
  EXPECT_TRUE(request->IsVisible());
}

TEST_F(VisualRequestTest, ItHidesBeforeItsCompleteOrCancelCallback) {
  for (const bool complete : {true, false}) {
    trace.clear();
    const auto request = Make(0.0f);
    // The request has to start first: it is shown by this update, and a request that was not shown
    // has nothing to hide.
    request->Update(0.1f);
    if (complete)
      request->Complete();
    else
      request->Cancel();
    EXPECT_EQ(trace, (Trace{"start-", "show+", "hide-", complete ? "complete-" : "cancel-"}));
  }
}

TEST_F(VisualRequestTest, ARequestCancelledWhileWaitingIsNeverShownNorHidden) {
  const auto request = Make(3.0f);
  request->Cancel();
  EXPECT_EQ(trace, Trace{"cancel-"});
}

TEST_F(VisualRequestTest, AStartCallbackThatEndsTheRequestKeepsItUnshown) {
  const auto request = Make(0.0f);
  // Replaces the tracing start callback, so no start entry is expected. The request is completed
  // from inside its own Update, and showing must therefore look at the state after the callback
  // returns.
  request->SetOnStart([](const std::shared_ptr<TRequest>& r) { r->Complete(); });
  request->Update(0.1f);
  EXPECT_FALSE(request->IsVisible());
  EXPECT_EQ(trace, Trace{"complete-"});
}

TEST_F(VisualRequestTest, ShowingTwiceFiresOnceAndWithoutHideOnEndItStaysShown) {
  const auto request = Make(0.0f);
  request->SetHideOnEnd(false);
  // Shown by hand without an update, so there is no start entry; the second call changes nothing
  // and fires nothing.
  request->SetVisible(true);
  request->SetVisible(true);
  request->Complete();
  EXPECT_EQ(trace, (Trace{"show+", "complete+"}));
}

TEST(HotelRequestTest, TheRequestIsTheSourceOfTheItemItMakesButNotOfOneItIsGiven) {
  const auto made = THotelRequest::Create(ERequestKind::Food, 0.0f, nullptr, nullptr);
  ASSERT_NE(made->GetItem(), nullptr);
  EXPECT_EQ(made->GetItem()->miKind, ERequestKind::Food);
  // The source is a weak link that has to be locked, so an item does not keep its request alive.
  EXPECT_EQ(made->GetItem()->mSource.lock(), made);

  const auto given = THotelItem::Create(ERequestKind::Luggage, nullptr, nullptr, nullptr, nullptr);
  const auto about = THotelRequest::CreateForItem(0.0f, nullptr, nullptr, given);
  EXPECT_EQ(about->GetItem(), given);
  // Wrapping a finished item leaves its source empty; the request merely refers to it.
  EXPECT_EQ(given->mSource.lock(), nullptr);

  const auto none = THotelRequest::Create(25, 0.0f, nullptr, nullptr);
  ASSERT_NE(none, nullptr) << "a kind without a record still makes the request";
  EXPECT_EQ(none->GetItem(), nullptr);
}

// A 40 x 20 plate centred at (100, 50), under a parent moved by (10, 0)
// whose own first child has no picture.
class ImageHitTest : public testing::Test {
 protected:
  void SetUp() override {
    world.world.registry.SetResourceManager(resources);
    // The record must exist under this name before the picture below is created from it. Its cel
    // is as large as the image, so the whole plate is one cel.
    resources->AddImage("IMAGE_PLATE", 40, 20);
    Kit::ResourceManager::ImageRes* record = resources->FindImageRes("IMAGE_PLATE");
    record->mCelWidth = 40.0f;
    record->mCelHeight = 20.0f;
    // The parent's 10 and the picture's 90 add up to x 100. Half of 40 x 20 on either side gives x
    // 80 to 120 and y 40 to 60.
    world.MakeGame(
        "<clip name=\"Plate\" transx=\"10\"><clip name=\"Empty\"/>"
        "<clip name=\"Picture\" transx=\"90\" transy=\"50\"/></clip>");
    world.Clip("_root.Plate.Picture")
        ->SetContent(std::make_shared<Kit::TImageExRenderable>("IMAGE_PLATE"));
  }
  BuildingTest::BuildingWorld world;
  std::shared_ptr<KitTest::SeededResourceManager> resources =
      std::make_shared<KitTest::SeededResourceManager>();
};

TEST_F(ImageHitTest, TheLeftAndTopEdgesHitAndTheRightAndBottomEdgesMiss) {
  const auto plate = world.Clip("_root.Plate");
  struct Case {
    int x, y;
    bool hit;
  };
  // The ranges are half open: x 80 and y 40 still hit, 119 and 59 are the last that do, and 120 or
  // 60 miss. The hit is found in the second child, past the first one without a picture.
  for (const Case each : {Case{80, 40, true}, Case{100, 50, true}, Case{119, 59, true},
                          Case{120, 50, false}, Case{100, 60, false}, Case{79, 50, false}}) {
    EXPECT_EQ(HitTestClipImage(each.x, each.y, plate), each.hit) << each.x << "," << each.y;
  }
  EXPECT_FALSE(HitTestClipImage(100, 50, world.Clip("_root.Plate.Empty")));
  EXPECT_FALSE(IsPointInImage(0, 0, plate)) << "the plate itself has no picture";
}

}  // namespace
