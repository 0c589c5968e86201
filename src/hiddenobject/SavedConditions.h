#pragma once

// The saved layouts of the conditions: item conditions and hint
// conditions, written through their class export keys as the library's
// save-game archives hold them. A condition writes nothing of its own
// apart from its fields; a string is the archive's string form, an int four
// bytes, a pointer the archive's tracked pointer.

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>

#include <new>
#include <typeinfo>

#include "hiddenobject/HiddenObjectArchive.h"
#include "hiddenobject/Hints.h"
#include "hiddenobject/ItemConditions.h"

namespace boost::serialization {

// Conditions that reading makes, known to the archive session until each
// has read its last field.
#define KIT_CONDITION_MADE_BY_LOADING(Type)                                 \
  template <class Archive>                                                  \
  void load_construct_data(Archive&, Type* condition, const unsigned int) { \
    ::new (condition) Type();                                               \
    Kit::cArchiveSession::Made(condition);                                  \
  }
KIT_CONDITION_MADE_BY_LOADING(Kit::ItemNameCondition)
KIT_CONDITION_MADE_BY_LOADING(Kit::ItemTypeCondition)
KIT_CONDITION_MADE_BY_LOADING(RequiredHint)
KIT_CONDITION_MADE_BY_LOADING(HintNeg)
KIT_CONDITION_MADE_BY_LOADING(And)
KIT_CONDITION_MADE_BY_LOADING(Or)
#undef KIT_CONDITION_MADE_BY_LOADING

template <class Archive, class T>
void NoteConditionRead(const T& condition) {
  if constexpr (Archive::is_loading::value) {
    Kit::cArchiveSession::Read(dynamic_cast<const void*>(&condition), typeid(T));
  }
}

template <class Archive>
void serialize(Archive&, Kit::ItemCondition&, unsigned int) {}

template <class Archive>
void serialize(Archive& archive, Kit::ItemStringCondition& condition, unsigned int) {
  archive& base_object<Kit::ItemCondition>(condition);
  if constexpr (Archive::is_loading::value) {
    Kit::LoadText(archive, condition.mValue);
  } else {
    archive& condition.mValue;
  }
}

template <class Archive>
void serialize(Archive& archive, Kit::ItemNameCondition& condition, unsigned int) {
  archive& base_object<Kit::ItemStringCondition>(condition);
  NoteConditionRead<Archive>(condition);
}

template <class Archive>
void serialize(Archive& archive, Kit::ItemTypeCondition& condition, unsigned int) {
  archive& base_object<Kit::ItemStringCondition>(condition);
  NoteConditionRead<Archive>(condition);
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
  NoteConditionRead<Archive>(condition);
}

template <class Archive>
void serialize(Archive& archive, HintNeg& condition, unsigned int) {
  archive& base_object<Kit::TakeUseGamesBase::HintCondition>(condition);
  archive& condition.mOperand;
  NoteConditionRead<Archive>(condition);
}

template <class Archive>
void serialize(Archive& archive, And& condition, unsigned int) {
  archive& base_object<Kit::TakeUseGamesBase::HintCondition>(condition);
  archive& condition.mLeft;
  archive& condition.mRight;
  NoteConditionRead<Archive>(condition);
}

template <class Archive>
void serialize(Archive& archive, Or& condition, unsigned int) {
  archive& base_object<Kit::TakeUseGamesBase::HintCondition>(condition);
  archive& condition.mLeft;
  archive& condition.mRight;
  NoteConditionRead<Archive>(condition);
}

}  // namespace boost::serialization
