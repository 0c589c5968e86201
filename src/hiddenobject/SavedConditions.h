#pragma once

// The saved layouts of the conditions: item conditions and hint
// conditions, written through their class export keys as the library's
// save-game archives hold them. A condition writes nothing of its own
// apart from its fields; a string is the archive's string form, an int four
// bytes, a pointer the archive's tracked pointer.

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>

#include "hiddenobject/Hints.h"
#include "hiddenobject/ItemConditions.h"

namespace boost::serialization {

template <class Archive>
void serialize(Archive&, Kit::ItemCondition&, unsigned int) {}

template <class Archive>
void serialize(Archive& archive, Kit::ItemStringCondition& condition, unsigned int) {
  archive& base_object<Kit::ItemCondition>(condition);
  archive& condition.mValue;
}

template <class Archive>
void serialize(Archive& archive, Kit::ItemNameCondition& condition, unsigned int) {
  archive& base_object<Kit::ItemStringCondition>(condition);
}

template <class Archive>
void serialize(Archive& archive, Kit::ItemTypeCondition& condition, unsigned int) {
  archive& base_object<Kit::ItemStringCondition>(condition);
}

template <class Archive>
void serialize(Archive&, Kit::TakeUseGamesBase::HintCondition&, unsigned int) {}

template <class Archive>
void serialize(Archive& archive, Kit::TakeUseGamesBase::SharedCnd& shared, unsigned int) {
  archive& shared.mCondition;
}

template <class Archive>
void serialize(Archive& archive, RequiredHint& condition, unsigned int) {
  archive& base_object<Kit::TakeUseGamesBase::HintCondition>(condition);
  archive& condition.mHintIndex;
}

template <class Archive>
void serialize(Archive& archive, HintNeg& condition, unsigned int) {
  archive& base_object<Kit::TakeUseGamesBase::HintCondition>(condition);
  archive& condition.mOperand;
}

template <class Archive>
void serialize(Archive& archive, And& condition, unsigned int) {
  archive& base_object<Kit::TakeUseGamesBase::HintCondition>(condition);
  archive& condition.mLeft;
  archive& condition.mRight;
}

template <class Archive>
void serialize(Archive& archive, Or& condition, unsigned int) {
  archive& base_object<Kit::TakeUseGamesBase::HintCondition>(condition);
  archive& condition.mLeft;
  archive& condition.mRight;
}

}  // namespace boost::serialization
