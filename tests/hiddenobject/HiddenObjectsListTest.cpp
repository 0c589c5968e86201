/*
 * These tests drive a list of things to find through its life: entries are added, the search
 * begins, the list is drawn, and the search ends or the list is destroyed. Drawing is checked
 * through the records of a recording graphics object, with a fixed-width font so that positions
 * can be worked out by hand. The game is the shared state: it holds a weak reference to the list,
 * the search timer and the sounds played. Entries have to be added before a draw, and Begin has to
 * run before the list shows its box and texts.
 */
#include "HoTestGame.h"

#include "hiddenobject/HiddenObjectsList.h"
#include "graphics/GuiGraphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Kit::GuiDrawRecord;
using Kit::HiddenObjectsList;

namespace {

// Characters 8 wide; lines 20 high with an ascent of 15 and a padding of 3.
class ListFont : public KitTest::FixedMetricsFont {
 public:
  ListFont() : FixedMetricsFont(8.0f, 20.0f) {}
  float GetHeight() override { return 20.0f; }
  float GetAscent() override { return 15.0f; }
  float GetAscentPadding() override { return 3.0f; }
};

struct HiddenObjectsListTest : ::testing::Test {
  // Two ids share the text "Cup" on purpose, since entries are merged by what the player reads and
  // not by id.
  void SetUp() override {
    world.app->mStrings["HO_CUP"] = L"Cup";
    world.app->mStrings["HO_MUG"] = L"Cup";
    world.app->mStrings["HO_KEY"] = L"Key";
    HiddenObjectsList::sFont = &font;
    list = HiddenObjectsList::Create(world.game, "Kitchen");
  }
  // The font and the line image are static and outlive the test, while the font object belongs to
  // the fixture, so the pointers are cleared before it goes.
  void TearDown() override {
    HiddenObjectsList::sFont = nullptr;
    HiddenObjectsList::sLineImage = nullptr;
  }
  // What one draw at (40, 50) records.
  std::vector<GuiDrawRecord> Draw() {
    // The recorder is cleared before and after the draw, so two draws in one test never mix. The
    // records are copied out before the second clear.
    Kit::GuiGraphics g;
    const std::shared_ptr<Kit::GuiGraphics> gui = Kit::GetGuiGraphics(g);
    gui->Clear();
    list->Draw(&g, Kit::KitTransform2D::MakeTranslation(40.0f, 50.0f));
    std::vector<GuiDrawRecord> records = gui->GetRecords();
    gui->Clear();
    return records;
  }
  // The result points into the vector passed in. That vector must outlive it, and after a new draw
  // is assigned to the vector the pointers have to be fetched again.
  static std::vector<const GuiDrawRecord*> OfKind(const std::vector<GuiDrawRecord>& records,
                                                  const int kind) {
    std::vector<const GuiDrawRecord*> found;
    for (const GuiDrawRecord& record : records) {
      if (record.mKind == kind) found.push_back(&record);
    }
    return found;
  }

  // Members are destroyed in reverse order: the list goes first, while the font and the game it
  // reports to still exist.
  HoTest::World world;
  ListFont font;
  std::shared_ptr<HiddenObjectsList> list;
};

}  // namespace

TEST_F(HiddenObjectsListTest, EntriesAreMergedByTheirTextAndCountedDown) {
  list->AddHiddenType("HO_CUP", "HO_CUP");
  list->AddHiddenType("HO_MUG", "HO_MUG");
  list->AddHiddenType("HO_CUP", "HO_CUP");
  list->AddHiddenType("HO_KEY", "HO_KEY");
  ASSERT_EQ(list->mEntries.size(), 2u);
  EXPECT_EQ(list->mEntries[0].mId, "HO_CUP");
  // Two cups and the mug with the same text make 3, under the id that came first. The total counts
  // single things, 3 + 1 = 4, and not entries.
  EXPECT_EQ(list->mEntries[0].mNeeded, 3);
  EXPECT_EQ(list->mTotal, 4);
  ASSERT_EQ(world.game->mHoLists.size(), 1u);
  EXPECT_EQ(world.game->FindHiddenObjectsList("Kitchen"), list);

  list->Begin();
  std::vector<GuiDrawRecord> records = Draw();
  const auto texts = OfKind(records, GuiDrawRecord::kText);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->mText, L"Cup 0/3");
  // An entry that needs a single thing is drawn without a counter.
  EXPECT_EQ(texts[1]->mText, L"Key");
  // Margin 16, ascent 15 less its padding 3, one line of 20 after another.
  EXPECT_EQ(texts[0]->mX, 56.0f);
  // The draw's origin adds 50: 50 + 16 + 15 - 3 = 78, and the next line is 20 lower.
  EXPECT_EQ(texts[0]->mY, 78.0f);
  EXPECT_EQ(texts[1]->mY, 98.0f);
  EXPECT_EQ(texts[0]->mState.color, (Kit::Color(0, 0, 0, 255)));
  // The box: the widest line measured with " 0/0" (7 characters of 8),
  // two lines of 20, and the margins.
  const auto boxes = OfKind(records, GuiDrawRecord::kFillRect);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->mW, 56.0f + 32.0f);
  EXPECT_EQ(boxes[0]->mH, 40.0f + 32.0f);

  // The found count is read at each draw, so a change shows without another Begin.
  list->mEntries[0].mFound = 2;
  records = Draw();
  EXPECT_EQ(OfKind(records, GuiDrawRecord::kText)[0]->mText, L"Cup 2/3");
}

TEST_F(HiddenObjectsListTest, ColumnsAreMeasuredWithOneDigitCountersAndPlacedByThatWidth) {
  list->mRowsPerColumn = 1;
  list->mColumnGap = 10;
  list->AddHiddenType("HO_CUP", "a");
  list->AddHiddenType("HO_MUG", "b");
  list->AddHiddenType("HO_KEY", "c");
  // The counter is given two-digit numbers so that the drawn text becomes longer than the one the
  // column is measured with.
  list->mEntries[0].mNeeded = 15;
  list->mEntries[0].mFound = 12;
  EXPECT_EQ(list->GetColumnCount(), 2);
  // "Cup 0/0" is 7 characters of 8, which is 56, though "Cup 12/15" takes 72. The width therefore
  // stays the same while the counters grow.
  EXPECT_EQ(list->GetColumnWidth(0), 56);
  EXPECT_EQ(list->GetColumnWidth(1), 24);
  // A column past the last one answers -1, not 0.
  EXPECT_EQ(list->GetColumnWidth(2), -1);
  // 56 + 24 = 80: the gap of 10 is not part of the total.
  EXPECT_EQ(list->GetTotalWidth(), 80);
  list->Begin();
  const std::vector<GuiDrawRecord> records = Draw();
  const auto texts = OfKind(records, GuiDrawRecord::kText);
  ASSERT_EQ(texts.size(), 2u);
  // "Cup 12/15" is wider than its column; the next one still starts after
  // the measured width and the gap.
  EXPECT_EQ(texts[0]->mText, L"Cup 12/15");
  EXPECT_EQ(texts[1]->mX, 56.0f + 56.0f + 10.0f);
  EXPECT_EQ(texts[1]->mY, texts[0]->mY);
}

TEST_F(HiddenObjectsListTest, ALongListFillsTwoColumnsAndTheBoxIsAsHighAsOneColumn) {
  for (int i = 0; i < 150; ++i) {
    const std::string id = "HO_" + std::to_string(i);
    // The texts have to differ, or the 150 entries would merge into one.
    world.app->mStrings[id] = L"Thing" + std::to_wstring(i);
    list->AddHiddenType(id, id);
  }
  EXPECT_EQ(list->GetColumnCount(), 2);
  list->Begin();
  const std::vector<GuiDrawRecord> records = Draw();
  const auto boxes = OfKind(records, GuiDrawRecord::kFillRect);
  ASSERT_EQ(boxes.size(), 1u);
  // The 150 entries split into 99 and 51, and the fuller column sets the height: 99 lines of 20
  // and two margins of 16.
  EXPECT_EQ(boxes[0]->mH, 99.0f * 20.0f + 32.0f);
}

TEST_F(HiddenObjectsListTest, CompletedEntriesAreStruckThroughWhateverTheirColour) {
  world.AddImage("IMAGE_LINE", 4.0f, 3.0f);
  HiddenObjectsList::sLineImage = world.resources->GetImagePtr("IMAGE_LINE");
  list->AddHiddenType("HO_KEY", "HO_KEY");
  // One thing is needed by default, so one found completes the entry.
  list->mEntries[0].mFound = 1;
  list->mStrikeFound = true;
  list->mStrikeOffset = 2;
  list->Begin();
  std::vector<GuiDrawRecord> records = Draw();
  EXPECT_EQ(OfKind(records, GuiDrawRecord::kText)[0]->mState.color, (Kit::Color(0, 0, 0, 255)));
  const auto lines = OfKind(records, GuiDrawRecord::kImage);
  ASSERT_EQ(lines.size(), 1u);
  // The image is 4 wide but is stretched to the text's 3 * 8 = 24, while its height stays 3.
  EXPECT_EQ(lines[0]->mParams.width, 24.0f);
  EXPECT_EQ(lines[0]->mParams.height, 3.0f);
  // From the text's 78, going back 12 (ascent less padding) reaches the top of the line at 66, and
  // the strike offset of 2 gives 68.
  EXPECT_EQ(lines[0]->mY, 78.0f - 12.0f + 2.0f);

  // Colour and strike are separate switches: the entry was struck through in black before and
  // turns white only now.
  list->mColorFound = true;
  records = Draw();
  EXPECT_EQ(OfKind(records, GuiDrawRecord::kText)[0]->mState.color,
            (Kit::Color(255, 255, 255, 255)));
}

TEST_F(HiddenObjectsListTest, HidingTheListKeepsItsItemsDrawn) {
  list->AddHiddenType("HO_KEY", "HO_KEY");
  std::shared_ptr<Kit::Item> key = world.MakeItem("Key");
  key->SetState(Kit::Item::kInInventory);
  // The item is placed straight among the floating ones, so the test does not depend on how items
  // get there.
  list->mFloatingItems.push_back({key, {}, 0.0f});
  list->Begin();
  const std::size_t shown = Draw().size();
  list->mSetActive(false);
  std::vector<GuiDrawRecord> records = Draw();
  EXPECT_TRUE(OfKind(records, GuiDrawRecord::kText).empty());
  EXPECT_TRUE(OfKind(records, GuiDrawRecord::kFillRect).empty());
  EXPECT_FALSE(records.empty());
  // The box and the text are gone but the item's records remain, so there are fewer than before
  // and still more than none.
  EXPECT_LT(records.size(), shown);
}

TEST_F(HiddenObjectsListTest, BeginAndEndPlayTheirSoundsAndTimeTheSearch) {
  std::vector<std::string> trace;
  // The callback notes the game's flag at the moment it is called. The plain "complete" expected
  // below means the flag is already down by then.
  list->mOnComplete = [&] {
    trace.push_back(world.game->mHoActive ? "complete, active" : "complete");
  };
  world.game->mHoActive = true;
  list->Begin();
  EXPECT_TRUE(list->mShown);
  EXPECT_EQ(list->mScene.lock(), world.location->mScene);
  EXPECT_EQ(world.game->sounds, std::vector<std::string>{"SND_COMMON_HO_FINISH"});
  ASSERT_EQ(world.game->GetTimers().size(), 1u);
  EXPECT_EQ(world.game->GetTimers()[0].mName, "Kitchen");

  list->End(false);
  // An uncompleted end takes the timer away but plays nothing, calls nothing and leaves the list
  // unfinished, so it can be begun again.
  EXPECT_EQ(world.game->sounds.size(), 1u);
  EXPECT_TRUE(world.game->GetTimers().empty());
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(list->mFinished);

  list->Begin();
  list->End(true);
  EXPECT_EQ(trace, std::vector<std::string>{"complete"});
  // Begin plays the id ending in FINISH and a completed End the one ending in START; go by these
  // expectations and not by the names.
  EXPECT_EQ(world.game->sounds.back(), "SND_COMMON_HO_START");
  EXPECT_TRUE(list->mFinished);
  const std::size_t sounds = world.game->sounds.size();
  // A finished list ignores Begin: it is not shown and makes no sound.
  list->Begin();
  EXPECT_FALSE(list->mShown);
  EXPECT_EQ(world.game->sounds.size(), sounds);
}

TEST_F(HiddenObjectsListTest, DestroyingARunningListEndsItsSearchUncompleted) {
  list->Begin();
  // The fixture holds the owning reference, so this runs the destructor. It takes the timer but
  // plays no second sound, just as End(false) does.
  list.reset();
  EXPECT_TRUE(world.game->GetTimers().empty());
  EXPECT_EQ(world.game->sounds, std::vector<std::string>{"SND_COMMON_HO_FINISH"});
  EXPECT_FALSE(world.game->FindHiddenObjectsList("Kitchen"));
  // The expired entry goes when the next list registers.
  HiddenObjectsList::Create(world.game, "Attic");
  // Without a game there is nothing to register with, so no list is made.
  EXPECT_FALSE(HiddenObjectsList::Create(nullptr, "Cellar"));
}
