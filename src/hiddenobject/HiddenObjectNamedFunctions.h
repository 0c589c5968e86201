#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "hiddenobject/GamesBase.h"
#include "hiddenobject/HiddenObjectsList.h"
#include "hiddenobject/Inventory.h"
#include "hiddenobject/ItemSlot.h"
#include "hiddenobject/MinigamePointer.h"
#include "hiddenobject/TakeUseGamesBase.h"

namespace Kit {

// The member functions of the library that saved callbacks name, each
// under its registered name (the class name, two colons, the member name).
// The registry of named functions is filled from these records at
// start-up; a record carries what an entry needs: the name and the member.
template <class Class, class Member>
struct sHoNamedFunction {
  using Owner = Class;
  const char* mName;
  Member mMember;
};

template <class Class, class Member>
constexpr sHoNamedFunction<Class, Member> HoNamedFunction(const char* name, Member member) {
  return {name, member};
}

// A saved call of a member taking one bool: its binding kind and the size
// in bytes of what is bound (the object as a raw pointer 4 or a shared
// pointer 8, plus the bool 1 when it is bound in).
struct sBoolBindingForm {
  std::int32_t mKind;
  std::int32_t mSize;
  bool mSharedObject;
  bool mBoolBound;
};
inline constexpr sBoolBindingForm kBoolBindingForms[] = {
    {2, 4, false, false},
    {3, 8, true, false},
    {4, 5, false, true},
    {5, 9, true, true},
};

// The scene controls of the game core.
inline constexpr auto kGamesBaseNamedFunctions = std::make_tuple(
    HoNamedFunction<GamesBase>("GamesBase::mEnableImageA", &GamesBase::mEnableImageA),
    HoNamedFunction<GamesBase>("GamesBase::mEnableImageB", &GamesBase::mEnableImageB),
    HoNamedFunction<GamesBase>("GamesBase::mStartFaderA", &GamesBase::mStartFaderA),
    HoNamedFunction<GamesBase>("GamesBase::mStartFaderB", &GamesBase::mStartFaderB),
    HoNamedFunction<GamesBase>("GamesBase::mStartFaderNRA", &GamesBase::mStartFaderNRA),
    HoNamedFunction<GamesBase>("GamesBase::mStartFaderNRB", &GamesBase::mStartFaderNRB),
    HoNamedFunction<GamesBase>("GamesBase::mPauseParticleA", &GamesBase::mPauseParticleA),
    HoNamedFunction<GamesBase>("GamesBase::mPauseParticleB", &GamesBase::mPauseParticleB),
    HoNamedFunction<GamesBase>("GamesBase::mFireParticle", &GamesBase::mFireParticle),
    HoNamedFunction<GamesBase>("GamesBase::mFinishFader", &GamesBase::mFinishFader));

// The take-and-use game's arrows and the members taking one bool, saved in
// the four forms of kBoolBindingForms.
inline constexpr auto kHiddenObjectNamedFunctions =
    std::make_tuple(HoNamedFunction<BaseObject>("BaseObject::mSetActive", &BaseObject::mSetActive),
                    HoNamedFunction<TakeUseGamesBase>("TakeUseGamesBase::mEnableArrow",
                                                      &TakeUseGamesBase::mEnableArrow),
                    HoNamedFunction<HiddenObjectsList>("HiddenObjectsList::mSetActive",
                                                       &HiddenObjectsList::mSetActive),
                    HoNamedFunction<Inventory>("Inventory::mSetActive", &Inventory::mSetActive),
                    HoNamedFunction<ItemSlot>("ItemSlot::mLockSlot", &ItemSlot::mLockSlot),
                    HoNamedFunction<MinigamePointer>("MinigamePointer::mMinigamePointerEnable",
                                                     &MinigamePointer::mMinigamePointerEnable));

}  // namespace Kit
