/*
 * Checks a guest's luggage and the store that holds it in the lobby. TLuggage turns each piece of
 * the guest's clip into an item and follows it from waiting to taken to served, hiding its icon
 * pictures on the way. TLuggageStore hands out numbered slots, and a slot shows the luggage icon
 * as its child. For a click to hit, the luggage must be put in a slot, the slot given to the guest
 * and the icon shown. SetUp supplies a real picture, because the hit test needs its pixels.
 */
#include "hotel/building/TLuggage.h"

#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "hotel/building/RequestKinds.h"
#include "hotel/building/THotelItem.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/characters/THotelCustomer.h"
#include "resources/ResourceManager.h"
#include "support/ImageMemoryBackend.h"
#include "support/SeededResources.h"

#include "BuildingWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A guest with three pieces (the second with its own request plate), the
// luggage store at (300, 200) with slots 01 and 03, and store nodes 03, 01
// and 02 in that file order.
const char* const kLuggageClips = R"(
  <clip name="Guest">
    <clip name="Luggage">
      <clip name="Items">
        <clip name="Item00"/><clip name="Item01" transx="1"/><clip name="Item02"/>
      </clip>
      <clip name="Requests"><clip name="Item01"><clip name="Request" transx="7"/></clip></clip>
      <clip name="Icon">
        <clip name="Back"/>
        <clip name="Normal"><clip name="Icon00"/><clip name="Icon01"/><clip name="Icon02"/></clip>
        <clip name="Highlight"><clip name="Icon00"/><clip name="Icon01"/><clip name="Icon02"/></clip>
      </clip>
    </clip>
  </clip>
  <clip name="LuggageStore" transx="300" transy="200">
    <clip name="Slot01" transx="10"/><clip name="Slot03" transx="60"/>
  </clip>
  <graph name="Lobby">
    <node name="C" id="LuggageSlot03"/><node name="A" id="LuggageSlot01"/>
    <node name="B" id="LuggageSlot02"/><node name="X" id="LuggageSlotAB"/>
  </graph>
  <library><clip name="Items"><clip name="Luggage"><clip name="Request" transx="5"/></clip></clip></library>
)";

class LuggageTest : public testing::Test {
 protected:
  void SetUp() override {
    // The manager is registered before the game is built, so that IMAGE_ICON can be found by name.
    world.world.registry.SetResourceManager(resources);
    // A 40 x 30 picture, opaque all over, for the icon's hit mask.
    auto image = std::make_shared<KitTest::ImageMemoryImage>();
    std::vector<std::uint32_t> pixels(40 * 30, 0xFFFFFFFF);
    ASSERT_TRUE(image->CreateFromPixels(40, 30, pixels.data()));
    resources->AddImage("IMAGE_ICON", 40, 30);
    Kit::ResourceManager::ImageRes* record = resources->FindImageRes("IMAGE_ICON");
    // The record and the image are linked both ways: the record owns the picture, and the picture
    // knows its record.
    record->mImage = image;
    image->SetResource(record);

    std::string clips = kLuggageClips;
    const std::size_t library = clips.find("<library>");
    // The library part is copied out before it is erased. It runs to the end of the text and
    // belongs in front of the root, while the clips before it go inside.
    const std::string templates = clips.substr(library);
    clips.erase(library);
    std::string text = ConfigTest::LevelText("", clips);
    text.insert(text.find("<root"), templates);
    world.game = world.world.MakeGame(text);
    // The picture goes on the guest's Back clip before TLuggage::Create, because the luggage keeps
    // an icon clip of its own, separate from the guest's.
    world.Clip("_root.Guest.Luggage.Icon.Back")
        ->SetContent(std::make_shared<Kit::TImageExRenderable>("IMAGE_ICON"));
    guest = std::make_shared<THotelCustomer>();
    // The qualified name runs the TCharacter set-up directly, bypassing any Init of the customer
    // class.
    guest->TCharacter::Init(guest, world.game, world.Clip("_root.Guest"), nullptr);
    luggage = TLuggage::Create(world.game, guest);
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use luggage
    // without checking it.
    ASSERT_NE(luggage, nullptr);
  }
  // Builds names with one digit after the zero, such as Normal.Icon01, so n must be below 10.
  Kit::ClipBase::Ptr Icon(const std::string& group, int n) const {
    return luggage->GetIconClip()->FindChild(group + ".Icon0" + std::to_string(n));
  }

  // Declared first and so destroyed last, after the world and the clips that use its images.
  std::shared_ptr<KitTest::SeededResourceManager> resources =
      std::make_shared<KitTest::SeededResourceManager>();
  BuildingTest::BuildingWorld world;
  std::shared_ptr<THotelCustomer> guest;
  std::shared_ptr<TLuggage> luggage;
};

TEST_F(LuggageTest, EachPieceIsALuggageItemWithItsOwnClips) {
  ASSERT_EQ(luggage->GetSlots().size(), 3u);
  const auto second = luggage->GetSlotItem(1);
  EXPECT_EQ(second->miKind, ERequestKind::Luggage);
  EXPECT_EQ(second->mSource.lock(), luggage);
  EXPECT_EQ(second->mItemClip->GetPosition().x, 1.0f);
  EXPECT_NE(second->mItemClip, world.Clip("_root.Guest.Luggage.Items.Item01"));
  // The 7 is from the plate under Requests.Item01, the one piece that has its own.
  EXPECT_EQ(second->mRequestClip->GetPosition().x, 7.0f);
  // Without a plate of its own a piece shows the kind's template.
  EXPECT_EQ(luggage->GetSlotItem(0)->mRequestClip->GetPosition().x, 5.0f);
  // Pieces are numbered 0 to 2; an index past the end gives null.
  EXPECT_EQ(luggage->GetSlotItem(3), nullptr);
  EXPECT_NE(luggage->GetIconClip(), world.Clip("_root.Guest.Luggage.Icon"));
}

TEST_F(LuggageTest, TakingReturningAndServingAPiece) {
  const auto piece = luggage->GetSlotItem(1);
  EXPECT_EQ(luggage->CountWaiting(), 3u);
  EXPECT_EQ(luggage->TakeSlotItem(1), piece);
  // The picture is hidden in both groups, so switching the highlight later does not bring a taken
  // piece back.
  EXPECT_FALSE(Icon("Normal", 1)->IsVisible());
  EXPECT_FALSE(Icon("Highlight", 1)->IsVisible());
  EXPECT_EQ(luggage->CountWaiting(), 2u);
  EXPECT_EQ(luggage->CountTaken(), 1u);
  EXPECT_EQ(luggage->FindFirstTaken(), piece);
  luggage->ReturnItem(piece);
  EXPECT_TRUE(Icon("Normal", 1)->IsVisible());
  EXPECT_TRUE(Icon("Highlight", 1)->IsVisible());
  EXPECT_EQ(luggage->CountWaiting(), 3u);
  EXPECT_EQ(luggage->TakeItem(piece), piece);
  EXPECT_EQ(luggage->CountWaiting(), 2u);

  luggage->MarkServed(luggage->GetSlotItem(0));  // never taken: nothing
  // Unserved covers the two waiting pieces and the one taken, so taking a piece does not lower it;
  // serving it does.
  EXPECT_EQ(luggage->CountUnserved(), 3u);
  luggage->MarkServed(piece);
  EXPECT_EQ(luggage->CountUnserved(), 2u);
  EXPECT_EQ(luggage->CountTaken(), 0u);
  // A served piece cannot be taken again, and its slot gives null.
  EXPECT_EQ(luggage->TakeSlotItem(1), nullptr);
  luggage->ReturnItem(piece);  // a delivered piece stays delivered
  EXPECT_FALSE(Icon("Normal", 1)->IsVisible());
  EXPECT_EQ(luggage->FindFirstUnserved(), luggage->GetSlotItem(0));
  EXPECT_EQ(luggage->FindFirstWaiting(), luggage->GetSlotItem(0));
}

TEST_F(LuggageTest, HighlightSwapsTheIconGroups) {
  const auto normal = luggage->GetIconClip()->FindChild("Normal");
  const auto highlight = luggage->GetIconClip()->FindChild("Highlight");
  // Exactly one of the two groups is visible at a time.
  luggage->SetHighlight(true);
  EXPECT_FALSE(normal->IsVisible());
  EXPECT_TRUE(highlight->IsVisible());
  luggage->SetHighlight(false);
  EXPECT_TRUE(normal->IsVisible());
  EXPECT_FALSE(highlight->IsVisible());
}

TEST_F(LuggageTest, StoreSlotsAreTheNodesWithAStoreClipInNumberOrder) {
  const auto store = TLuggageStore::Create(world.game);
  ASSERT_NE(store, nullptr);
  // Slot 02 has a node but no store clip, and AB is not a number, so 01 and 03 remain, sorted
  // although the file lists 03 first.
  ASSERT_EQ(store->GetSlots().size(), 2u);
  EXPECT_EQ(store->GetSlots()[0]->miNumber, 1);
  EXPECT_EQ(store->GetSlots()[0]->mNode->mName, "A");
  EXPECT_EQ(store->GetSlots()[1]->miNumber, 3);
  EXPECT_EQ(store->GetSlots()[1]->mSlotClip, world.Clip("_root.LuggageStore.Slot03"));

  EXPECT_EQ(store->PutLuggage(nullptr), nullptr);
  const auto first = store->PutLuggage(luggage);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->miNumber, 1);
  EXPECT_EQ(first->mSlotClip->GetChildCount(), 0);  // not shown yet
  const auto other = TLuggage::Create(world.game, guest);
  // The second luggage gets slot 3, the next free number, which fills the store; a third is
  // refused with null.
  EXPECT_EQ(store->PutLuggage(other)->miNumber, 3);
  EXPECT_FALSE(store->HasFreeSlot());
  EXPECT_EQ(store->PutLuggage(TLuggage::Create(world.game, guest)), nullptr);

  first->ShowLuggage();
  // The slot shows the luggage's own icon clip, not a copy.
  EXPECT_EQ(first->mSlotClip->GetChild(0), luggage->GetIconClip());
  first->Release();
  EXPECT_EQ(first->mSlotClip->GetChildCount(), 0);
  EXPECT_EQ(first->mLuggage, nullptr);
  EXPECT_TRUE(store->HasFreeSlot());
  first->Release();  // a free slot has nothing to run
  // After the release slot 1 is again the lowest free one, ahead of slot 3, which is still taken.
  EXPECT_EQ(store->PutLuggage(luggage), first);
}

TEST_F(LuggageTest, HitTestsOnlyOnceTheIconIsShownInTheGuestsSlot) {
  const auto store = TLuggageStore::Create(world.game);
  const auto slot = store->PutLuggage(luggage);
  // The slot lies at (310, 200) on the screen; the icon is 40 x 30.
  EXPECT_FALSE(luggage->HitTest(315, 205));
  // Being in a slot and known to the guest is still not enough while the icon is not shown.
  guest->SetLuggage(slot);
  EXPECT_FALSE(luggage->HitTest(315, 205));
  slot->ShowLuggage();
  // The slot's x is 300 + 10 = 310, so the icon covers 310 to 349 across and 200 to 229 down.
  // These two points are its opposite corners, and the three below lie one pixel or more outside.
  EXPECT_TRUE(luggage->HitTest(310, 200));
  EXPECT_TRUE(luggage->HitTest(349, 229));
  EXPECT_FALSE(luggage->HitTest(350, 205));
  EXPECT_FALSE(luggage->HitTest(309, 205));
  EXPECT_FALSE(luggage->HitTest(315, 230));
  slot->HideLuggage();
  EXPECT_FALSE(luggage->HitTest(315, 205));
}

TEST_F(LuggageTest, ABrokenGuestClipOrStoreMakesNothing) {
  EXPECT_EQ(TLuggage::Create(world.game, nullptr), nullptr);
  // This guest was never initialised, so it has no clip to read pieces from.
  EXPECT_EQ(TLuggage::Create(world.game, std::make_shared<THotelCustomer>()), nullptr);
  // The damage adds up from here to the end of the test. Three pieces need three pictures in both
  // groups, and Highlight now has two.
  world.Clip("_root.Guest.Luggage.Icon.Highlight")->RemoveChild("Icon02");
  EXPECT_EQ(TLuggage::Create(world.game, guest), nullptr);
  // With no pieces left, no pictures are needed, so the gap in Highlight no longer matters.
  world.Clip("_root.Guest.Luggage.Items")->RemoveAll();
  // No piece at all is a valid luggage.
  const auto empty = TLuggage::Create(world.game, guest);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->CountUnserved(), 0u);
  world.Clip("_root.Guest.Luggage.Icon")->RemoveChild("Back");
  EXPECT_EQ(TLuggage::Create(world.game, guest), nullptr);  // nothing to hit-test
  world.Clip("_root")->RemoveChild("LuggageStore");
  EXPECT_EQ(TLuggageStore::Create(world.game), nullptr);
}

}  // namespace
