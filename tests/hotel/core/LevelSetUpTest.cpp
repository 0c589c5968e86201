// The level set-up on small level files of the test's own: what it makes
// from each part of the level, and the parts without which it refuses the
// stage, saying which.
#include "hotel/core/ShiftFixture.h"

#include "clip/TGraph.h"
#include "hotel/building/THotelRoom.h"
#include "hotel/building/TLuggageStore.h"
#include "hotel/building/TReception.h"
#include "hotel/core/THotelImpl.h"
#include "hotel/core/config/ConfigText.h"
#include "support/TextFiles.h"

#include <string>
#include <vector>

namespace {

// Every part a stage needs, each on a line of its own so that a case can
// take one out: the player's clip and start node, desk 0 with two places
// and desk 2 (after a gap), the store with two slots, rooms and areas.
const std::vector<std::string> kParts = {
    R"(<clip name="Characters"><clip name="Player"/><clip name="Other"/></clip>)",
    R"(<clip name="LuggageStore"><clip name="Slot00"/><clip name="Slot01"/></clip>)",
    R"(<clip name="Room01"/><clip name="Room02"/>)",
    R"(<graph name="Lobby"><node name="Start" id="StartDef"/>)",
    R"(<node name="D0" id="Reception00Slot00"/><node name="D1" id="Reception00Slot01"/>)",
    R"(<node name="D2" id="Reception02Slot00"/>)",
    R"(<node name="B0" id="LuggageSlot00"/><node name="B1" id="LuggageSlot01"/></graph>)",
};
const std::vector<std::string> kVariables = {
    R"(<struct name="Level00Cfg" Time="20" Customers="1,Client01,2,Nobody,3,Client01"/>)",
    R"(<struct name="Client01Cfg" Template="Guest" Requests="2,Food"/>)",
    R"(<struct name="Room01Def" group="100"/>)",
    R"(<struct name="Room02Def" group="1"/>)",
    R"(<struct name="Room3Def" clip="_root.Room02"/>)",
    R"(<struct name="StartDef" group="no mask"/>)",
    R"(<var name="PlainDef" value="not structured"/>)",
};

class LevelSetUpTest : public ShiftTest::ShiftFixture {
 protected:
  void SetUp() override {
    ShiftFixture::SetUp();
    previous = SetConfigMessageSink([this](const std::string& text) { messages.push_back(text); });
  }
  void TearDown() override {
    SetConfigMessageSink(previous);
    ShiftFixture::TearDown();
  }
  // The screen's scene becomes the level of those parts, for stage 0.
  void LoadLevel(const std::vector<std::string>& parts, const std::vector<std::string>& vars) {
    std::string text = "<scene><root name=\"Level_00\">";
    for (const std::string& part : parts) text += part + "\n";
    text += "</root><variables>";
    for (const std::string& var : vars) text += var + "\n";
    text += "</variables></scene>";
    const std::string path = appData.File("level" + std::to_string(++files) + ".xml");
    KitTest::WriteFileBytes(path, text);
    const auto scene = screen->GetScene();
    scene->Clear();
    scene->mGraphs.clear();
    scene->mGroupMask = 1;
    ASSERT_TRUE(scene->LoadSceneFile(path));
  }
  std::shared_ptr<THotelImpl> Impl() const { return std::dynamic_pointer_cast<THotelImpl>(hotel); }

  ConfigMessageSink previous;
  std::vector<std::string> messages;
  int files = 0;
};

TEST_F(LevelSetUpTest, MakesTheStoreTheDesksUpToTheFirstGapTheRoomsAndTheAreas) {
  LoadLevel(kParts, kVariables);
  Start();
  const auto shift = Impl();
  ASSERT_NE(shift->GetLuggageStore(), nullptr);
  EXPECT_EQ(shift->GetLuggageStore()->GetSlots().size(), 2u);
  // Desk 2 comes after a gap: never built.
  ASSERT_EQ(shift->GetReceptions().size(), 1u);
  EXPECT_EQ(shift->GetReceptions()[0]->GetSlots().size(), 2u);
  // Room01Def is of another stage; Room3Def has 8 characters.
  ASSERT_EQ(shift->GetRooms().size(), 1u);
  ASSERT_EQ(shift->GetRooms().count(2), 1u);
  EXPECT_EQ(shift->GetRooms().at(2)->GetRoomNumber(), 2);
  // Areas: every structured "...Def" of the stage; a "group" that does not
  // parse counts as included.
  std::vector<std::wstring> areas;
  for (const auto& [name, button] : shift->GetDefinitionButtons()) areas.push_back(name);
  EXPECT_EQ(areas, (std::vector<std::wstring>{L"Room02Def", L"Room3Def", L"StartDef"}));
  // The schedule keeps list positions across the entry without a guest.
  std::vector<int> numbers;
  for (const auto& entry : shift->GetCustomerSchedule()) numbers.push_back(entry->number);
  EXPECT_EQ(numbers, (std::vector<int>{0, 2}));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(hotel->GetState(), EHotelState::Briefing);
}

TEST_F(LevelSetUpTest, ALevelWithoutAPartTheShiftNeedsIsRefusedNamingFileAndPart) {
  const std::string file = "properties\\level\\Level_00.xml: ";
  struct Case {
    const char* what;
    std::vector<std::string> parts;
    std::vector<std::string> vars;
    std::string message;
  };
  auto without = [](std::vector<std::string> list, std::size_t line,
                    const std::string& instead = "") {
    list[line] = instead;
    return list;
  };
  const Case cases[] = {
      {"no characters", without(kParts, 0), kVariables, file + "no clip \"Characters\""},
      {"no player", without(kParts, 0, "<clip name=\"Characters\"/>"), kVariables,
       file + "no clip \"Characters.Player\""},
      {"no start", without(kParts, 3, "<graph name=\"Lobby\">"), kVariables,
       file + "no path node \"StartDef\""},
      {"no store", without(kParts, 1), kVariables, file + "no luggage store"},
      {"no store slot", without(kParts, 6, "</graph>"), kVariables, file + "no luggage store"},
      {"desk beyond", kParts,
       without(kVariables, 0,
               R"x(<struct name="Level00Cfg" Time="20" Customers="1,Client01(1)"/>)x"),
       file + "Level00Cfg sends guest 1 (Client01) to reception desk 1, but the stage has 1 desks"},
      {"no stage", kParts, without(kVariables, 0),
       file + "there is no stage configuration Level00Cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    LoadLevel(c.parts, c.vars);
    EXPECT_EQ(THotel::Create(screen), nullptr);
    EXPECT_EQ(host->GetCurrentGame(), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("the stage is not played"), std::string::npos) << messages[0];
  }
}

// The health meter's clip shows only in the endless stage.
TEST_F(LevelSetUpTest, OutsideTheEndlessStageTheHealthMeterIsHidden) {
  std::vector<std::string> parts = kParts;
  parts.push_back(R"(<clip name="HUD"><clip name="Health"/></clip>)");
  LoadLevel(parts, kVariables);
  Start();
  EXPECT_FALSE(Clip("_root.HUD.Health")->IsVisible());
}

}  // namespace
