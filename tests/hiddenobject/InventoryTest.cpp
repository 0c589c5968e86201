/*
 * These tests follow items through the inventory bar: dropped in, put in, stacked, taken out,
 * removed and refused. A dropped item first floats towards a cell that is already reserved under
 * its name, while a put one lands in the stack at once. The item and the bar share state that has
 * to agree: the item's state, its reference to its container, and its active and mouse switches.
 * An item has one holder at a time, so a bar or a slot refuses an item until the other has let it
 * go.
 */
#include "HoTestGame.h"

#include "hiddenobject/Inventory.h"
#include "hiddenobject/ItemSlot.h"
#include "graphics/GuiGraphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kit::Inventory;
using Kit::Item;

namespace {

// A bar whose top-left corner is at (100, 600).
struct InventoryTest : ::testing::Test {
  // The bar needs mSelf because items refer back to it through a shared pointer. The first test
  // also calls this by hand to get an empty bar for each of its cases.
  void SetUp() override {
    bar = std::make_shared<Inventory>();
    bar->mSelf = bar;
    bar->SetWorldTransform(Kit::KitTransform2D::MakeTranslation(100.0f, 600.0f));
  }
  // An item lying at (dx, dy) from the bar's corner.
  std::shared_ptr<Item> ItemAt(const std::string& name, const float dx, const float dy) {
    std::shared_ptr<Item> item = world.MakeItem(name);
    item->MoveTo(100.0f + dx, 600.0f + dy);
    // The bar empties the caller's pointer when it accepts an item, so a second reference is kept
    // here. Tests find an item by the order in which it was made.
    items.push_back(item);
    return item;
  }
  // Fills the cells with stacks of single items named Other0, Other1, ...
  void NameCells(const int count) {
    // Each new name takes the next free cell, so the names fill cells 0 to count - 1, and 12 of
    // them fill the bar.
    for (int i = 0; i < count; ++i) {
      std::shared_ptr<Item> item = ItemAt("Other" + std::to_string(i), 0.0f, 0.0f);
      ASSERT_TRUE(bar->PutItem(item));
    }
  }
  static std::vector<std::wstring> Texts(const Kit::GuiGraphics& g) {
    std::vector<std::wstring> texts;
    for (const Kit::GuiDrawRecord& record : g.GetRecords()) {
      if (record.mKind == Kit::GuiDrawRecord::kText) texts.push_back(record.mText);
    }
    return texts;
  }

  HoTest::World world;
  std::shared_ptr<Inventory> bar;
  std::vector<std::shared_ptr<Item>> items;
};

}  // namespace

TEST_F(InventoryTest, ADroppedItemFloatsMeantForTheCellUnderItOrItsOwnOrAFreeOne) {
  struct Case {
    const char* what;
    // The cells filled beforehand decide whether the drop finds a free cell or has to share one.
    int namedCells;  // cells 0.. hold other names first
    float dx, dy;
    int cell;
  };
  // Cells are 60 wide and 48 high: 130 / 60 falls in cell 2 and 719 in cell 11, while 720 and a y
  // of 48 are just outside. Outside, or over a cell of another name, the first free cell is taken:
  // with cells 0 to 2 named that is 3. With all 12 named otherwise, the last cell is used.
  const Case cases[] = {
      {"over cell 2", 0, 130.0f, 10.0f, 2},
      {"over the last pixel of cell 11", 0, 719.0f, 47.0f, 11},
      {"over a cell of another name", 3, 130.0f, 10.0f, 3},
      {"below the bar", 0, 130.0f, 48.0f, 0},
      {"past the last cell", 0, 720.0f, 10.0f, 0},
      {"left of the bar", 0, -1.0f, 10.0f, 0},
      {"every cell named otherwise", 12, 130.0f, 10.0f, 11},
  };
  for (const Case& c : cases) {
    SetUp();
    NameCells(c.namedCells);
    std::shared_ptr<Item> key = ItemAt("Key", c.dx, c.dy);
    // Accepting the item empties key, so the checks after it need their own reference.
    const std::shared_ptr<Item> dropped = key;
    ASSERT_TRUE(bar->AddItem(key)) << c.what;
    EXPECT_FALSE(key) << c.what;
    ASSERT_EQ(bar->mFloating.size(), 1u) << c.what;
    EXPECT_EQ(bar->mFloating[0].mCell, c.cell) << c.what;
    // The cell takes the name while the item is still floating, so a further item of that name is
    // sent to the same cell.
    EXPECT_EQ(bar->mGroups[static_cast<std::size_t>(c.cell)].mName, "Key") << c.what;
    EXPECT_EQ(dropped->mState, Item::kInInventory) << c.what;
    EXPECT_FALSE(dropped->mMouseEnabled) << c.what;
    EXPECT_EQ(dropped->mContainer.lock(), bar) << c.what;
    EXPECT_TRUE(bar->HasItem({dropped->mIndex})) << c.what;
    // Floating items cannot be taken, only removed.
    EXPECT_FALSE(bar->TakeItem({dropped->mIndex})) << c.what;
  }
  // A thirteenth name keeps the older items of cell 11 in its stack.
  EXPECT_EQ(bar->mGroups[11].mItems.size(), 1u);
  // The last case renamed cell 11 to "Key", but its older item is still stacked there.
  EXPECT_EQ(bar->mGroups[11].mItems[0]->mName, "Other11");
}

TEST_F(InventoryTest, ASameNamedCellTakesTheDropAndRefusalsChangeNothing) {
  std::shared_ptr<Item> first = ItemAt("Key", 0.0f, 0.0f);
  ASSERT_TRUE(bar->PutItem(first));
  std::shared_ptr<Item> second = ItemAt("Key", 10.0f, 10.0f);
  ASSERT_TRUE(bar->AddItem(second));
  // The drop is over cell 0, which already bears the name, so it joins that stack and no new cell
  // is used.
  EXPECT_EQ(bar->mFloating[0].mCell, 0);

  std::shared_ptr<Item> inBar = items[0];
  // An item the bar already holds is refused, so it cannot be entered twice.
  EXPECT_FALSE(bar->AddItem(inBar));
  std::shared_ptr<Item> none;
  EXPECT_FALSE(bar->AddItem(none));
  std::shared_ptr<Item> third = ItemAt("Key", 10.0f, 10.0f);
  // The lock stops adding, putting and taking. Being inactive is tried separately below, with the
  // lock off.
  bar->mLocked = true;
  EXPECT_FALSE(bar->AddItem(third));
  EXPECT_FALSE(bar->PutItem(third));
  EXPECT_FALSE(bar->TakeItem({items[0]->mIndex}));
  bar->mLocked = false;
  bar->mActive = false;
  EXPECT_FALSE(bar->AddItem(third));
  // A refusal leaves the caller's pointer filled and the item lying, so the caller still has it.
  EXPECT_EQ(third, items[2]);
  EXPECT_EQ(third->mState, Item::kLying);
  // Removing works whatever the bar's switches say.
  EXPECT_TRUE(bar->RemoveItem({items[1]->mIndex}));
  EXPECT_TRUE(items[1]->mContainer.expired());
  // The first removal let go of the item, so a second one finds nothing and says so.
  EXPECT_FALSE(bar->RemoveItem({items[1]->mIndex}));
}

TEST_F(InventoryTest, StacksShowTheirTopItemWithACountOnlyWithACountFont) {
  for (int i = 0; i < 3; ++i) {
    std::shared_ptr<Item> coin = ItemAt("Coin", 0.0f, 0.0f);
    ASSERT_TRUE(bar->PutItem(coin));
  }
  const std::vector<std::shared_ptr<Item>>& stack = bar->mGroups[0].mItems;
  ASSERT_EQ(stack.size(), 3u);
  // The top of a stack is index 0, the first one put in. The others stay inactive so that a single
  // picture is shown for the cell.
  EXPECT_TRUE(stack[0]->mActive);
  EXPECT_FALSE(stack[1]->mActive);
  EXPECT_FALSE(stack[2]->mActive);
  // The item sits at the middle of cell 0: 100 + 60 / 2 = 130 and 600 + 48 / 2 = 624.
  EXPECT_EQ(stack[0]->GetWorldPosition().x, 130.0f);
  EXPECT_EQ(stack[0]->GetWorldPosition().y, 624.0f);
  EXPECT_TRUE(stack[0]->mMouseEnabled);

  Kit::GuiGraphics plain;
  bar->DrawItems(&plain);
  EXPECT_TRUE(Texts(plain).empty());

  KitTest::FixedMetricsFont font(8.0f, 20.0f);
  Inventory::sCountFont = &font;
  Kit::GuiGraphics counted;
  bar->DrawItems(&counted);
  // The count font is static and this one is local, so the pointer is cleared right after the
  // draw.
  Inventory::sCountFont = nullptr;
  EXPECT_EQ(Texts(counted), std::vector<std::wstring>{L"3"});
  for (const Kit::GuiDrawRecord& record : counted.GetRecords()) {
    if (record.mKind == Kit::GuiDrawRecord::kText) {
      // The count is drawn 5 to the right of and 43 below the corner at (100, 600).
      EXPECT_EQ(record.mX, 105.0f);
      EXPECT_EQ(record.mY, 643.0f);
    }
  }
}

TEST_F(InventoryTest, TakingTheTopOfAStackActivatesTheNextAndTheLastFreesTheCell) {
  for (int i = 0; i < 2; ++i) {
    std::shared_ptr<Item> coin = ItemAt("Coin", 0.0f, 0.0f);
    ASSERT_TRUE(bar->PutItem(coin));
  }
  const std::shared_ptr<Item> taken = bar->TakeItem({items[0]->mIndex});
  ASSERT_EQ(taken, items[0]);
  EXPECT_EQ(taken->mState, Item::kInHand);
  EXPECT_TRUE(taken->mContainer.expired());
  // The item below moves to the top and becomes active, while the cell keeps its name as long as
  // something is left in it.
  EXPECT_TRUE(items[1]->mActive);
  EXPECT_EQ(bar->mGroups[0].mName, "Coin");
  EXPECT_EQ(bar->TakeItem({items[1]->mIndex}), items[1]);
  // Taking the last item clears the name, which makes the cell free for another one.
  EXPECT_EQ(bar->mGroups[0].mName, "");
  EXPECT_FALSE(bar->HasItem({items[1]->mIndex}));
}

TEST_F(InventoryTest, TheBarFollowsItsClipAndSwitchesItsItemsWithItself) {
  std::shared_ptr<Item> key = ItemAt("Key", 0.0f, 0.0f);
  std::shared_ptr<Item> pin = ItemAt("Pin", 0.0f, 0.0f);
  ASSERT_TRUE(bar->PutItem(key));
  // Put and dropped on purpose: the key rests in its cell while the pin still floats, so both
  // kinds are covered below.
  ASSERT_TRUE(bar->AddItem(pin));
  bar->SetWorldTransform(Kit::KitTransform2D::MakeTranslation(0.0f, 0.0f));
  // The bar moved to the origin and the key kept its offset of 30 from the corner.
  EXPECT_EQ(items[0]->GetWorldPosition().x, 30.0f);
  bar->mSetActive(false);
  EXPECT_FALSE(bar->mActive);
  EXPECT_FALSE(items[0]->mActive);
  // Floating items are switched along with the ones in the cells.
  EXPECT_FALSE(items[1]->mActive);
  bar->mSetActive(true);
  EXPECT_TRUE(items[1]->mActive);

  // Hovering an item of the bar ticks, unless the item lets the mouse through.
  bar->OnItemEnter(items[0].get());
  bar->OnItemEnter(items[1].get());
  // Two enters give one sound: the pin is still floating and has its mouse switch off.
  EXPECT_EQ(world.game->sounds, std::vector<std::string>{"SND_COMMON_GUI_OVER"});

  bar->Clear();
  EXPECT_TRUE(items[0]->mContainer.expired());
  EXPECT_TRUE(items[1]->mContainer.expired());
  EXPECT_TRUE(bar->mFloating.empty());
  // Clear lets go of the items but leaves the cell's name, unlike taking the last item out.
  EXPECT_EQ(bar->mGroups[0].mName, "Key");
}

TEST_F(InventoryTest, AnItemASlotHoldsIsRefusedUntilItIsTakenOut) {
  const auto slot = std::make_shared<Kit::ItemSlot>();
  slot->mSelf = slot;
  std::shared_ptr<Item> key = ItemAt("Key", 10.0f, 10.0f);
  std::shared_ptr<Item> placing = key;
  // The slot takes over the copy in placing, so key still refers to the item for the checks.
  ASSERT_TRUE(slot->AddItem(placing));
  ASSERT_EQ(key->mState, Item::kInSlot);

  // Straight into the bar, dropped or put: refused, the slot keeps it.
  for (const bool put : {false, true}) {
    // A fresh copy for each way in shows that a refusal does not empty the caller's pointer.
    std::shared_ptr<Item> again = key;
    EXPECT_FALSE(put ? bar->PutItem(again) : bar->AddItem(again)) << put;
    EXPECT_EQ(again, key) << put;
    EXPECT_FALSE(bar->HasItem({key->mIndex})) << put;
    EXPECT_TRUE(slot->HasItem({key->mIndex})) << put;
    // The cast brings the slot to the base type the item's container reference uses, so the two
    // pointers can be compared.
    EXPECT_EQ(key->mContainer.lock(), std::static_pointer_cast<Kit::ItemContainer>(slot)) << put;
    EXPECT_EQ(key->mState, Item::kInSlot) << put;
  }
  // Taken out into the hand, it goes in.
  std::shared_ptr<Item> hand = slot->TakeItem({key->mIndex});
  ASSERT_EQ(hand, key);
  // Taking the item out ended the slot's hold on it, which is what lets the bar accept it now.
  EXPECT_TRUE(bar->PutItem(hand));
  EXPECT_TRUE(bar->HasItem({key->mIndex}));
  EXPECT_EQ(key->mContainer.lock(), std::static_pointer_cast<Kit::ItemContainer>(bar));
  // And once in the bar, a slot refuses it as well.
  std::shared_ptr<Item> back = key;
  // The rule works both ways: what the bar holds has to be taken out before a slot accepts it.
  EXPECT_FALSE(slot->AddItem(back));
}
