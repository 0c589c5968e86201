#pragma once

#include "hotel/building/THotelElevator.h"
#include "hotel/characters/TCharacter.h"
#include "hotel/core/config/TRuleConfigs.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"

#include "../building/BuildingWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace CharacterTest {

// A level of the test's own: one lift shaft of three floors 200 units
// apart (floor 0 at y 500) with a two-slot cabin, a layer of character
// clips, and the path graph the test gives. The game's elevator 0 is that
// shaft.
inline std::string Shaft() {
  return R"(
  <clip name="ElevatorShaft01" transx="500">
    <clip name="Floor00" transy="500"><clip name="Door"><clip name="Image"/></clip></clip>
    <clip name="Floor01" transy="300"><clip name="Door"><clip name="Image"/></clip></clip>
    <clip name="Floor02" transy="100"><clip name="Door"><clip name="Image"/></clip></clip>
    <clip name="Elevator"><clip name="Slot00"/><clip name="Slot01"/></clip>
  </clip>)";
}

// A node of the graph; links are one-way, so callers list both ends.
inline std::string Node(const std::string& name, const std::string& id, float x, float y,
                        const std::vector<std::string>& links) {
  std::string text = "<node name=\"" + name + "\" id=\"" + id + "\" transx=\"" + std::to_string(x) +
                     "\" transy=\"" + std::to_string(y) + "\">";
  for (const std::string& link : links) text += "<neighbour name=\"" + link + "\" weight=\"1\"/>";
  return text + "</node>\n";
}

class World {
 public:
  // The characters' clips hold the named animation children.
  void Make(const std::string& graph, const std::string& characters) {
    building.MakeGame(Shaft() + "<clip name=\"Characters\">" + characters + "</clip>" +
                          "<graph name=\"Building\">" + graph + "</graph>",
                      "    <struct name=\"ElevatorShaft01\" Width=\"60\"/>\n");
    building.AddElevatorConfig(1, 200.0f, 1000.0f);
    elevator = THotelElevator::Create("ElevatorShaft01", building.game);
    building.game->elevators.push_back(elevator);
  }
  std::shared_ptr<TCharacterConfig> Config(float speed) const {
    auto config = std::make_shared<TCharacterConfig>();
    config->mfSpeed = speed;
    return config;
  }
  template <class T = TCharacter>
  std::shared_ptr<T> Make(const std::string& clip, float speed) {
    auto character = std::make_shared<T>();
    character->Init(character, building.game, Clip(clip), Config(speed));
    character->SetAction(ECharacterAction::Idle, ECharacterAction::None);
    return character;
  }
  Kit::ClipBase::Ptr Clip(const std::string& name) const {
    return building.Clip("_root.Characters." + name);
  }
  TCharacter::NodePtr Node(const std::string& name) const {
    return building.game->owner->GetScene()->mGraphs.front().FindNode(name);
  }
  // Runs the character and the elevator for that many frames.
  void Step(TCharacter& character, int frames, float dt = 0.1f) {
    for (int i = 0; i < frames; ++i) {
      elevator->Update(dt);
      character.Update(dt);
    }
  }

  BuildingTest::BuildingWorld building;
  std::shared_ptr<THotelElevator> elevator;
};

inline Kit::KitVector2 Where(const TCharacter& character) {
  return character.GetClip()->GetPosition();
}

}  // namespace CharacterTest
