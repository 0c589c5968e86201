// A whole location of a stand-in game: the fixture scene loads through the
// scene loader with the library's elements, and the test plays it to the
// end with mouse events through the widget manager: every hidden object
// found, then the key picked up, taken from the inventory and used in the
// lock.

#include "HoTestGame.h"

#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/Inventory.h"
#include "hiddenobject/ItemConditions.h"
#include "hiddenobject/ItemSlot.h"
#include "hiddenobject/RegisterHiddenObjects.h"
#include "animation/TImageExRenderable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Kit::HiddenObjectsList;
using Kit::Item;

namespace {

std::string Fixture() {
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/hiddenobject/Kitchen.xml";
}

struct LocationTest : ::testing::Test {
  void SetUp() override {
    Kit::RegisterHiddenObjects();
    for (const char* id : {"IMG_CUP", "IMG_MUG", "IMG_SPOON", "IMG_SPOON_FOUND", "IMG_KEY_LAY",
                           "IMG_KEY_ICON", "IMG_KEY_TEX"}) {
      world.AddImage(id, 40.0f, 40.0f);
    }
    world.app->mStrings["HO_CUP"] = L"Cup";
    world.app->mStrings["HO_MUG"] = L"Cup";
    world.app->mStrings["HO_SPOON"] = L"Spoon";
  }
  Item* ItemNamed(const std::string& name) const {
    return dynamic_cast<Item*>(Kit::FindObjectIndex(name).Get());
  }
  void Click(const Kit::BaseObject& object) {
    const Kit::KitVector2 at = object.GetWorldPosition();
    world.manager.MouseMove(static_cast<int>(at.x), static_cast<int>(at.y));
    world.manager.MouseDown(static_cast<int>(at.x), static_cast<int>(at.y), 1);
    world.manager.MouseUp(static_cast<int>(at.x), static_cast<int>(at.y), 1);
  }

  HoTest::World world;
};

}  // namespace

TEST_F(LocationTest, TheLocationsElementsBecomeItemsAndObjectsToFind) {
  ASSERT_TRUE(world.game->LoadLocation(world.location, Fixture()));
  const auto& objects = world.location->mContainer->mObjects;
  ASSERT_EQ(objects.size(), 4u);

  Item* const cup = ItemNamed("Cup1");
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->mParentPath, "_root.Room");
  EXPECT_EQ(cup->GetClip(), world.location->mScene->GetClip("_root.Room.Cup1"));
  EXPECT_EQ(cup->GetClip()->GetContent(), cup->mRenderDelegate);
  EXPECT_EQ(cup->GetWorldPosition().x, 110.0f);
  EXPECT_EQ(cup->GetWorldPosition().y, 120.0f);
  EXPECT_FALSE(cup->mDrawnByContainer);
  EXPECT_EQ(cup->mPickSound, "SND_CUP");
  EXPECT_TRUE(cup->mGlimmering);
  Item* const spoon = ItemNamed("Spoon");
  ASSERT_NE(spoon, nullptr);
  EXPECT_EQ(spoon->mLayImage->GetImageName(), "IMG_SPOON");
  EXPECT_EQ(spoon->mIconImage->GetImageName(), "IMG_SPOON_FOUND");
  EXPECT_EQ(spoon->mHint, "HINT_SPOON");

  // The item element takes its pictures and texts from its template.
  Item* const key = ItemNamed("Key");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->mType, "Tool");
  EXPECT_EQ(key->mLayImage->GetImageName(), "IMG_KEY_LAY");
  EXPECT_EQ(key->mDropSound, "SND_KEY_DROP");
  EXPECT_EQ(key->mContext, "CTX_KEY");
  EXPECT_EQ(key->mHint, "HINT_KEY");
  EXPECT_EQ(key->GetWorldPosition().x, 710.0f);

  // The first element starts the search; the cups share one line.
  const std::shared_ptr<HiddenObjectsList> list = world.game->mActiveHoList;
  ASSERT_TRUE(list);
  EXPECT_TRUE(world.game->mHoActive);
  EXPECT_EQ(world.game->mHoListName, "KitchenList");
  EXPECT_EQ(world.game->FindHiddenObjectsList("KitchenList"), list);
  ASSERT_EQ(list->mEntries.size(), 2u);
  EXPECT_EQ(list->mEntries[0].mNeeded, 2);
  EXPECT_EQ(list->mEntries[1].mText, L"Spoon");
  EXPECT_FALSE(list->mShown);
  EXPECT_FALSE(world.location->mScene->GetClip("_root.KitchenList"));
  EXPECT_EQ(world.location->mScene->mVars.at("HO_LIST_NAME")->mValue, "KitchenList");
}

TEST_F(LocationTest, AnotherListNameGetsAClipOfItsOwnAndBeginsAtOnce) {
  ASSERT_TRUE(world.game->LoadLocation(world.location, Fixture()));
  Kit::Scene::sItemParams params;
  params.mLay = params.mIcon = params.mTex = "IMG_CUP";
  ASSERT_TRUE(world.game->CreateHoItem(params, "Plate", "_root", "Shelf", "HO_CUP"));
  const std::shared_ptr<HiddenObjectsList> shelf = world.game->FindHiddenObjectsList("Shelf");
  ASSERT_TRUE(shelf);
  EXPECT_NE(shelf, world.game->mActiveHoList);
  const Kit::ClipBase::Ptr clip = world.location->mScene->GetClip("_root.Shelf");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->GetContent(), shelf);
  EXPECT_EQ(clip->GetPosition().x, 400.0f);
  EXPECT_EQ(clip->GetPosition().y, 600.0f);
  EXPECT_TRUE(shelf->mShown);
  // A later item of a known list adds to it and makes no clip.
  ASSERT_TRUE(world.game->CreateHoItem(params, "Bowl", "_root", "Shelf", "HO_CUP"));
  EXPECT_EQ(shelf->mEntries[0].mNeeded, 2);

  // An item without one of its pictures is not made at all.
  params.mIcon = "IMG_NONE";
  EXPECT_FALSE(world.game->CreateHoItem(params, "Fork", "_root", "Shelf", "HO_CUP"));
  EXPECT_EQ(Kit::FindObjectIndex("Fork").mIndex, -1);
}

TEST_F(LocationTest, OutsideTheGamesLocationTheElementsMakeOnlyClips) {
  const std::shared_ptr<Kit::Scene> hotel = Kit::Scene::Create();
  ASSERT_TRUE(hotel->LoadSceneFile(Fixture()));
  EXPECT_TRUE(hotel->GetClip("_root.Room.Cup1"));
  EXPECT_FALSE(hotel->GetClip("_root.Room.Cup1")->GetContent());
  EXPECT_TRUE(hotel->GetClip("_root.Room.Key"));
  EXPECT_EQ(Kit::FindObjectIndex("Cup1").mIndex, -1);
  EXPECT_EQ(hotel->mVars.count("HO_LIST_NAME"), 0u);
  EXPECT_TRUE(world.location->mContainer->mObjects.empty());
  EXPECT_TRUE(world.game->mHoLists.empty());
}

TEST_F(LocationTest, APlayerFindsEveryObjectAndUsesTheKeyInTheLock) {
  ASSERT_TRUE(world.game->LoadLocation(world.location, Fixture()));
  const std::shared_ptr<HiddenObjectsList> list = world.game->mActiveHoList;
  ASSERT_TRUE(list);
  // The game lays its screen buttons out before play starts.
  world.game->SetUpScreenButtons(false);
  list->Begin();
  bool completed = false;
  list->mOnComplete = [&] { completed = true; };

  // The stand-in game's rules: a hidden object counts on its line and goes;
  // the key goes into the inventory; the lock takes the key from the hand.
  const auto inventory = std::make_shared<Kit::Inventory>();
  inventory->mSelf = inventory;
  world.game->mInventory = inventory;
  const auto lock = std::make_shared<Kit::ItemSlot>();
  lock->mSelf = lock;
  lock->mGame = world.game.get();
  lock->mName = "Lock";
  lock->mTargetCondition = std::make_shared<Kit::ItemTypeCondition>("Tool");
  bool unlocked = false;
  lock->mOnCorrect = [&](Kit::ItemSlot&, std::shared_ptr<Item>, bool placed) { unlocked = placed; };
  lock->SetPosition(world.location->mScene->GetClip("_root.Room.Lock")->GetWorldPosition().x,
                    world.location->mScene->GetClip("_root.Room.Lock")->GetWorldPosition().y);
  ASSERT_TRUE(lock->CreateSizedButton(40, 40, false));
  const std::map<std::string, std::string> lines{
      {"Cup1", "HO_CUP"}, {"Mug", "HO_MUG"}, {"Spoon", "HO_SPOON"}};
  std::shared_ptr<Item> hand;
  world.game->onButtonClick = [&](Kit::BaseObject& object) {
    const auto line = lines.find(object.mName);
    if (line != lines.end()) {
      for (Kit::sHiddenType& entry : list->mEntries) {
        if (entry.mText == world.app->mStrings[line->second]) ++entry.mFound;
      }
      object.mSetActive(false);
      if (std::all_of(list->mEntries.begin(), list->mEntries.end(),
                      [](const Kit::sHiddenType& e) { return e.IsCompleted(); })) {
        list->End(true);
      }
    } else if (object.mName == "Key") {
      std::shared_ptr<Item> key = std::dynamic_pointer_cast<Item>(object.mSelf.lock());
      inventory->PutItem(key);
    }
  };
  // A slot made by loading has no table entry of its own here; its click
  // handler is what the game gives it.
  lock->mClickHandler = [&](Kit::ActiveObject&) {
    if (hand) lock->UseItem(hand);
  };

  for (const char* name : {"Cup1", "Spoon", "Mug"}) {
    Item* const item = ItemNamed(name);
    ASSERT_NE(item, nullptr) << name;
    Click(*item);
    EXPECT_FALSE(item->mActive) << name;
  }
  EXPECT_EQ(world.game->buttonClicks, (std::vector<std::string>{"Cup1", "Spoon", "Mug"}));
  EXPECT_TRUE(completed);
  EXPECT_TRUE(list->mFinished);
  EXPECT_FALSE(world.game->mHoActive);
  EXPECT_FALSE(world.game->mActiveHoList);
  EXPECT_EQ(world.game->sounds.back(), "SND_COMMON_HO_START");

  Item* const key = ItemNamed("Key");
  ASSERT_NE(key, nullptr);
  Click(*key);
  ASSERT_TRUE(inventory->HasItem({key->mIndex}));
  EXPECT_EQ(key->mState, Item::kInInventory);
  hand = inventory->TakeItem({key->mIndex});
  ASSERT_TRUE(hand);
  EXPECT_EQ(hand->mState, Item::kInHand);
  Click(*lock);
  EXPECT_FALSE(hand);
  EXPECT_TRUE(unlocked);
  EXPECT_EQ(lock->mItem.get(), key);
  EXPECT_EQ(key->mState, Item::kInSlot);
  EXPECT_EQ(world.game->sounds.back(), "SND_KEY_DROP");
}
