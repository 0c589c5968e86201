#include "main/RegisterModules.h"

#include <gtest/gtest.h>

#include "clip/SceneElements.h"
#include "clip/elements/ClipElementBuilders.h"
#include "menu/EMenuId.h"
#include "menu/TMenuTable.h"
#include "resources/IParticleSystem.h"

namespace {

using BuilderFunction = void (*)(Kit::Scene&, const Kit::XMLElement&, const Kit::ClipBase::Ptr&);

// What the game's start-up registers, each module's part seen from outside;
// a second call adds nothing and changes nothing.
TEST(RegisterModulesTest, EveryModuleIsRegisteredAndTheHigherLayerWins) {
  for (int round = 0; round < 2; ++round) {
    Kit::RegisterModules();
    EXPECT_NE(Kit::MakeParticleSystem(), nullptr) << "the particle maker";
    for (const char* kind : {"Image", "text", "waver", "particle", "clip", "include"})
      EXPECT_NE(Kit::FindSceneElement(kind), nullptr) << kind;
    // The hidden-object library's items replace the scene system's plain
    // ones, which only the order lowest layer first gives.
    for (const auto& [kind, plain] : {std::pair{"HoItem", &Kit::BuildHoItemElement},
                                      std::pair{"item", &Kit::BuildItemElement}}) {
      const Kit::SceneElementBuilder* const builder = Kit::FindSceneElement(kind);
      ASSERT_NE(builder, nullptr) << kind;
      const BuilderFunction* const function = builder->target<BuilderFunction>();
      EXPECT_TRUE(function == nullptr || *function != plain) << kind;
    }
    for (const EMenuId::TYPE id : {EMenuId::ID_MAIN, EMenuId::ID_HOTEL_GAME}) {
      const TMenuInfo* const row = FindMenuInfo(id);
      ASSERT_NE(row, nullptr);
      EXPECT_TRUE(row->creator) << row->name;
    }
  }
}

}  // namespace
