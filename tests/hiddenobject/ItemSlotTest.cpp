/*
 * Drives an ItemSlot directly, without a scene, to fix the rules by which it takes, refuses, swaps
 * and gives back an Item. Tests pass a copy of the key or pin pointer as the caller's hand, then
 * read the returned answer, whether the hand was emptied, and the trace of handler calls. These
 * can differ, since an item may stay in the slot while the answer is false. A separate test covers
 * the name and type conditions.
 */
#include "HoTestGame.h"

#include "hiddenobject/ItemConditions.h"
#include "hiddenobject/ItemSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kit::Item;
using Kit::ItemSlot;

namespace {

// A slot made as loading makes one, then given to the game, with its
// handlers writing into a trace.
struct ItemSlotTest : ::testing::Test {
  // The refusal test also calls this between its cases to get a new slot and new items; world,
  // elsewhere and trace are kept across such calls.
  void SetUp() override {
    slot = std::make_shared<ItemSlot>();
    // mSelf must not keep the slot alive: a later test resets the slot pointer and expects the
    // item's container reference to expire.
    slot->mSelf = slot;
    slot->mGame = world.game.get();
    slot->mName = "Lock";
    slot->SetPosition(300.0f, 200.0f);
    slot->mOnCorrect = [this](ItemSlot&, std::shared_ptr<Item> item, bool placed) {
      trace.push_back("correct " + item->mName + (placed ? " in" : " out"));
    };
    slot->mOnChange = [this](ItemSlot&, std::shared_ptr<Item> item, bool placed) {
      trace.push_back("change " + item->mName + (placed ? " in" : " out"));
    };
    key = world.MakeItem("Key");
    pin = world.MakeItem("Pin");
  }

  HoTest::World world;
  std::shared_ptr<ItemSlot> slot;
  std::shared_ptr<Item> key;
  std::shared_ptr<Item> pin;
  std::vector<std::string> trace;
  std::shared_ptr<ItemSlot> elsewhere = std::make_shared<ItemSlot>();
};

}  // namespace

// Comparison is case-sensitive, each condition looks at its own field alone, and a null item fails
// instead of being dereferenced. The key's name and type differ, so mixing up the two fields would
// show.
TEST(ItemConditionTest, NamesAndTypesAreComparedExactly) {
  HoTest::World world;
  const std::shared_ptr<Item> key = world.MakeItem("Key");
  key->mType = "Tool";
  struct Case {
    std::shared_ptr<Kit::ItemCondition> condition;
    std::shared_ptr<Item> item;
    bool passes;
  };
  const Case cases[] = {
      {std::make_shared<Kit::ItemNameCondition>("Key"), key, true},
      {std::make_shared<Kit::ItemNameCondition>("key"), key, false},
      {std::make_shared<Kit::ItemNameCondition>("Tool"), key, false},
      {std::make_shared<Kit::ItemNameCondition>("Key"), nullptr, false},
      {std::make_shared<Kit::ItemTypeCondition>("Tool"), key, true},
      {std::make_shared<Kit::ItemTypeCondition>("Key"), key, false},
      {std::make_shared<Kit::ItemTypeCondition>("Tool"), nullptr, false},
  };
  for (const Case& c : cases) {
    // The cast is valid because the table holds only name and type conditions; one not derived
    // from ItemStringCondition would make it undefined.
    EXPECT_EQ(c.condition->Test(c.item), c.passes)
        << static_cast<Kit::ItemStringCondition&>(*c.condition).mValue;
  }
}

TEST_F(ItemSlotTest, TheRightItemIsTakenAndTheCallersReferenceEmptied) {
  slot->mTargetCondition = std::make_shared<Kit::ItemNameCondition>("Key");
  // With the item inside, the offset is added to the slot's position: 300 + 5 puts the key at x
  // 305.
  slot->mItemInside = true;
  slot->mItemOffsetX = 5.0f;
  std::shared_ptr<Item> hand = key;
  EXPECT_TRUE(slot->AddItem(hand));
  EXPECT_FALSE(hand);
  EXPECT_EQ(slot->mItem, key);
  EXPECT_EQ(key->mState, Item::kInSlot);
  EXPECT_EQ(key->mContainer.lock().get(), static_cast<Kit::ItemContainer*>(slot.get()));
  EXPECT_EQ(key->GetWorldPosition().x, 305.0f);
  EXPECT_TRUE(slot->mCorrect);
  EXPECT_EQ(trace, (std::vector<std::string>{"correct Key in", "change Key in"}));
  // The slot moves its item along, without the offset.
  slot->SetPosition(10.0f, 20.0f);
  EXPECT_EQ(key->GetWorldPosition().x, 10.0f);
}

// False doesn't mean refused here: the pin is in the slot and the hand is empty, so a caller has
// to look at its reference to know who holds the item. The correct handler runs neither on the way
// in nor out; the change handler runs both times.
TEST_F(ItemSlotTest, AWrongItemStaysButTheAnswerIsFalseAndTakingItOutIsNoCorrection) {
  slot->mTargetCondition = std::make_shared<Kit::ItemNameCondition>("Key");
  std::shared_ptr<Item> hand = pin;
  EXPECT_FALSE(slot->AddItem(hand));
  EXPECT_FALSE(hand);
  EXPECT_EQ(slot->mItem, pin);
  EXPECT_FALSE(slot->mCorrect);
  EXPECT_EQ(slot->TakeItem(), pin);
  EXPECT_EQ(pin->mState, Item::kInHand);
  EXPECT_TRUE(pin->mContainer.expired());
  EXPECT_EQ(trace, (std::vector<std::string>{"change Pin in", "change Pin out"}));
}

TEST_F(ItemSlotTest, AHandlersVetoMakesTheAnswerFalseAlthoughTheItemStays) {
  // The veto has to be raised from inside the call, because AddItem clears one left from before.
  slot->mOnChange = [this](ItemSlot& s, std::shared_ptr<Item>, bool) { s.mVeto = true; };
  std::shared_ptr<Item> hand = key;
  EXPECT_FALSE(slot->AddItem(hand));
  EXPECT_EQ(slot->mItem, key);
  EXPECT_TRUE(slot->mCorrect);
}

TEST_F(ItemSlotTest, RefusalsLeaveTheItemAndTheCallerAlone) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  const Case cases[] = {
      {"inactive", [this] { slot->mActive = false; }},
      {"locked", [this] { slot->mLockSlot(true); }},
      {"filter", [this] { slot->mAcceptFilter = [](std::shared_ptr<Item>) { return false; }; }},
      {"condition",
       [this] { slot->mAcceptCondition = std::make_shared<Kit::ItemTypeCondition>("Tool"); }},
      {"held elsewhere", [this] { key->mContainer = elsewhere; }},
  };
  for (const Case& c : cases) {
    // A fresh slot and items keep one case's lock or filter from causing the next refusal. The
    // trace isn't reset here, which works as long as no case writes to it.
    SetUp();
    c.arrange();
    std::shared_ptr<Item> hand = key;
    EXPECT_FALSE(slot->AddItem(hand)) << c.what;
    EXPECT_EQ(hand, key) << c.what;
    EXPECT_FALSE(slot->mItem) << c.what;
    EXPECT_EQ(key->mState, Item::kLying) << c.what;
    EXPECT_TRUE(trace.empty()) << c.what;
  }
  std::shared_ptr<Item> none;
  EXPECT_FALSE(slot->AddItem(none));
}

TEST_F(ItemSlotTest, AnOccupiedSlotRefusesUnlessItSwaps) {
  std::shared_ptr<Item> hand = key;
  ASSERT_TRUE(slot->AddItem(hand));
  hand = pin;
  EXPECT_FALSE(slot->AddItem(hand));
  EXPECT_EQ(hand, pin);

  slot->mSwap = true;
  trace.clear();
  // The swap takes the key out completely, both handlers included, before the pin goes in. No
  // target condition is set, and both items count as correct.
  EXPECT_TRUE(slot->AddItem(hand));
  // The old item comes back into the hand through the caller's reference.
  EXPECT_EQ(hand, key);
  EXPECT_EQ(key->mState, Item::kInHand);
  EXPECT_EQ(slot->mItem, pin);
  EXPECT_EQ(trace, (std::vector<std::string>{"correct Key out", "change Key out", "correct Pin in",
                                             "change Pin in"}));
}

TEST_F(ItemSlotTest, UsingAnItemOnTheSlotAnswersTakenOrRefusedUnlessTheHandlerAnswers) {
  std::shared_ptr<Item> hand = key;
  slot->mLockSlot(true);
  EXPECT_EQ(slot->UseItem(hand), Kit::kUseRefused);
  slot->mActive = false;
  EXPECT_EQ(slot->UseItem(hand), Kit::kUseRefused);
  // The slot is still locked when the handler is set, so kUseTaken can only be the handler's
  // answer; the handler leaves the hand alone, and so the key stays there.
  slot->mActive = true;
  slot->mUseHandler = [](Kit::ActiveObject&, std::shared_ptr<Item>&) { return Kit::kUseTaken; };
  EXPECT_EQ(slot->UseItem(hand), Kit::kUseTaken);
  EXPECT_EQ(hand, key);
  slot->mUseHandler = nullptr;
  slot->mLockSlot(false);
  EXPECT_EQ(slot->UseItem(hand), Kit::kUseTaken);
  EXPECT_EQ(slot->mItem, key);
  // An index other than the held item's takes nothing, and a lock closes the slot for taking as
  // well as for putting in.
  EXPECT_FALSE(slot->TakeItem(Kit::BaseObjectRef{pin->mIndex}));
  slot->mLockSlot(true);
  EXPECT_FALSE(slot->TakeItem(Kit::BaseObjectRef{key->mIndex}));
  EXPECT_FALSE(slot->TakeItem());
}

TEST_F(ItemSlotTest, TheGameTakesAndRemovesByObjectIndex) {
  std::shared_ptr<Item> hand = key;
  ASSERT_TRUE(slot->AddItem(hand));
  EXPECT_TRUE(slot->HasItem({key->mIndex}));
  EXPECT_FALSE(slot->HasItem({pin->mIndex}));
  EXPECT_FALSE(slot->RemoveItem({pin->mIndex}));
  trace.clear();
  // RemoveItem only cuts the link between slot and item: no handler runs and the state stays
  // kInSlot, where TakeItem would put the item in the hand.
  EXPECT_TRUE(slot->RemoveItem({key->mIndex}));
  EXPECT_FALSE(slot->mItem);
  EXPECT_TRUE(key->mContainer.expired());
  EXPECT_EQ(key->mState, Item::kInSlot);
  EXPECT_TRUE(trace.empty());

  hand = key;
  ASSERT_TRUE(slot->AddItem(hand));
  EXPECT_EQ(slot->TakeItem({key->mIndex}), key);
}

TEST_F(ItemSlotTest, BlockingTheSlotBlocksItsItemAndTheSlotDrawsIt) {
  std::shared_ptr<Item> hand = key;
  ASSERT_TRUE(slot->AddItem(hand));
  slot->SetBlocked(true);
  EXPECT_FALSE(slot->mUnblocked);
  EXPECT_FALSE(key->mUnblocked);
  slot->SetBlocked(false);
  EXPECT_TRUE(key->mUnblocked);
  EXPECT_TRUE(key->mDrawnByContainer);
  // The test's own pointer keeps the key alive; its link to the slot is weak and expires with the
  // slot.
  slot.reset();
  EXPECT_TRUE(key->mContainer.expired());
}

TEST_F(ItemSlotTest, TheFilterIsAskedBeforeTheConditionAndAfterTheVetoIsCleared) {
  // Counts the items it is asked about and refuses them all.
  class Refusing : public Kit::ItemCondition {
   public:
    bool Test(const std::shared_ptr<Item>&) override {
      ++asked;
      return false;
    }
    int asked = 0;
  };
  const auto condition = std::make_shared<Refusing>();
  slot->mAcceptCondition = condition;
  slot->mVeto = true;
  slot->mAcceptFilter = [](std::shared_ptr<Item>) { return false; };
  std::shared_ptr<Item> hand = key;
  // The stale veto is gone although the filter refused, so clearing it doesn't depend on success.
  // The condition isn't reached until the filter lets the key through.
  EXPECT_FALSE(slot->AddItem(hand));
  EXPECT_EQ(condition->asked, 0);
  EXPECT_FALSE(slot->mVeto);
  slot->mAcceptFilter = [](std::shared_ptr<Item>) { return true; };
  EXPECT_FALSE(slot->AddItem(hand));
  EXPECT_EQ(condition->asked, 1);
  EXPECT_EQ(hand, key);
}
