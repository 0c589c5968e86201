#pragma once

// The parts every saved layout of the library is made of besides boost's
// own records: callbacks in the registry's form, and lists whose counts
// are checked before anything is made for them.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "hiddenobject/HiddenObjectArchive.h"
#include "profile/FunctionInfo.h"

namespace Kit {

namespace nsSavedObjects {

// A callback whose entry has no saved form of its object or arguments
// could not be read back: the save fails as a whole.
template <class Signature>
void SaveCallback(nsFunctionInfo::OutArchive& archive, const std::function<Signature>& function) {
  if (!nsFunctionInfo::SaveFunction(archive, function)) {
    throw cSaveRefused("a callback bound to \"" + nsFunctionInfo::FindFunctionName(function) +
                       "\" has no saved form");
  }
}

// A callback the registry cannot rebuild leaves the rest of its record
// unread, so nothing after it could be trusted.
template <class Signature>
void LoadCallback(nsFunctionInfo::InArchive& archive, std::function<Signature>& function) {
  if (!nsFunctionInfo::LoadFunction(archive, function)) throw kDamagedArchive;
}

}  // namespace nsSavedObjects

// A list: its count, then its elements.
template <class Archive, class Sequence>
void SaveSequence(Archive& archive, const Sequence& items) {
  const std::int32_t count = static_cast<std::int32_t>(items.size());
  archive << count;
  for (const auto& item : items) archive << item;
}

// The count is checked against the bytes left before anything is made for
// it, and the list grows one element at a time: a damaged count runs out
// of bytes, not of memory.
template <class Archive, class Sequence>
void LoadSequence(Archive& archive, Sequence& items) {
  std::int32_t count = 0;
  archive >> count;
  if (count < 0) throw kDamagedArchive;
  cArchiveSession::CheckCount(static_cast<std::uint64_t>(count));
  items.clear();
  for (std::int32_t i = 0; i < count; ++i) {
    typename Sequence::value_type item{};
    archive >> item;
    items.push_back(std::move(item));
  }
}

}  // namespace Kit
