/*
 * Builds the scene that guest and intruder tests run in. Level joins XML fragments into one level
 * text; SetUp writes it to a file, loads it into a recording screen and puts a game core with its
 * configuration beside it. The lookups and factories read that screen and core, so they work only
 * once SetUp has run. A derived fixture changes the scene through LevelText and may put its own
 * core into game after calling the base SetUp.
 */
#pragma once

#include "hotel/building/TReception.h"
#include "hotel/characters/THotelCustomer.h"
#include "hotel/core/config/TConfig.h"
#include "hotel/core/config/THotelConfigs.h"

#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "support/ShiftAppHost.h"
#include "resources/ResourceManager.h"
#include "support/ImageMemoryBackend.h"
#include "support/MouseZoom.h"
#include "support/SeededResources.h"

#include "../core/config/ConfigTestGame.h"
#include "CharacterWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace GuestTest {

// The game screen keeps the sounds it is asked to play.
using SoundScreen = KitTest::RecordingGameScreen;

// A guest "Guest" with two pieces of luggage, its "Health" and "Particle"
// clips and one animation per action it shows; a guest "Bare" with its
// animations only; a cat template "Tabby" in the library. The path graph
// has three room definition nodes, two look-alikes and a hall between them,
// unless another graph is given; more library and root clips may be added.
inline std::string Level(std::string graph = "", const std::string& moreLibrary = "",
                         const std::string& moreRoot = "") {
  using CharacterTest::Node;
  const std::string anims =
      "<clip name=\"AnimIdleRight\" img=\"1\"/><clip name=\"AnimWalkRight\"/>"
      "<clip name=\"AnimPickRight\"/><clip name=\"AnimJoyRight\"/>"
      "<clip name=\"AnimSorrowRight\"/><clip name=\"AnimSpecialRight\"/>";
  const std::string luggage = R"(
      <clip name="Luggage">
        <clip name="Items"><clip name="Item00"/><clip name="Item01"/></clip>
        <clip name="Icon">
          <clip name="Back"/>
          <clip name="Normal"><clip name="Icon00"/><clip name="Icon01"/></clip>
          <clip name="Highlight"><clip name="Icon00"/><clip name="Icon01"/></clip>
        </clip>
      </clip>)";
  // The rooms touch only Hall, so a way from one room to another leads through it. The look-alikes
  // differ from a room definition's id by a trailing x or by a letter where the digits stand.
  if (graph.empty())
    graph = "<graph name=\"Hotel\">" +
            Node("Hall", "", 300, 500, {"R1", "R2", "R3", "Fake1", "Fake2", "Desk"}) +
            Node("R1", "Room01Def", 100, 500, {"Hall"}) +
            Node("R2", "Room02Def", 500, 500, {"Hall"}) +
            Node("R3", "Room03Def", 700, 500, {"Hall"}) +
            Node("Fake1", "Room01Defx", 200, 500, {"Hall"}) +
            Node("Fake2", "RoomA1Xyz", 400, 500, {"Hall"}) +
            Node("Desk", "Reception00Slot01", 300, 600, {"Hall"}) + "</graph>";
  const std::string library =
      "<library><clip name=\"Items\"><clip name=\"Luggage\"><clip name=\"Request\"/></clip></clip>"
      "<clip name=\"Tabby\">" +
      anims + "</clip>" + moreLibrary + "</library>";
  const std::string root = "<clip name=\"Characters\"><clip name=\"Guest\">" + anims +
                           "<clip name=\"Health\"><clip name=\"H1\"/><clip name=\"H2\"/></clip>"
                           "<clip name=\"Particle\"/>" +
                           luggage + "</clip><clip name=\"Bare\">" + anims + "</clip></clip>" +
                           moreRoot + graph;
  std::string text = ConfigTest::LevelText("", root);
  // The root clips are wrapped first; the library then goes in just before the first root tag.
  // Without that tag find gives npos and insert throws std::out_of_range.
  text.insert(text.find("<root"), library);
  return text;
}

class GuestFixture : public testing::Test {
 protected:
  void SetUp() override {
    world.registry.SetResourceManager(resources);
    world.registry.SetZoomManager(zoom);
    // A 40 x 30 picture whose left half is transparent: the luggage icon's
    // and the characters' idle picture.
    auto image = std::make_shared<KitTest::ImageMemoryImage>();
    std::vector<std::uint32_t> pixels(40 * 30, 0xFFFFFFFF);
    // Pixels lie row by row, 40 to a row, so columns 0 to 19 of row 1 are the indices 40 to 59;
    // they become zero and the rest stay opaque white.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 20; ++x) pixels[static_cast<std::size_t>(y * 40 + x)] = 0;
    ASSERT_TRUE(image->CreateFromPixels(40, 30, pixels.data()));
    resources->AddImage("IMAGE_ICON", 40, 30);
    Kit::ResourceManager::ImageRes* record = resources->FindImageRes("IMAGE_ICON");
    record->mImage = image;
    image->SetResource(record);

    const std::string path = world.appData.File("guests.xml");
    KitTest::WriteFileBytes(path, LevelText());
    screen = std::make_shared<SoundScreen>();
    screen->Init(screen, world.host, "", {});
    ASSERT_TRUE(screen->GetScene()->LoadSceneFile(path));
    for (const char* picture :
         {"_root.Characters.Guest.Luggage.Icon.Back", "_root.Characters.Guest.AnimIdleRight",
          "_root.Characters.Bare.AnimIdleRight", "_library.Tabby.AnimIdleRight"})
      Clip(picture)->SetContent(std::make_shared<Kit::TImageExRenderable>("IMAGE_ICON"));
    game = std::make_shared<ConfigTest::Game>();
    game->owner = screen;
    game->config = std::make_shared<TConfig>();
    auto cat = std::make_shared<THotelCatIntruderConfig>();
    // Differs from the 100 that intruders walk at, so a test can tell which of the two values a
    // cat took.
    cat->mfSpeed = 250.0f;
    game->config->mCharacterConfigs["Cat"] = cat;
  }

  // SetUp calls this on the finished object, so a derived fixture's override supplies the level.
  virtual std::string LevelText() const { return Level(); }
  Kit::ClipBase::Ptr Clip(const std::string& path) const {
    return screen->GetScene()->GetClip(path);
  }
  // Reads the first graph, which exists once the level is loaded.
  TCharacter::NodePtr NodeNamed(const std::string& name) const {
    return screen->GetScene()->mGraphs.front().FindNode(name);
  }
  // The template is Guest even when Make is then given another clip.
  static std::shared_ptr<THotelCustomerConfig> Config(std::vector<TRequestConfig> requests,
                                                      const std::string& tag = "",
                                                      const std::string& cat = "") {
    auto config = std::make_shared<THotelCustomerConfig>();
    config->msTemplate = "Guest";
    config->mRequests = std::move(requests);
    config->msTag = tag;
    config->msCatTemplate = cat;
    return config;
  }
  // Reads game at the call, so guests made after a derived fixture has swapped the core belong to
  // the new one.
  std::shared_ptr<THotelCustomer> Make(const std::shared_ptr<THotelCustomerConfig>& config,
                                       const std::string& clip = "Guest") {
    return THotelCustomer::Create(game, Clip("_root.Characters." + clip), config);
  }
  // A desk place on the node "Desk" whose release the test sees; the
  // fixture holds it, as a desk holds its places.
  std::shared_ptr<TReceptionSlot> Place() {
    // The callback holds a bare this, which is valid as long as the fixture lives; places keeps
    // the slot alive that long even if a guest drops it.
    auto place = places.emplace_back(std::make_shared<TReceptionSlot>());
    place->mNode = NodeNamed("Desk");
    place->miNumber = 1;
    place->mOnRelease = [this] { ++released; };
    return place;
  }

  // Members are destroyed from the last to the first, so places, core and screen let go of their
  // objects before the resources and this world do.
  ConfigTest::World world;
  std::shared_ptr<KitTest::SeededResourceManager> resources =
      std::make_shared<KitTest::SeededResourceManager>();
  std::shared_ptr<KitTest::MouseZoom> zoom = std::make_shared<KitTest::MouseZoom>();
  std::shared_ptr<SoundScreen> screen;
  std::shared_ptr<ConfigTest::Game> game;
  std::vector<std::shared_ptr<TReceptionSlot>> places;
  int released = 0;
};

}  // namespace GuestTest
