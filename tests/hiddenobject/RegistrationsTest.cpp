/*
 * Pins down names and constants that other data refers to by text. The tests look up class export
 * keys and scene elements after registration, compare the named function records with literal
 * lists, and check resource ids and colours. A rename in the code that would still compile fails
 * here.
 */
#include "HoTestGame.h"

#include "hiddenobject/HiddenObjectConstants.h"
#include "hiddenobject/HiddenObjectNamedFunctions.h"
#include "hiddenobject/RegisterHiddenObjects.h"
#include "clip/SceneElements.h"

#include <boost/serialization/extended_type_info.hpp>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Works on a tuple because the records differ in member type and cannot share an array. The comma
// fold visits them from left to right, so the result keeps the tuple's order and can be compared
// with an ordered list.
template <class Tuple>
std::vector<std::string> NamesOf(const Tuple& records) {
  std::vector<std::string> names;
  std::apply([&](const auto&... record) { (names.push_back(record.mName), ...); }, records);
  return names;
}

}  // namespace

// Boost writes the export key into an archive to identify a class saved through a base pointer, so
// a changed key would stop earlier archives from loading.
TEST(RegistrationsTest, TheClassExportKeysAreRegisteredAtStartUp) {
  Kit::RegisterHiddenObjects();
  for (const char* key : {"BaseObject",
                          "BaseObject::BaseRenderDelegate",
                          "ActiveObject",
                          "Item",
                          "ItemSlot",
                          "Inventory",
                          "ItemStringCondition",
                          "ItemNameCondition",
                          "ItemTypeCondition",
                          "HiddenObjectsList",
                          "MinigamePointer",
                          "ObjectsContainer",
                          "TakeUseGamesBase::cPickHint",
                          "TakeUseGamesBase::cClickHint",
                          "TakeUseGamesBase::cUseHint",
                          "TakeUseGamesBase::cLocationHint",
                          "RequiredHint",
                          "HintNeg",
                          "And",
                          "Or"}) {
    const boost::serialization::extended_type_info* const type =
        boost::serialization::extended_type_info::find(key);
    // Ends the test on an unknown key, since the type is dereferenced next.
    ASSERT_NE(type, nullptr) << key;
    EXPECT_STREQ(type->get_key(), key);
  }
  // The keys carry no namespace; the qualified spelling must not be found.
  EXPECT_EQ(boost::serialization::extended_type_info::find("Kit::Item"), nullptr);
  // The element lookup has to succeed under both spellings.
  EXPECT_NE(Kit::FindSceneElement("HoItem"), nullptr);
  EXPECT_NE(Kit::FindSceneElement("item"), nullptr);
}

TEST(RegistrationsTest, TheNamedFunctionsCarryTheirRegisteredNamesAndMembers) {
  EXPECT_EQ(
      NamesOf(Kit::kHiddenObjectNamedFunctions),
      (std::vector<std::string>{"BaseObject::mSetActive", "TakeUseGamesBase::mEnableArrow",
                                "HiddenObjectsList::mSetActive", "Inventory::mSetActive",
                                "ItemSlot::mLockSlot", "MinigamePointer::mMinigamePointerEnable"}));
  const std::vector<std::string> scene = NamesOf(Kit::kGamesBaseNamedFunctions);
  EXPECT_EQ(scene.size(), 10u);
  // A set drops duplicates, so a size of 10 here as well proves that the ten names differ.
  EXPECT_EQ(std::set<std::string>(scene.begin(), scene.end()).size(), 10u);
  for (const std::string& name : scene) EXPECT_EQ(name.rfind("GamesBase::m", 0), 0u) << name;

  // A record calls the member it names.
  Kit::ItemSlot slot;
  // Index 4 is the fifth record, ItemSlot::mLockSlot in the list above. Reordering the tuple means
  // changing this index too.
  const auto& lock = std::get<4>(Kit::kHiddenObjectNamedFunctions);
  (slot.*lock.mMember)(true);
  EXPECT_TRUE(slot.mLocked);

  struct Form {
    int kind, size;
  };
  // Pairs of kind and size for a callback taking one bool: 4 and 8 unbound, then one more for the
  // bound bool, 5 and 9. The order matters, as the loop compares by position.
  const Form forms[] = {{2, 4}, {3, 8}, {4, 5}, {5, 9}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Kit::kBoolBindingForms[i].mKind, forms[i].kind);
    EXPECT_EQ(Kit::kBoolBindingForms[i].mSize, forms[i].size);
  }
}

TEST(RegistrationsTest, TheResourceConstantsHoldTheirIds) {
  EXPECT_EQ(Kit::kParticleCommonHintOnInventory, "PARTICLE_COMMON_HINT_ON_INVENTORY");
  EXPECT_EQ(Kit::kSndCommonHoStart, "SND_COMMON_HO_START");
  EXPECT_EQ(Kit::kSndCommonHoFinish, "SND_COMMON_HO_FINISH");
  EXPECT_EQ(Kit::kSndCommonGuiOver, "SND_COMMON_GUI_OVER");
  EXPECT_TRUE(Kit::kNoResource.empty());
  EXPECT_EQ(Kit::Inventory::sCountTextColor, (Kit::Color(255, 255, 255, 255)));
  EXPECT_EQ(Kit::Inventory::sCountBackColor, (Kit::Color(255, 255, 255, 255)));
}
