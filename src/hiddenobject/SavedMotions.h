/*
 * Boost calls these functions to write and read back the motion controllers, the paths and the
 * path walker. On reading, load_construct_data first builds a bare object and makes it known to
 * the archive session, then serialize or load fills it, and Done reports at the end that the class
 * has finished. Each concrete path starts with its Path part, which carries the two callbacks. The
 * field order is the file format, so writing and reading must change together.
 */
#pragma once

// The saved layouts of the framework's moving things that saved callbacks
// hold by value: the motion and fader controllers and the path walker with
// its paths. Their targets (a clip's transform, a fader) are references
// into the save's scenes.

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <cstdint>
#include <new>

#include "animation/MotionControlers.h"
#include "animation/Path.h"
#include "animation/TFader.h"
#include "hiddenobject/HiddenObjectArchive.h"
#include "hiddenobject/SavedParts.h"
#include "hiddenobject/SavedReferences.h"
#include "profile/FunctionInfo.h"

template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::cFaderControler> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::cFaderControler2> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::cMoveControler> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::cRotationControler> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::cScaleControler> = true;
template <>
inline constexpr bool nsFunctionInfo::kHasSavedLayout<Kit::PathWalker> = true;

// Tells boost not to try to create a plain Path when it reads a pointer to one; what gets made is
// one of the concrete kinds.
BOOST_SERIALIZATION_ASSUME_ABSTRACT(Kit::Path)

namespace Kit::nsSavedMotions {

// A controller's target: a reference into the save's scenes, which leaves
// a holder of the slot it is read into.
template <class Archive, class Pointer>
void Target(Archive& archive, Pointer& target) {
  if constexpr (Archive::is_saving::value) {
    nsFunctionInfo::SavePointer(archive, target);
  } else {
    nsFunctionInfo::LoadPointer(archive, target);
    nsFunctionInfo::KeepHolderOf(&target);
  }
}

// Must be the last call of a serialize or load function: if reading a field throws, it is not
// reached and the session gets no note. The cast to const void* yields the address of the whole
// object, the same one that Made was given, and compiles only for polymorphic types. Saving does
// nothing here.
template <class Archive, class T>
void Done(Archive&, const T& object) {
  if constexpr (Archive::is_loading::value) {
    cArchiveSession::Read(dynamic_cast<const void*>(&object), typeid(T));
  }
}

}  // namespace Kit::nsSavedMotions

BOOST_SERIALIZATION_SPLIT_FREE(Kit::Path)
BOOST_SERIALIZATION_SPLIT_FREE(Kit::cBezierPath)

namespace boost::serialization {

// Boost hands over raw storage, so the object must be built in place before any field is read into
// it. Made comes right after the constructor, ahead of the fields, so the session already knows
// the object if a later read throws.
#define KIT_MADE_BY_LOADING(Type)                                        \
  template <class Archive>                                               \
  void load_construct_data(Archive&, Type* object, const unsigned int) { \
    ::new (object) Type();                                               \
    Kit::cArchiveSession::Made(object);                                  \
  }
KIT_MADE_BY_LOADING(Kit::cFaderControler)
KIT_MADE_BY_LOADING(Kit::cFaderControler2)
KIT_MADE_BY_LOADING(Kit::cMoveControler)
KIT_MADE_BY_LOADING(Kit::cRotationControler)
KIT_MADE_BY_LOADING(Kit::cScaleControler)
KIT_MADE_BY_LOADING(Kit::LinePath)
KIT_MADE_BY_LOADING(Kit::CirclePath)
KIT_MADE_BY_LOADING(Kit::cBezierPath)
#undef KIT_MADE_BY_LOADING

template <class Archive>
void load_construct_data(Archive&, Kit::PathWalker* walker, const unsigned int) {
  ::new (walker) Kit::PathWalker(nullptr);
  Kit::cArchiveSession::Made(walker);
}

// --- Controllers: the speeds, then the target ---

template <class Archive>
void serialize(Archive& archive, Kit::cFaderControler& controler, const unsigned int) {
  archive& controler.mSpeed;
  Kit::nsSavedMotions::Target(archive, controler.mTarget);
  Kit::nsSavedMotions::Done(archive, controler);
}

template <class Archive>
void serialize(Archive& archive, Kit::cFaderControler2& controler, const unsigned int) {
  archive& controler.mSpeed;
  Kit::nsSavedMotions::Target(archive, controler.mFader);
  Kit::nsSavedMotions::Done(archive, controler);
}

template <class Archive>
void serialize(Archive& archive, Kit::cMoveControler& controler, const unsigned int) {
  archive& controler.mSpeedX& controler.mSpeedY;
  Kit::nsSavedMotions::Target(archive, controler.mTarget);
  Kit::nsSavedMotions::Done(archive, controler);
}

template <class Archive>
void serialize(Archive& archive, Kit::cRotationControler& controler, const unsigned int) {
  archive& controler.mSpeed;
  Kit::nsSavedMotions::Target(archive, controler.mTarget);
  Kit::nsSavedMotions::Done(archive, controler);
}

template <class Archive>
void serialize(Archive& archive, Kit::cScaleControler& controler, const unsigned int) {
  archive& controler.mSpeedX& controler.mSpeedY;
  Kit::nsSavedMotions::Target(archive, controler.mTarget);
  Kit::nsSavedMotions::Done(archive, controler);
}

// --- Paths: the start and end callbacks, then each kind's own fields ---

template <class Archive>
void save(Archive& archive, const Kit::Path& path, const unsigned int) {
  Kit::nsSavedObjects::SaveCallback(archive, path.GetStartCallback());
  Kit::nsSavedObjects::SaveCallback(archive, path.GetEndCallback());
}

template <class Archive>
void load(Archive& archive, Kit::Path& path, const unsigned int) {
  // Both callbacks are read into locals first, so a throw from either read leaves the path's own
  // callbacks as they were.
  Kit::Path::Callback start;
  Kit::Path::Callback end;
  Kit::nsSavedObjects::LoadCallback(archive, start);
  Kit::nsSavedObjects::LoadCallback(archive, end);
  path.SetStartCallback(std::move(start));
  path.SetEndCallback(std::move(end));
}

template <class Archive>
void serialize(Archive& archive, Kit::LinePath& path, const unsigned int) {
  // base_object also registers the link between LinePath and Path, which boost needs to turn a
  // Path pointer into the right kind. A plain cast to the base would lose it.
  archive& base_object<Kit::Path>(path);
  archive& path.mVelocity.x& path.mVelocity.y& path.mLength;
  Kit::nsSavedMotions::Done(archive, path);
}

template <class Archive>
void serialize(Archive& archive, Kit::CirclePath& path, const unsigned int) {
  archive& base_object<Kit::Path>(path);
  archive& path.mRadius& path.mArc& path.mAngularSpeed& path.mStartAngle;
  archive& path.mCenter.x& path.mCenter.y;
  Kit::nsSavedMotions::Done(archive, path);
}

// The segments are rebuilt from the points as they are read back.
template <class Archive>
void save(Archive& archive, const Kit::cBezierPath& path, const unsigned int) {
  archive << base_object<Kit::Path>(path);
  // The count is stored in a fixed 32-bit type, because size_t differs in width between platforms.
  // Three points give the count 3 followed by nine coordinates.
  const std::int32_t count = static_cast<std::int32_t>(path.GetPoints().size());
  archive << count;
  for (const Kit::KitVector3& point : path.GetPoints()) archive << point.x << point.y << point.z;
  archive << path.mUnused << path.mDuration;
}

template <class Archive>
void load(Archive& archive, Kit::cBezierPath& path, const unsigned int) {
  archive >> base_object<Kit::Path>(path);
  std::int32_t count = 0;
  archive >> count;
  // The sign is tested before the cast, since -1 would turn into 18446744073709551615 as an
  // unsigned 64-bit number.
  if (count < 0) throw Kit::kDamagedArchive;
  Kit::cArchiveSession::CheckCount(static_cast<std::uint64_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    Kit::KitVector3 point;
    archive >> point.x >> point.y >> point.z;
    path.AddPoint(point.x, point.y);
  }
  // Read after the points, so the saved duration is what stands, whatever AddPoint did to it.
  archive >> path.mUnused >> path.mDuration;
  Kit::nsSavedMotions::Done(archive, path);
}

}  // namespace boost::serialization

// The walker: its paths, where it stands on them, its target.
template <class Archive>
void Kit::PathWalker::serialize(Archive& archive, const unsigned int) {
  if constexpr (Archive::is_saving::value) {
    Kit::SaveSequence(archive, mPaths);
  } else {
    Kit::LoadSequence(archive, mPaths);
  }
  archive& mReference.x& mReference.y& mCurrent.x& mCurrent.y& mElapsed;
  Kit::nsSavedMotions::Target(archive, mTarget);
  // A placeholder keeps a bool's place ahead of mStartPending: false is written, and what is read
  // is dropped. Taking it out would put mStartPending out of step with existing saves.
  bool unused = false;
  archive& unused& mStartPending;
  Kit::nsSavedMotions::Done(archive, *this);
}
