// The fixture location played half-way, saved, and resumed by a new game
// in the same state; damaged saves are refused and the game goes on.

#include "HoTestGame.h"

#include "hiddenobject/Hints.h"
#include "hiddenobject/Inventory.h"
#include "hiddenobject/ItemConditions.h"
#include "hiddenobject/ItemSlot.h"
#include "hiddenobject/RegisterHiddenObjects.h"
#include "hiddenobject/RegisterNamedFunctions.h"
#include "profile/FunctionInfo.h"
#include "graphics/GuiGraphics.h"
#include "widgets/ButtonEx.h"

#include "hiddenobject/ProgressFile.h"

#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using Kit::BaseObjectRef;
using Kit::FindObjectIndex;
using Kit::Item;

namespace {

std::string Fixture() {
  const char* data = std::getenv("KIT_TEST_DATA");
  return std::string(data ? data : "tests/data") + "/hiddenobject/Kitchen.xml";
}

// What the player sees of one object of the table.
struct Seen {
  std::string name;
  bool active;
  int state;
  float x;
  float y;
  bool buttonDisabled;
  std::string container;

  bool operator==(const Seen&) const = default;
};

// Every object of the table by its index.
std::map<int, Seen> Look(const Kit::TakeUseGamesBase& game) {
  std::map<int, Seen> seen;
  for (int i = 0; i < BaseObjectRef::kTableSize; ++i) {
    const Kit::BaseObject* const object = BaseObjectRef{i}.Get();
    if (object == nullptr) continue;
    const auto* const item = dynamic_cast<const Item*>(object);
    std::string container = "none";
    if (item && !item->mContainer.expired()) {
      container =
          item->mContainer.lock() == std::static_pointer_cast<Kit::ItemContainer>(game.mInventory)
              ? "inventory"
              : "other";
    }
    const Kit::KitVector2 at = object->GetWorldPosition();
    seen[i] = {object->mName,
               object->mActive,
               item ? item->mState : -1,
               at.x,
               at.y,
               object->GetButton() ? object->GetButton()->mDisabled : true,
               container};
  }
  return seen;
}

void Click(HoTest::World& world, const Kit::BaseObject& object) {
  const Kit::KitVector2 at = object.GetWorldPosition();
  world.manager.MouseMove(static_cast<int>(at.x), static_cast<int>(at.y));
  world.manager.MouseDown(static_cast<int>(at.x), static_cast<int>(at.y), 1);
  world.manager.MouseUp(static_cast<int>(at.x), static_cast<int>(at.y), 1);
}

void Hover(HoTest::World& world, const Kit::BaseObject& object) {
  const Kit::KitVector2 at = object.GetWorldPosition();
  world.manager.MouseMove(5, 5);
  world.manager.MouseMove(static_cast<int>(at.x), static_cast<int>(at.y));
}

Item* ItemNamed(const std::string& name) {
  return dynamic_cast<Item*>(FindObjectIndex(name).Get());
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

constexpr const char* kImages[] = {"IMG_CUP",     "IMG_MUG",      "IMG_SPOON",  "IMG_SPOON_FOUND",
                                   "IMG_KEY_LAY", "IMG_KEY_ICON", "IMG_KEY_TEX"};

// The fixture's pictures, which a resumed game's resources hold too.
std::map<const Kit::Image*, std::string> AddImages(HoTest::World& world) {
  std::map<const Kit::Image*, std::string> ids;
  for (const char* id : kImages) ids[world.AddImage(id, 40.0f, 40.0f)] = id;
  return ids;
}

// What the player sees of the location and the inventory bar: every
// picture drawn, by its image's id, with its place, in drawing order.
std::vector<std::string> Frame(const Kit::TakeUseGamesBase& game,
                               const std::map<const Kit::Image*, std::string>& ids) {
  Kit::GuiGraphics g;
  game.GetCurrentScene()->mRoot->DrawAt(&g);
  game.mInventory->DrawItems(&g);
  std::vector<Kit::GuiDrawRecord> records = g.GetRecords();
  // Pictures in the inventory go through the interface's own context.
  const std::shared_ptr<Kit::GuiGraphics> gui = Kit::GetGuiGraphics(g);
  records.insert(records.end(), gui->GetRecords().begin(), gui->GetRecords().end());
  gui->Clear();
  std::vector<std::string> seen;
  for (const Kit::GuiDrawRecord& record : records) {
    const auto id = ids.find(record.mImage);
    char line[160];
    std::snprintf(line, sizeof line, "%d %s at %.1f,%.1f matrix %.1f,%.1f", record.mKind,
                  id != ids.end() ? id->second.c_str() : "-", record.mX, record.mY,
                  record.mMatrix.m[6], record.mMatrix.m[7]);
    seen.push_back(line);
  }
  return seen;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

struct ProgressTest : ::testing::Test {
  void SetUp() override {
    Kit::RegisterHiddenObjects();
    Kit::RegisterNamedFunctions();
  }

  // The stand-in game's own code: a found object goes; the key goes into
  // the inventory. It is the game's, not the save's, so each game has it.
  static void BindRules(HoTest::World& world) {
    world.game->onButtonClick = [&world](Kit::BaseObject& object) {
      if (object.mName == "Key") {
        std::shared_ptr<Item> key = std::dynamic_pointer_cast<Item>(object.mSelf.lock());
        world.game->mInventory->PutItem(key);
      } else {
        object.mSetActive(false);
      }
    };
  }

  // The fixture location, a lock slot, an inventory and a hint; then the
  // cup and the spoon found and the key picked up.
  static void PlayHalfWay(HoTest::World& world) {
    ASSERT_TRUE(world.game->LoadLocation(world.location, Fixture()));
    const auto inventory = std::make_shared<Kit::Inventory>();
    inventory->mSelf = inventory;
    world.game->mInventory = inventory;
    const auto lock = std::make_shared<Kit::ItemSlot>();
    lock->mSelf = lock;
    lock->mGame = world.game.get();
    lock->mName = "Lock";
    lock->mScene = world.location->mScene;
    lock->mTargetCondition = std::make_shared<Kit::ItemTypeCondition>("Tool");
    lock->SetPosition(810.0f, 420.0f);
    ASSERT_TRUE(lock->CreateSizedButton(40, 40, false));
    world.location->mSlots.push_back(lock);
    // The location's own rules, saved with it through their registered
    // entries: the lock lights its arrow while the mouse is over it, and
    // the drawer wakes the lock when the mouse passes over the drawer.
    world.game->BindArrowToObject(lock, "Room.Lock", world.location->mScene.get());
    lock->mSetActive(false);
    const auto drawer = world.MakeObject<Kit::ActiveObject>("Drawer");
    drawer->SetPosition(900.0f, 100.0f);
    ASSERT_TRUE(drawer->CreateSizedButton(40, 40, false));
    drawer->mEnterHook = nsFunctionInfo::sBoundCall<void (Kit::BaseObject::*)(bool),
                                                    std::shared_ptr<Kit::BaseObject>>{
        &Kit::BaseObject::mSetActive, lock, {true}};
    world.location->mObjects.push_back(drawer);
    auto hint = std::make_shared<Kit::TakeUseGamesBase::cUseHint>();
    hint->mIndex = 3;
    hint->mItemName = "Key";
    hint->mTargetName = "Lock";
    hint->mLocation = world.location->mScene;
    hint->mGame = world.game;
    hint->SetCount(1);
    world.game->mHints.push_back(hint);
    BindRules(world);

    for (const char* name : {"Cup1", "Spoon", "Key"}) {
      Item* const item = ItemNamed(name);
      ASSERT_NE(item, nullptr) << name;
      Click(world, *item);
    }
    ASSERT_FALSE(ItemNamed("Cup1")->mActive);
    ASSERT_TRUE(ItemNamed("Mug")->mActive);
    ASSERT_EQ(ItemNamed("Key")->mState, Item::kInInventory);
  }

  KitTest::TempFolder folder;
};

}  // namespace

TEST_F(ProgressTest, AGameSavedHalfWayResumesInTheSameStateAndPlaysOn) {
  const std::string save = folder.File("kitchen.save");
  std::map<int, Seen> before;
  std::vector<std::string> frame;
  {
    HoTest::World world;
    const auto ids = AddImages(world);
    PlayHalfWay(world);
    before = Look(*world.game);
    frame = Frame(*world.game, ids);
    ASSERT_TRUE(world.game->SaveProgress(save)) << world.game->GetProgressError();
  }
  // The first game is gone, and its objects with it.
  EXPECT_EQ(FindObjectIndex("Key").mIndex, -1);

  HoTest::World world;
  const auto ids = AddImages(world);
  ASSERT_TRUE(world.game->LoadProgress(save)) << world.game->GetProgressError();
  BindRules(world);
  EXPECT_EQ(Look(*world.game), before);
  // The same pictures in the same places, the key's icon in the bar among
  // them.
  ASSERT_NE(std::find_if(frame.begin(), frame.end(),
                         [](const std::string& line) {
                           return line.find("IMG_KEY_ICON") != std::string::npos;
                         }),
            frame.end());
  EXPECT_EQ(Frame(*world.game, ids), frame);

  // The location's scene was loaded again, its clips show the objects.
  const std::shared_ptr<Kit::TakeUseGamesBase::sSubGame> location = world.game->GetCurrentSubGame();
  ASSERT_TRUE(location && location->mScene);
  EXPECT_EQ(world.game->GetCurrentScene(), location->mScene);
  Item* const mug = ItemNamed("Mug");
  ASSERT_NE(mug, nullptr);
  EXPECT_EQ(location->mScene->GetClip("_root.Room.Mug")->GetContent(), mug->mRenderDelegate);
  EXPECT_EQ(location->mContainer->mObjects.size(), 4u);
  // The hint: still open, in this location, known to the game.
  ASSERT_EQ(world.game->mHints.size(), 1u);
  EXPECT_FALSE(world.game->mHints[0]->mDone);
  EXPECT_TRUE(world.game->mHints[0]->IsInCurrentLocation());

  // Play on: the mug is found; the mouse passes over the drawer, which
  // wakes the lock, then over the lock, which lights its arrow until the
  // mouse leaves; the key is taken and used in the lock.
  Click(world, *mug);
  EXPECT_FALSE(mug->mActive);
  EXPECT_EQ(world.game->buttonClicks, std::vector<std::string>{"Mug"});
  ASSERT_EQ(location->mSlots.size(), 1u);
  const std::shared_ptr<Kit::ItemSlot> lock = location->mSlots[0];
  EXPECT_FALSE(lock->mActive);
  const Kit::BaseObject* const drawer = FindObjectIndex("Drawer").Get();
  ASSERT_NE(drawer, nullptr);
  Hover(world, *drawer);
  EXPECT_TRUE(lock->mActive);
  const Kit::ClipBase::Ptr over = location->mScene->GetClip("_root.Room.Lock.OVER");
  const Kit::ClipBase::Ptr out = location->mScene->GetClip("_root.Room.Lock.OUT");
  ASSERT_TRUE(over && out);
  EXPECT_FALSE(over->IsVisible());
  Hover(world, *lock);
  EXPECT_TRUE(over->IsVisible());
  EXPECT_FALSE(out->IsVisible());
  world.manager.MouseMove(5, 5);
  EXPECT_FALSE(over->IsVisible());
  EXPECT_TRUE(out->IsVisible());
  Item* const key = ItemNamed("Key");
  ASSERT_NE(key, nullptr);
  std::shared_ptr<Item> hand = world.game->mInventory->TakeItem({key->mIndex});
  ASSERT_TRUE(hand);
  EXPECT_EQ(lock->UseItem(hand), Kit::kUseTaken);
  EXPECT_EQ(key->mState, Item::kInSlot);
}

TEST_F(ProgressTest, ADamagedSaveIsRefusedAndTheGameGoesOnAsItWas) {
  const std::string save = folder.File("kitchen.save");
  {
    HoTest::World world;
    AddImages(world);
    PlayHalfWay(world);
    ASSERT_TRUE(world.game->SaveProgress(save));
  }
  const std::string bytes = ReadBytes(save);
  ASSERT_FALSE(bytes.empty());

  HoTest::World world;
  const auto inventory = std::make_shared<Kit::Inventory>();
  inventory->mSelf = inventory;
  world.game->mInventory = inventory;
  const std::shared_ptr<Kit::TakeUseGamesBase::sSubGame> location = world.game->GetCurrentSubGame();
  // The checks behind the checksum see a damage only when the checksum is
  // made to hold again.
  std::string body;
  std::string why;
  ASSERT_TRUE(Kit::UnwrapProgress(bytes, body, why)) << why;
  // The marker of the first object, a text longer than the save, a cut
  // inside the body, the last byte missing, and a file that is no archive
  // at all.
  const std::size_t marker = body.find(std::string("\x78\x56\x34\x12", 4));
  ASSERT_NE(marker, std::string::npos);
  std::string wrongMarker = body;
  wrongMarker[marker + 3] = 0x13;
  const std::size_t hint = body.find("HINT_SPOON");
  ASSERT_NE(hint, std::string::npos);
  std::string longText = body;
  longText[hint - 2] = 0x7f;
  std::string cutBody = Kit::WrapProgress(body.substr(0, body.size() / 2));
  const std::vector<std::tuple<const char*, std::string>> cases{
      {"wrong marker", Kit::WrapProgress(wrongMarker)},
      {"text longer than the save", Kit::WrapProgress(longText)},
      {"body cut, checksum holding", cutBody},
      {"cut in the middle", bytes.substr(0, bytes.size() / 2)},
      {"last byte missing", bytes.substr(0, bytes.size() - 1)},
      {"no archive", "<scene/>"},
  };
  for (const auto& [what, damaged] : cases) {
    const std::string path = folder.File("damaged.save");
    WriteBytes(path, damaged);
    EXPECT_FALSE(world.game->LoadProgress(path)) << what;
    EXPECT_NE(world.game->GetProgressError().find("Damaged save " + path), std::string::npos)
        << what << ": " << world.game->GetProgressError();
    EXPECT_EQ(world.game->GetCurrentSubGame(), location) << what;
    EXPECT_EQ(world.game->mInventory, inventory) << what;
    EXPECT_TRUE(world.game->mHints.empty()) << what;
    for (const char* name : {"Cup1", "Mug", "Spoon", "Key", "Drawer"}) {
      EXPECT_EQ(FindObjectIndex(name).mIndex, -1) << what << ": " << name;
    }
  }
  // A missing file is no damage but still no resume.
  EXPECT_FALSE(world.game->LoadProgress(folder.File("none.save")));
  EXPECT_EQ(world.game->GetProgressError(), "Cannot open " + folder.File("none.save"));

  // The same save whole still resumes.
  AddImages(world);
  EXPECT_TRUE(world.game->LoadProgress(save)) << world.game->GetProgressError();
  EXPECT_NE(FindObjectIndex("Key").mIndex, -1);
}

TEST_F(ProgressTest, ASaveWhoseObjectsTableEntriesAreTakenIsRefused) {
  const std::string save = folder.File("kitchen.save");
  HoTest::World world;
  AddImages(world);
  PlayHalfWay(world);
  ASSERT_TRUE(world.game->SaveProgress(save));
  const std::map<int, Seen> before = Look(*world.game);
  // Resuming over the live location: every saved entry is still held.
  EXPECT_FALSE(world.game->LoadProgress(save));
  EXPECT_NE(world.game->GetProgressError().find("damaged save"), std::string::npos);
  EXPECT_EQ(Look(*world.game), before);
}

namespace {

// A class the registry names but no save can hold.
struct Unsaved {
  void mSetLit(bool lit) { this->lit = lit; }
  bool lit = false;
};

}  // namespace

TEST_F(ProgressTest, ASaveThatCannotBeWrittenWholeLeavesTheOldFileAndSaysWhy) {
  static nsFunctionInfo::cFunctionInfo<void (Unsaved::*)(bool)> entry("Unsaved::mSetLit",
                                                                      &Unsaved::mSetLit);
  const std::string save = folder.File("kitchen.save");
  HoTest::World world;
  AddImages(world);
  PlayHalfWay(world);
  ASSERT_TRUE(world.game->SaveProgress(save));
  const std::string before = ReadBytes(save);

  Unsaved unsaved;
  const Kit::BaseObject* const drawer = FindObjectIndex("Drawer").Get();
  ASSERT_NE(drawer, nullptr);
  auto* const object = dynamic_cast<Kit::ActiveObject*>(const_cast<Kit::BaseObject*>(drawer));
  object->mLeaveHook = nsFunctionInfo::sBoundCall<void (Unsaved::*)(bool), Unsaved*>{
      &Unsaved::mSetLit, &unsaved, {true}};
  KitTest::LogCapture log;
  EXPECT_FALSE(world.game->SaveProgress(save));
  EXPECT_EQ(ReadBytes(save), before);
  ASSERT_EQ(log.Messages().size(), 1u);
  EXPECT_EQ(log.Messages()[0], world.game->GetProgressError());
  EXPECT_NE(log.Messages()[0].find("Cannot save " + save), std::string::npos);
  EXPECT_NE(log.Messages()[0].find("\"Unsaved::mSetLit\""), std::string::npos);
  // No temporary file is left beside it either.
  std::vector<std::string> files;
  for (const auto& file : std::filesystem::directory_iterator(folder.Path())) {
    files.push_back(file.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{"kitchen.save"});

  // A callback no entry knows is lost, not refused: it is written as the
  // empty hook the drawer had before.
  object->mLeaveHook = [] {};
  EXPECT_TRUE(world.game->SaveProgress(save)) << world.game->GetProgressError();
  EXPECT_EQ(ReadBytes(save), before);
}

// Every byte of a real save changed in turn, each loaded into a game that
// must go on as it was: the file is refused, named in one log line.
TEST_F(ProgressTest, EveryByteOfASaveChangedIsRefusedAndTheGameGoesOn) {
  const std::string save = folder.File("kitchen.save");
  {
    HoTest::World world;
    AddImages(world);
    PlayHalfWay(world);
    ASSERT_TRUE(world.game->SaveProgress(save));
  }
  const std::string bytes = ReadBytes(save);
  ASSERT_GT(bytes.size(), 1000u);
  HoTest::World world;
  AddImages(world);
  const std::shared_ptr<Kit::TakeUseGamesBase::sSubGame> location = world.game->GetCurrentSubGame();
  const std::string path = folder.File("changed.save");
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x5a);
    WriteBytes(path, changed);
    KitTest::LogCapture log;
    ASSERT_FALSE(world.game->LoadProgress(path)) << "byte " << at;
    ASSERT_EQ(log.Messages().size(), 1u) << "byte " << at;
    EXPECT_EQ(log.Messages()[0].rfind("Damaged save " + path, 0), 0u) << "byte " << at;
    ASSERT_EQ(world.game->GetCurrentSubGame(), location) << "byte " << at;
    ASSERT_TRUE(world.game->mHints.empty()) << "byte " << at;
    ASSERT_EQ(FindObjectIndex("Key").mIndex, -1) << "byte " << at;
  }
  // The save unchanged still resumes.
  EXPECT_TRUE(world.game->LoadProgress(save)) << world.game->GetProgressError();
}
