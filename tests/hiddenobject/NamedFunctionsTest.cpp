/*
 * Checks the registry that ties callback names to member functions, in both directions. One test
 * goes from a name to its entry and compares the entry's sizes with a table; the others bind real
 * update members and ask for the name back. The registry is shared by the whole process, so the
 * tests call the registration first and can run alone or in any order.
 */
#include "hiddenobject/RegisterNamedFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/MotionControlers.h"
#include "animation/NamedUpdate.h"
#include "animation/Path.h"
#include "animation/TFader.h"
#include "clip/Clip.h"
#include "clip/TCommandManager.h"
#include "clip/transform/TTransform.h"
#include "profile/FunctionInfo.h"

namespace Kit {
namespace {

using nsFunctionInfo::FindFunctionInfoByName;

// Every name a saved callback may carry, in registration order, with the
// sizes written for a binding with every argument bound (raw, shared).
struct Row {
  const char* name;
  // Both sizes grow with the arguments. The shared form is 4 more than the raw one in these rows,
  // matching the gap between the unbound sizes 4 and 8 tested below.
  int boundRaw;
  int boundShared;
};
// For BaseObject::mSetActive the single bool adds 1, giving 4 + 1 = 5 raw and 8 + 1 = 9 shared. A
// float update adds 4, giving 8 and 12. The numbers are literals, not sizeof results, so a changed
// layout shows up here as a failure.
const Row kRows[] = {
    {"TTransform::mTTransformSetTranslationAbsolute", 12, 16},
    {"TImageExRenderable::mSetVisible", 5, 9},
    {"GamesBase::mEnableImageA", 33, 37},
    {"GamesBase::mEnableImageB", 41, 45},
    {"GamesBase::mStartFaderA", 37, 41},
    {"GamesBase::mStartFaderB", 45, 49},
    {"GamesBase::mStartFaderNRA", 37, 41},
    {"GamesBase::mStartFaderNRB", 45, 49},
    {"GamesBase::mPauseParticleA", 33, 37},
    {"GamesBase::mPauseParticleB", 41, 45},
    {"GamesBase::mFireParticle", 32, 36},
    {"GamesBase::mFinishFader", 34, 38},
    {"cFaderControler2::mUpdate", 8, 12},
    {"PathWalker::mUpdate", 8, 12},
    {"TakeUseGamesBase::mEnableArrow", 37, 41},
    {"BaseObject::mSetActive", 5, 9},
    {"cFaderControler::mUpdate", 8, 12},
    {"cMoveControler::mUpdate", 8, 12},
    {"cRotationControler::mUpdate", 8, 12},
    {"cScaleControler::mUpdate", 8, 12},
    {"cScaleControler::mUpdate2", 8, 12},
    {"HiddenObjectsList::mSetActive", 5, 9},
    {"Inventory::mSetActive", 5, 9},
    {"ItemSlot::mLockSlot", 5, 9},
    {"MinigamePointer::mMinigamePointerEnable", 5, 9},
};

TEST(NamedFunctionsTest, AfterStartUpEveryNameResolvesWithItsSizes) {
  RegisterNamedFunctions();
  RegisterNamedFunctions();  // a second call adds nothing
  for (const Row& row : kRows) {
    const nsFunctionInfo::cFunctionInfoBase* const entry = FindFunctionInfoByName(row.name);
    // Stops the test at a missing name, because the checks below dereference the entry.
    ASSERT_NE(entry, nullptr) << row.name;
    EXPECT_EQ(entry->GetName(), row.name);
    // Kinds 2 and 3 carry no bound arguments, so their sizes are the same for each row; kinds 4
    // and 5 add the arguments.
    EXPECT_EQ(entry->GetSize(2), 4) << row.name;
    EXPECT_EQ(entry->GetSize(3), 8) << row.name;
    EXPECT_EQ(entry->GetSize(4), row.boundRaw) << row.name;
    EXPECT_EQ(entry->GetSize(5), row.boundShared) << row.name;
  }
}

TEST(NamedFunctionsTest, TheUpdatesTheGameBindsAreFoundUnderTheirNames) {
  RegisterNamedFunctions();
  TCommandManager commands;
  const auto transform = std::make_shared<TTransform>();
  // The callback comes from the attach function itself, so this covers the binding the game makes
  // and not one built by the test.
  EXPECT_EQ(GetNamedUpdateName(
                AttachMoveControler(commands, transform, 1, 0, 1, 0, false)->mUpdateCallback),
            "cMoveControler::mUpdate");
  EXPECT_EQ(GetNamedUpdateName(
                AttachRotationControler(commands, transform, 1, 1, 0, false)->mUpdateCallback),
            "cRotationControler::mUpdate");
  const auto walker = std::make_shared<PathWalker>(Clip::CreateDetached("walker"));
  EXPECT_EQ(GetNamedUpdateName(PathWalker::Start(walker, commands, 0)->mUpdateCallback),
            "PathWalker::mUpdate");
  EXPECT_EQ(GetNamedUpdateName(
                BindNamedUpdate(std::make_shared<cFaderControler2>(), &cFaderControler2::mUpdate)),
            "cFaderControler2::mUpdate");
  EXPECT_EQ(GetNamedUpdateName(
                BindNamedUpdate(std::make_shared<cFaderControler>(), &cFaderControler::mUpdate)),
            "cFaderControler::mUpdate");
  // A lambda is not a registered member, so no registered name comes back for it.
  EXPECT_EQ(GetNamedUpdateName([](float) {}), "");
}

// Two names share one member here. Going from member to name yields the one registered first,
// while both names still lead to the same function.
TEST(NamedFunctionsTest, TheScaleUpdateIsFoundUnderItsFirstNameAndLoadsUnderEither) {
  RegisterNamedFunctions();
  const auto scaling = std::make_shared<cScaleControler>();
  EXPECT_EQ(GetNamedUpdateName(BindNamedUpdate(scaling, &cScaleControler::mUpdate)),
            "cScaleControler::mUpdate");
  using Member = void (cScaleControler::*)(float);
  for (const char* name : {"cScaleControler::mUpdate", "cScaleControler::mUpdate2"}) {
    const auto* const entry = nsFunctionInfo::FindTypedFunctionInfo<Member>(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->GetMember(), &cScaleControler::mUpdate) << name;
  }
}

}  // namespace
}  // namespace Kit
