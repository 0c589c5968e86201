/*
 * Creates one static registry entry for each named member function, in the order of the
 * statements. Entries come either from a record table, through RegisterRecord, or are written out
 * here with their member type. Because they are function-local statics, the first call makes them
 * and later calls pass over them. The order of the statements is therefore the order of
 * registration, which decides the name found when a member has several.
 */
#include "hiddenobject/RegisterNamedFunctions.h"

#include <cstddef>
#include <tuple>
#include <type_traits>

#include "animation/MotionControlers.h"
#include "animation/Path.h"
#include "animation/TFader.h"
#include "animation/TImageExRenderable.h"
#include "clip/transform/TTransform.h"
#include "hiddenobject/HiddenObjectNamedFunctions.h"
#include "hiddenobject/HiddenObjectExportKeys.h"
#include "hiddenobject/SavedObjects.h"
#include "profile/FunctionInfo.h"

#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

namespace Kit {
namespace {

using nsFunctionInfo::cFunctionInfo;

// The entry of one record of the library's tables, made on first call.
template <const auto& Table, std::size_t Index>
void RegisterRecord() {
  // Being constexpr, this makes an index past the end of the table a compile error.
  constexpr auto record = std::get<Index>(Table);
  // Each pair of table and index is its own instantiation with its own static, so two records
  // never share an entry. The const is removed because a member declared const would otherwise
  // select a different cFunctionInfo type.
  static cFunctionInfo<std::remove_const_t<decltype(record.mMember)>> entry(record.mName,
                                                                            record.mMember);
}

}  // namespace

void RegisterNamedFunctions() {
  static cFunctionInfo<TTransformNamedFunction::Member> transform(TTransformNamedFunction::kName,
                                                                  TTransformNamedFunction::kMember);
  static cFunctionInfo<void (TImageExRenderable::*)(bool)> visible(
      "TImageExRenderable::mSetVisible", &TImageExRenderable::mSetVisible);
  // The table is not walked by a loop: a record added to it is registered only once it gets a line
  // here.
  RegisterRecord<kGamesBaseNamedFunctions, 0>();
  RegisterRecord<kGamesBaseNamedFunctions, 1>();
  RegisterRecord<kGamesBaseNamedFunctions, 2>();
  RegisterRecord<kGamesBaseNamedFunctions, 3>();
  RegisterRecord<kGamesBaseNamedFunctions, 4>();
  RegisterRecord<kGamesBaseNamedFunctions, 5>();
  RegisterRecord<kGamesBaseNamedFunctions, 6>();
  RegisterRecord<kGamesBaseNamedFunctions, 7>();
  RegisterRecord<kGamesBaseNamedFunctions, 8>();
  RegisterRecord<kGamesBaseNamedFunctions, 9>();
  static cFunctionInfo<void (cFaderControler2::*)(float)> fader2("cFaderControler2::mUpdate",
                                                                 &cFaderControler2::mUpdate);
  static cFunctionInfo<void (PathWalker::*)(float)> walker("PathWalker::mUpdate",
                                                           &PathWalker::mUpdate);
  // Record 1 goes before record 0, so the table's order is not the registration order. The indices
  // are positions in the table; if its records are moved, these numbers must change with them, or
  // the names beside them no longer hold.
  RegisterRecord<kHiddenObjectNamedFunctions, 1>();  // TakeUseGamesBase::mEnableArrow
  RegisterRecord<kHiddenObjectNamedFunctions, 0>();  // BaseObject::mSetActive
  static cFunctionInfo<void (cFaderControler::*)(float)> fader("cFaderControler::mUpdate",
                                                               &cFaderControler::mUpdate);
  static cFunctionInfo<void (cMoveControler::*)(float)> move("cMoveControler::mUpdate",
                                                             &cMoveControler::mUpdate);
  static cFunctionInfo<void (cRotationControler::*)(float)> rotation("cRotationControler::mUpdate",
                                                                     &cRotationControler::mUpdate);
  // Two names for one member: a callback is found under the first.
  static cFunctionInfo<void (cScaleControler::*)(float)> scale("cScaleControler::mUpdate",
                                                               &cScaleControler::mUpdate);
  // Placed before the entry above, this one would make a lookup by callback answer
  // "cScaleControler::mUpdate2".
  static cFunctionInfo<void (cScaleControler::*)(float)> scale2("cScaleControler::mUpdate2",
                                                                &cScaleControler::mUpdate);
  // The table's remaining records, 2 to 5, follow in table order.
  RegisterRecord<kHiddenObjectNamedFunctions, 2>();  // HiddenObjectsList::mSetActive
  RegisterRecord<kHiddenObjectNamedFunctions, 3>();  // Inventory::mSetActive
  RegisterRecord<kHiddenObjectNamedFunctions, 4>();  // ItemSlot::mLockSlot
  RegisterRecord<kHiddenObjectNamedFunctions, 5>();  // MinigamePointer::mMinigamePointerEnable
}

}  // namespace Kit
