/*
 * Checks that creating a shift turns the level's clips into intruders of the right class, and that
 * a room is found by the graph node defining it. Start does all the building, so no test needs to
 * step into play.
 */
#include "hotel/building/THotelRoom.h"
#include "hotel/characters/THotelGrannyIntruder.h"
#include "hotel/characters/THotelHucksterIntruder.h"
#include "hotel/core/THotelImpl.h"

#include "clip/Scene.h"
#include "clip/TGraph.h"

#include "ShiftFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ShiftTest::ShiftFixture;

class IntrudersTest : public ShiftFixture {
 protected:
  // Set in the constructor, which gtest runs before SetUp.
  IntrudersTest() { levelFile = "hotel/Intruders.xml"; }
  std::shared_ptr<Kit::TGraphNode> NodeNamed(const std::string& name) const {
    // Searches the first graph only, and needs the scene to have one.
    return screen->GetScene()->mGraphs.front().FindNode(name);
  }
};

TEST_F(IntrudersTest, TheShiftMakesAnOldLadyAndAPeddlerFromTheirClips) {
  Start();
  std::vector<std::string> made;
  for (const auto& intruder : Impl().GetIntruders()) {
    const std::string name = intruder->GetClip()->GetName();
    made.push_back(name);
    if (name == "Granny01") {
      EXPECT_NE(std::dynamic_pointer_cast<THotelGrannyIntruder>(intruder), nullptr);
    } else if (name == "Huckster01") {
      EXPECT_NE(std::dynamic_pointer_cast<THotelHucksterIntruder>(intruder), nullptr);
    }
  }
  // Catches missing, extra or reordered intruders, which the loop alone would let pass.
  EXPECT_EQ(made, (std::vector<std::string>{"Granny01", "Huckster01"}));
}

TEST_F(IntrudersTest, RoomsAreFoundByTheirDefinitionNodeOnly) {
  Start();
  const auto room = Impl().FindRoomByDefName(NodeNamed("Floor01Room01"));
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetRoomNumber(), 1);
  // Nodes without a room answer null, and so does a null node.
  EXPECT_EQ(Impl().FindRoomByDefName(NodeNamed("Floor01Fake")), nullptr);
  EXPECT_EQ(Impl().FindRoomByDefName(NodeNamed("Start")), nullptr);
  EXPECT_EQ(Impl().FindRoomByDefName(nullptr), nullptr);
}

}  // namespace
