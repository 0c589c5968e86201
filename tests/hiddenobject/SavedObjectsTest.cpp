// The saved layouts of the library's objects: what a binary archive holds
// for scene objects, items, slots, the inventory, hints and locations, read
// back into the same objects; the golden archive fixes the bytes; damaged
// archives are refused without losing or leaking what was read.

#include "HoTestGame.h"

#include "hiddenobject/HiddenObjectArchive.h"
#include "hiddenobject/RegisterHiddenObjects.h"
#include "hiddenobject/RegisterNamedFunctions.h"
#include "hiddenobject/SavedObjects.h"
#include "animation/TImageExRenderable.h"
#include "widgets/ButtonEx.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/split_member.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Kit::ActiveObject;
using Kit::BaseObjectRef;
using Kit::FindObjectIndex;
using Kit::Item;
using Kit::ItemSlot;
using Kit::TakeUseGamesBase;

namespace {

// One of everything, the key shared by the slot and the location.
struct Saved {
  std::shared_ptr<ActiveObject> door;
  std::shared_ptr<ItemSlot> slot;
  std::shared_ptr<Kit::Inventory> inventory;
  std::vector<std::shared_ptr<TakeUseGamesBase::cHintBase>> hints;
  std::shared_ptr<TakeUseGamesBase::sSubGame> location;
  std::shared_ptr<Kit::HiddenObjectsList> list;

  void save(boost::archive::binary_oarchive& archive, unsigned int) const {
    archive << door << slot << inventory;
    Kit::SaveSequence(archive, hints);
    archive << location << list;
  }
  void load(boost::archive::binary_iarchive& archive, unsigned int) {
    archive >> door >> slot >> inventory;
    Kit::LoadSequence(archive, hints);
    archive >> location >> list;
  }
  BOOST_SERIALIZATION_SPLIT_MEMBER()
};

template <class T>
std::shared_ptr<T> Unplaced(HoTest::World& world, const char* name) {
  auto object = std::make_shared<T>(name, "_root", std::weak_ptr<Kit::Scene>());
  object->mSelf = object;
  object->mGame = world.game.get();
  return object;
}

std::shared_ptr<Item> UnplacedItem(HoTest::World& world, const std::string& name) {
  for (const char* suffix : {"_LAY", "_ICON", "_TEX"}) world.AddImage(name + suffix, 20.0f, 10.0f);
  auto item = std::make_shared<Item>(name.c_str(), "_root", std::weak_ptr<Kit::Scene>(),
                                     name + "_LAY", name + "_ICON", name + "_TEX", "PICK", "DROP");
  item->mSelf = item;
  item->mGame = world.game.get();
  return item;
}

Saved MakeSaved(HoTest::World& world) {
  Saved saved;
  world.AddImage("IMAGE_DOOR", 30.0f, 12.0f);
  saved.door = Unplaced<ActiveObject>(world, "Door");
  saved.door->SetPosition(200.0f, 150.0f);
  saved.door->CreateImageButton("IMAGE_DOOR", false);
  saved.door->SetUseHitMap(true);
  saved.door->GetButton()->mHoverCursor = 3;
  saved.door->mSetActive(false);
  saved.door->mHint = "HINT_DOOR";
  saved.door->mContext = "CTX_DOOR";
  saved.door->mHintArg = 7;
  saved.door->mClickSound = "SND_DOOR";
  saved.door->mHintOnPress = false;
  // A bound call of a registered member is saved by its name.
  saved.door->mEnterHook =
      nsFunctionInfo::sBoundCall<void (Kit::BaseObject::*)(bool), Kit::BaseObject*>{
          &Kit::BaseObject::mSetActive, saved.door.get(), {true}};

  const std::shared_ptr<Item> key = UnplacedItem(world, "Key");
  key->mType = "Tool";
  key->mHitImages[0] = "HIT_KEY";
  key->mColor = Kit::Color(10, 20, 30, 40);
  key->mScale = 0.5f;
  // A slot has no table entry of its own.
  saved.slot = std::make_shared<ItemSlot>();
  saved.slot->mSelf = saved.slot;
  saved.slot->mGame = world.game.get();
  saved.slot->mName = "Lock";
  saved.slot->SetPosition(400.0f, 300.0f);
  saved.slot->CreateSizedButton(40, 40, false);
  saved.slot->mTargetCondition = std::make_shared<Kit::ItemTypeCondition>("Tool");
  saved.slot->mItemOffsetX = 2.0f;
  saved.slot->mItemOffsetY = -3.0f;
  saved.slot->mPlaceParticle = "PARTICLE_LOCK";
  std::shared_ptr<Item> placed = key;
  EXPECT_EQ(saved.slot->UseItem(placed), Kit::kUseTaken);

  saved.inventory = std::make_shared<Kit::Inventory>();
  saved.inventory->mSelf = saved.inventory;
  saved.inventory->mX = 150.0f;
  std::shared_ptr<Item> cup = UnplacedItem(world, "Cup");
  const std::shared_ptr<Item> cupInBar = cup;
  EXPECT_TRUE(saved.inventory->PutItem(cup));
  saved.inventory->mLocked = true;

  auto pick = std::make_shared<TakeUseGamesBase::cPickHint>();
  pick->mIndex = 0;
  pick->mName = "Cup";
  pick->mCount = 1;
  pick->mGame = world.game;
  auto use = std::make_shared<TakeUseGamesBase::cUseHint>();
  use->mIndex = 1;
  use->mItemName = "Key";
  use->mTargetName = "Lock";
  use->mCondition.mCondition = std::make_shared<RequiredHint>(0);
  use->mDone = true;
  use->mKind = 2;
  saved.hints = {pick, use};

  saved.location = std::make_shared<TakeUseGamesBase::sSubGame>();
  saved.location->mObjects = {saved.door};
  saved.location->mSlots = {saved.slot};
  saved.location->mContainer = std::make_shared<Kit::ObjectsContainer>();
  saved.location->mContainer->Add(key);
  saved.location->mName = "Kitchen";
  saved.location->mSecondName = "Night";
  saved.location->mPosition = {12.0f, 34.0f};
  saved.location->mFlags = {true, false, true, false, true};

  saved.list = Kit::HiddenObjectsList::Create(world.game, "KitchenList");
  saved.list->mEntries.push_back({L"Tass\u00e9", "HO_CUP", 2, 1, L"Tass\u00e9 \U0001F375 1/2"});
  saved.list->mFloatingItems.push_back({cupInBar, {5.0f, 6.0f}, 0.25f});
  saved.list->mSizingItems.push_back({cupInBar, 1.0f, 2.0f});
  saved.list->mTotal = 2;
  saved.list->mFoundTotal = 1;
  saved.list->mStrikeFound = true;
  saved.list->mExtraText = "EXTRA";
  saved.list->mTextColor = Kit::Color(1, 2, 3, 4);
  saved.list->mExtraValue = 3;
  saved.list->mStrikeOffset = 4;
  return saved;
}

std::string Write(const Saved& saved) {
  std::ostringstream out;
  {
    Kit::cArchiveSession session;
    boost::archive::binary_oarchive archive(out);
    archive << saved;
  }
  return out.str();
}

// Reads as the library's boundary does: on any failure the objects read so
// far are released while the archive exists. Answers the int thrown, or -1.
int Read(const std::string& bytes, Saved& saved) {
  Kit::cArchiveSession session;
  std::istringstream in(bytes);
  boost::archive::binary_iarchive archive(in);
  try {
    archive >> saved;
  } catch (const int thrown) {
    saved = Saved();
    session.Abandon();
    return thrown;
  }
  session.Finish();
  return -1;
}

std::string Golden() {
  const char* data = std::getenv("KIT_TEST_DATA");
  std::ifstream in(std::string(data ? data : "tests/data") + "/hiddenobject/objects.bin",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Where the marker's four bytes stand in the archive.
std::vector<std::size_t> MarkerOffsets(const std::string& bytes) {
  const char marker[4] = {0x78, 0x56, 0x34, 0x12};
  std::vector<std::size_t> offsets;
  for (std::size_t at = bytes.find(std::string(marker, 4)); at != std::string::npos;
       at = bytes.find(std::string(marker, 4), at + 1)) {
    offsets.push_back(at);
  }
  return offsets;
}

struct SavedObjectsTest : ::testing::Test {
  void SetUp() override {
    Kit::RegisterHiddenObjects();
    Kit::RegisterNamedFunctions();
  }
  HoTest::World world;
};

}  // namespace

TEST_F(SavedObjectsTest, ObjectsReadBackWithTheirFieldsButtonsAndTableEntries) {
  std::string bytes;
  int doorIndex = -1;
  int keyIndex = -1;
  {
    const Saved saved = MakeSaved(world);
    doorIndex = saved.door->mIndex;
    keyIndex = saved.slot->mItem->mIndex;
    bytes = Write(saved);
  }
  // The originals are gone with their table entries.
  ASSERT_FALSE((BaseObjectRef{doorIndex}.IsValid()));

  Saved loaded;
  ASSERT_EQ(Read(bytes, loaded), -1);
  const std::shared_ptr<ActiveObject> door = loaded.door;
  ASSERT_TRUE(door);
  EXPECT_EQ((BaseObjectRef{doorIndex}.Get()), door.get());
  EXPECT_EQ(door->mName, "Door");
  EXPECT_EQ(door->mHint, "HINT_DOOR");
  EXPECT_EQ(door->mContext, "CTX_DOOR");
  EXPECT_EQ(door->mHintArg, 7);
  EXPECT_EQ(door->mClickSound, "SND_DOOR");
  EXPECT_FALSE(door->mHintOnPress);
  EXPECT_FALSE(door->mActive);
  EXPECT_EQ(door->mSelf.lock(), door);
  EXPECT_EQ(door->mGame, world.game.get());
  EXPECT_EQ(door->GetWorldPosition().x, 200.0f);
  // The button: made again from its image, centred on the position, with
  // its disabled state, hover cursor and pixel hit testing.
  const std::shared_ptr<Kit::ButtonEx> button = door->GetButton();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->mNormalImage, "IMAGE_DOOR");
  EXPECT_EQ(button->mX, 185.0f);
  EXPECT_EQ(button->mY, 144.0f);
  EXPECT_TRUE(button->mDisabled);
  EXPECT_EQ(button->mHoverCursor, 3);
  EXPECT_TRUE(button->mUseHitMap);
  EXPECT_TRUE(world.manager.HasWidget(button.get()));
  // The saved call is bound to the object read back.
  ASSERT_TRUE(door->mEnterHook);
  door->mEnterHook();
  EXPECT_TRUE(door->mActive);

  // The key lies in the slot and is the location's container's object.
  const std::shared_ptr<ItemSlot> slot = loaded.slot;
  ASSERT_TRUE(slot && slot->mItem);
  const std::shared_ptr<Item> key = slot->mItem;
  EXPECT_EQ((BaseObjectRef{keyIndex}.Get()), key.get());
  EXPECT_EQ(key->mContainer.lock(), std::dynamic_pointer_cast<Kit::ItemContainer>(slot));
  EXPECT_EQ(key->mState, Item::kInSlot);
  EXPECT_EQ(key->mVisual, key->mTexImage);
  EXPECT_EQ(key->mTexImage->GetImageName(), "Key_TEX");
  EXPECT_EQ(key->mType, "Tool");
  EXPECT_EQ(key->mHitImages[0], "HIT_KEY");
  EXPECT_EQ(key->mPickSound, "PICK");
  EXPECT_EQ(key->mColor.ToInt(), Kit::Color(10, 20, 30, 40).ToInt());
  EXPECT_EQ(key->mScale, 0.5f);
  EXPECT_EQ(dynamic_cast<Kit::ItemStringCondition&>(*slot->mTargetCondition).mValue, "Tool");
  EXPECT_EQ(slot->mItemOffsetY, -3.0f);
  EXPECT_EQ(slot->mPlaceParticle, "PARTICLE_LOCK");
  ASSERT_TRUE(loaded.location);
  ASSERT_EQ(loaded.location->mContainer->mObjects.size(), 1u);
  EXPECT_EQ(loaded.location->mContainer->mObjects[0], key);
  EXPECT_EQ(loaded.location->mObjects, std::vector<std::shared_ptr<ActiveObject>>{door});
  EXPECT_EQ(loaded.location->mSlots[0], slot);
  EXPECT_EQ(loaded.location->mSecondName, "Night");
  EXPECT_EQ(loaded.location->mPosition.y, 34.0f);
  EXPECT_EQ(loaded.location->mFlags, (std::array<bool, 5>{true, false, true, false, true}));

  // The inventory holds the cup, which knows it.
  ASSERT_TRUE(loaded.inventory);
  EXPECT_TRUE(loaded.inventory->mLocked);
  EXPECT_EQ(loaded.inventory->mX, 150.0f);
  const Item* const cup = dynamic_cast<Item*>(FindObjectIndex("Cup").Get());
  ASSERT_NE(cup, nullptr);
  EXPECT_TRUE(loaded.inventory->HasItem({cup->mIndex}));
  EXPECT_EQ(cup->mContainer.lock(), std::static_pointer_cast<Kit::ItemContainer>(loaded.inventory));
  EXPECT_EQ(cup->mState, Item::kInInventory);

  // Hints keep their kind, counts and conditions, and know the game.
  ASSERT_EQ(loaded.hints.size(), 2u);
  const auto* const pick = dynamic_cast<TakeUseGamesBase::cPickHint*>(loaded.hints[0].get());
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->mName, "Cup");
  EXPECT_EQ(pick->mCount, 1);
  EXPECT_EQ(pick->mGame.lock(), world.game);
  const auto* const use = dynamic_cast<TakeUseGamesBase::cUseHint*>(loaded.hints[1].get());
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->mTargetName, "Lock");
  EXPECT_TRUE(use->mDone);
  EXPECT_EQ(use->mKind, 2);
  EXPECT_EQ(dynamic_cast<RequiredHint&>(*use->mCondition.mCondition).mHintIndex, 0);

  // The list keeps its entries, wide texts included, and its items.
  const std::shared_ptr<Kit::HiddenObjectsList> list = loaded.list;
  ASSERT_TRUE(list);
  EXPECT_EQ(list->mSelf.lock(), list);
  EXPECT_EQ(list->mGame.lock(), world.game);
  EXPECT_EQ(list->mName, "KitchenList");
  ASSERT_EQ(list->mEntries.size(), 1u);
  EXPECT_EQ(list->mEntries[0].mText, L"Tass\u00e9");
  EXPECT_EQ(list->mEntries[0].mLabel, L"Tass\u00e9 \U0001F375 1/2");
  EXPECT_EQ(list->mEntries[0].mNeeded, 2);
  EXPECT_EQ(list->mEntries[0].mFound, 1);
  ASSERT_EQ(list->mFloatingItems.size(), 1u);
  EXPECT_EQ(list->mFloatingItems[0].mItem.get(), cup);
  EXPECT_EQ(list->mFloatingItems[0].mPoint.y, 6.0f);
  EXPECT_EQ(list->mFloatingItems[0].mParam, 0.25f);
  ASSERT_EQ(list->mSizingItems.size(), 1u);
  EXPECT_EQ(list->mSizingItems[0].mToValue, 2.0f);
  EXPECT_EQ(list->mFoundTotal, 1);
  EXPECT_TRUE(list->mStrikeFound);
  EXPECT_EQ(list->mExtraText, "EXTRA");
  EXPECT_EQ(list->mTextColor.ToInt(), Kit::Color(1, 2, 3, 4).ToInt());
  EXPECT_EQ(list->mExtraValue, 3);
  EXPECT_EQ(list->mStrikeOffset, 4);
}

TEST_F(SavedObjectsTest, TheLayoutMatchesTheGoldenBytes) {
  const std::string bytes = Write(MakeSaved(world));
  const std::string golden = Golden();
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(bytes, golden);
  // Markers bracket the scene objects only: seven for the door (three, its
  // own, and the end of each part), seven for each item, nine for the slot;
  // hints, conditions, the inventory, the location and the list have none.
  EXPECT_EQ(MarkerOffsets(golden).size(), 7u + 9u + 7u + 7u);
  // An object reached through a pointer to its base is written under its
  // key; a saved call under its registered name.
  for (const char* key : {"TakeUseGamesBase::cPickHint", "TakeUseGamesBase::cUseHint",
                          "RequiredHint", "ItemTypeCondition", "BaseObject::mSetActive"}) {
    EXPECT_NE(golden.find(key), std::string::npos) << key;
  }
}

TEST_F(SavedObjectsTest, EveryWrongMarkerIsRefusedAndLeavesTheTableAsItWas) {
  const std::string bytes = Write(MakeSaved(world));
  const std::vector<std::size_t> markers = MarkerOffsets(bytes);
  ASSERT_FALSE(markers.empty());
  for (const std::size_t at : markers) {
    std::string damaged = bytes;
    damaged[at] = 0x79;
    Saved loaded;
    EXPECT_EQ(Read(damaged, loaded), Kit::kDamagedArchive) << at;
    for (const char* name : {"Door", "Lock", "Key", "Cup"}) {
      EXPECT_EQ(FindObjectIndex(name).mIndex, -1) << name << " at " << at;
    }
    // No button of a released object is left behind in the manager.
    world.manager.MouseMove(200, 150);
    world.manager.MouseMove(400, 300);
  }
}

TEST_F(SavedObjectsTest, AnIndexHeldByALiveObjectIsRefusedAndTheHolderKeepsIt) {
  std::string bytes;
  int doorIndex = -1;
  {
    const Saved saved = MakeSaved(world);
    doorIndex = saved.door->mIndex;
    bytes = Write(saved);
  }
  // A new object takes the lowest free entry: the door's.
  const auto holder = Unplaced<ActiveObject>(world, "Holder");
  ASSERT_EQ(holder->mIndex, doorIndex);
  Saved loaded;
  EXPECT_EQ(Read(bytes, loaded), Kit::kDamagedArchive);
  EXPECT_EQ((BaseObjectRef{doorIndex}.Get()), holder.get());
  EXPECT_EQ(FindObjectIndex("Door").mIndex, -1);
  EXPECT_FALSE(loaded.door);
}

TEST_F(SavedObjectsTest, AnObjectWrittenWithoutATableEntryReadsBackWithoutOne) {
  const auto loose = std::make_shared<ActiveObject>();
  loose->mSelf = loose;
  loose->mName = "Loose";
  Saved saved;
  saved.door = loose;
  const std::string bytes = Write(saved);
  saved = Saved();

  Saved loaded;
  ASSERT_EQ(Read(bytes, loaded), -1);
  ASSERT_TRUE(loaded.door);
  EXPECT_EQ(loaded.door->mName, "Loose");
  EXPECT_EQ(loaded.door->mIndex, -1);
  EXPECT_EQ(FindObjectIndex("Loose").mIndex, -1);
  EXPECT_FALSE(loaded.door->GetButton());
}

TEST_F(SavedObjectsTest, ASceneNotLoadedFromAFileCannotBeSaved) {
  Saved saved;
  saved.location = world.location;  // its scene was built by code
  EXPECT_THROW(Write(saved), Kit::cSaveRefused);
}
