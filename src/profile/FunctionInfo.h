#pragma once

// The registry of named member functions. A callback bound to a registered
// member function can be saved as the member's name plus the bound object
// and values, and rebuilt from that name when it is read back. Every entry
// knows four binding shapes of its member (the object held raw or shared,
// every argument bound or every argument left open); a callback of any
// other shape matches no entry.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include "profile/SavedFields.h"
#include "profile/StoredPointers.h"

namespace Kit {
class TTransform;
}

namespace nsFunctionInfo {

// A callback handed to the registry: the polymorphic handle lets an entry
// test the callback's signature at run time.
struct sFunWrapper {
  virtual ~sFunWrapper() = default;
};

template <class Signature>
struct sFunWrapperImpl : sFunWrapper {
  explicit sFunWrapperImpl(std::function<Signature>* function) : mFunction(function) {}
  std::function<Signature>* mFunction;
};

template <class MF>
struct sMember;

template <class R, class C, class... A>
struct sMember<R (C::*)(A...)> {
  using Result = R;
  using Class = C;
  using Values = std::tuple<std::decay_t<A>...>;
  using Bound = R();
  using Open = R(A...);
};

// Variants 0 and 1: the object and a value for every argument.
template <class MF, class Object>
struct sBoundCall {
  MF mMember = nullptr;
  Object mObject{};
  typename sMember<MF>::Values mValues{};

  typename sMember<MF>::Result operator()() const {
    return std::apply([this](const auto&... values) { return ((*mObject).*mMember)(values...); },
                      mValues);
  }
};

// Variants 2 and 3: the object, every argument left open.
template <class MF, class Object>
struct sOpenCall {
  MF mMember = nullptr;
  Object mObject{};

  template <class... A>
  typename sMember<MF>::Result operator()(A&&... arguments) const {
    return ((*mObject).*mMember)(std::forward<A>(arguments)...);
  }
};

template <class MF>
using RawObject = typename sMember<MF>::Class*;
template <class MF>
using SharedObject = std::shared_ptr<typename sMember<MF>::Class>;

// The sizes a saved callback gives for what its binding holds: the fixed
// widths of the 32-bit layout, not this build's object sizes.
template <class T>
inline constexpr std::int32_t kValueSize = 0;
template <>
inline constexpr std::int32_t kValueSize<std::string> = 28;
template <>
inline constexpr std::int32_t kValueSize<float> = 4;
template <>
inline constexpr std::int32_t kValueSize<bool> = 1;
template <class T>
inline constexpr std::int32_t kValueSize<T*> = 4;
template <class T>
inline constexpr std::int32_t kValueSize<std::weak_ptr<T>> = 8;
template <class T>
inline constexpr std::int32_t kValueSize<std::shared_ptr<T>> = 8;

template <class Values>
struct sValuesSize;
template <class... V>
struct sValuesSize<std::tuple<V...>> {
  static_assert(((kValueSize<V> > 0) && ...), "an argument type without a saved width");
  static constexpr std::int32_t kValue = (0 + ... + kValueSize<V>);
};

// The binding kinds a saved callback names, and the size written with each.
enum eBindingKind : std::int32_t { kOpenRaw = 2, kOpenShared = 3, kBoundRaw = 4, kBoundShared = 5 };

template <class MF>
constexpr std::int32_t BindingSize(std::int32_t kind) {
  constexpr std::int32_t values = sValuesSize<typename sMember<MF>::Values>::kValue;
  switch (kind) {
    case kOpenRaw:
      return 4;
    case kOpenShared:
      return 8;
    case kBoundRaw:
      return 4 + values;
    default:
      return 8 + values;
  }
}

// Whether objects of a class have a saved layout in binary archives (a
// serialize body, or a reference below); the class that writes one says
// so. An entry whose object, or a pointer among whose arguments, has none
// refuses to save or load.
template <class T>
inline constexpr bool kHasSavedLayout = false;

// Objects a saved callback names instead of holding: things an archive
// does not own (the running game, a scene, a clip's content), which the
// reader finds again where it loads. Such a class sets kSavedByReference
// and specialises sSavedReference with
//   static void Save(OutArchive&, const T* object);  // null for none
//   static std::shared_ptr<T> Load(InArchive&);
// Save throws for an object it cannot name; Load for a name it cannot find.
template <class T>
inline constexpr bool kSavedByReference = false;
template <class T>
struct sSavedReference;

template <class T>
inline constexpr bool kArchivedValue =
    std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, float>;
template <class T>
inline constexpr bool kArchivedValue<T*> = kHasSavedLayout<T>;
template <class T>
inline constexpr bool kArchivedValue<std::weak_ptr<T>> = kHasSavedLayout<T>;

template <class MF, class Values = typename sMember<MF>::Values>
inline constexpr bool kSavedBinding = false;
template <class MF, class... V>
inline constexpr bool kSavedBinding<MF, std::tuple<V...>> =
    kHasSavedLayout<typename sMember<MF>::Class> && (kArchivedValue<V> && ...);

// A rebuilt binding leaves a holder for its object, except a transform's.
template <class T>
inline constexpr bool kObjectHeld = true;
template <>
inline constexpr bool kObjectHeld<Kit::TTransform> = false;

// The object a raw, shared or weak pointer refers to.
template <class T>
const T* RawOf(T* pointer) {
  return pointer;
}
template <class T>
const T* RawOf(const std::shared_ptr<T>& pointer) {
  return pointer.get();
}
template <class T>
const T* RawOf(const std::weak_ptr<T>& pointer) {
  return pointer.lock().get();
}

template <class Pointer>
using Pointee = std::remove_cvref_t<decltype(*RawOf(std::declval<const Pointer&>()))>;

// An object pointer: the archive's tracked record, or the reference of a
// class saved by reference.
template <class Pointer>
void SavePointer(OutArchive& archive, const Pointer& pointer) {
  using T = Pointee<Pointer>;
  if constexpr (kSavedByReference<T>) {
    sSavedReference<T>::Save(archive, RawOf(pointer));
  } else {
    archive << pointer;
  }
}

template <class Pointer>
void LoadPointer(InArchive& archive, Pointer& slot) {
  using T = Pointee<Pointer>;
  if constexpr (!kSavedByReference<T>) {
    archive >> slot;
  } else if constexpr (std::is_pointer_v<Pointer>) {
    // The reader keeps what a reference finds alive for as long as the
    // objects it read.
    slot = sSavedReference<T>::Load(archive).get();
  } else {
    slot = sSavedReference<T>::Load(archive);
  }
}

template <class T>
void SaveValue(OutArchive& archive, const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    WriteString(archive, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    WriteFlag(archive, value);
  } else if constexpr (std::is_same_v<T, float>) {
    WriteFloat(archive, value);
  } else {
    SavePointer(archive, value);
  }
}

template <class T>
void LoadValue(InArchive& archive, T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    value = ReadString(archive);
  } else if constexpr (std::is_same_v<T, bool>) {
    value = ReadFlag(archive);
  } else if constexpr (std::is_same_v<T, float>) {
    value = ReadFloat(archive);
  } else {
    LoadPointer(archive, value);
    KeepHolderOf(&value);
  }
}

template <class T>
void LoadObject(InArchive& archive, T& slot) {
  LoadPointer(archive, slot);
  using Class = std::remove_cvref_t<decltype(*slot)>;
  if constexpr (kObjectHeld<Class>) KeepHolderOf(&slot);
}

class cFunctionInfoBase;

// Entries in registration order; the first that fits wins.
cFunctionInfoBase* FindFunctionInfo(const sFunWrapper& callback);
cFunctionInfoBase* FindFunctionInfoByName(const std::string& name);

class cFunctionInfoBase {
 public:
  // Adds the entry at the end of the process-wide list.
  explicit cFunctionInfoBase(const char* name);
  cFunctionInfoBase(const cFunctionInfoBase&) = delete;
  cFunctionInfoBase& operator=(const cFunctionInfoBase&) = delete;
  // Takes the entry out of the list.
  virtual ~cFunctionInfoBase();

  const std::string& GetName() const { return mName; }
  // Whether the callback holds one of this entry's four bindings of its
  // member function.
  virtual bool Matches(const sFunWrapper& callback) const = 0;
  // The size a saved callback of that binding kind gives.
  virtual std::int32_t GetSize(std::int32_t kind) const = 0;
  // Whether the member's object and arguments have saved forms, so that a
  // callback this entry matches can be written and read back.
  virtual bool CanSave() const = 0;
  // Writes the name, kind, size, object and bound values of a callback
  // this entry matches; false for any other callback.
  virtual bool Save(OutArchive& archive, const sFunWrapper& callback) const = 0;
  // Reads what follows the name and rebuilds the binding in the callback;
  // false, with the callback unchanged, for a kind or size that does not
  // fit the callback.
  virtual bool Load(InArchive& archive, const sFunWrapper& callback) const = 0;

 private:
  std::string mName;
};

// The entry of one member function of type MF.
template <class MF>
class cFunctionInfo : public cFunctionInfoBase {
 public:
  using Traits = sMember<MF>;
  using Bound = typename Traits::Bound;
  using Open = typename Traits::Open;

  cFunctionInfo(const char* name, MF member) : cFunctionInfoBase(name), mMember(member) {}

  MF GetMember() const { return mMember; }

  bool Matches(const sFunWrapper& callback) const override {
    if (const auto* bound = dynamic_cast<const sFunWrapperImpl<Bound>*>(&callback)) {
      return Holds<sBoundCall<MF, RawObject<MF>>>(*bound->mFunction) ||
             Holds<sBoundCall<MF, SharedObject<MF>>>(*bound->mFunction);
    }
    if (const auto* open = dynamic_cast<const sFunWrapperImpl<Open>*>(&callback)) {
      return Holds<sOpenCall<MF, RawObject<MF>>>(*open->mFunction) ||
             Holds<sOpenCall<MF, SharedObject<MF>>>(*open->mFunction);
    }
    return false;
  }

  std::int32_t GetSize(std::int32_t kind) const override { return BindingSize<MF>(kind); }
  bool CanSave() const override { return kSavedBinding<MF>; }

  bool Save(OutArchive& archive, const sFunWrapper& callback) const override {
    if (const auto* bound = dynamic_cast<const sFunWrapperImpl<Bound>*>(&callback)) {
      return SaveCall(archive, *bound->mFunction);
    }
    if (const auto* open = dynamic_cast<const sFunWrapperImpl<Open>*>(&callback)) {
      return SaveCall(archive, *open->mFunction);
    }
    return false;
  }

  bool Load(InArchive& archive, const sFunWrapper& callback) const override {
    if constexpr (!kSavedBinding<MF>) {
      return false;
    } else {
      if (const auto* bound = dynamic_cast<const sFunWrapperImpl<Bound>*>(&callback)) {
        const std::int32_t kind = ReadInt32(archive);
        ReadInt32(archive);  // any size will do where every value is read
        if (kind == kBoundShared) {
          return LoadCall<sBoundCall<MF, SharedObject<MF>>>(archive, *bound->mFunction);
        }
        if (kind == kBoundRaw) {
          return LoadCall<sBoundCall<MF, RawObject<MF>>>(archive, *bound->mFunction);
        }
        return false;
      }
      if (const auto* open = dynamic_cast<const sFunWrapperImpl<Open>*>(&callback)) {
        const std::int32_t kind = ReadInt32(archive);
        const std::int32_t size = ReadInt32(archive);
        if (kind == kOpenShared && size == BindingSize<MF>(kOpenShared)) {
          return LoadCall<sOpenCall<MF, SharedObject<MF>>>(archive, *open->mFunction);
        }
        if (kind == kOpenRaw && size == BindingSize<MF>(kOpenRaw)) {
          return LoadCall<sOpenCall<MF, RawObject<MF>>>(archive, *open->mFunction);
        }
      }
      return false;
    }
  }

  // The binding kind of a callback this entry matches, or 0.
  template <class Signature>
  std::int32_t KindOf(const std::function<Signature>& function) const {
    if constexpr (std::is_same_v<Signature, Bound>) {
      if (Holds<sBoundCall<MF, RawObject<MF>>>(function)) return kBoundRaw;
      if (Holds<sBoundCall<MF, SharedObject<MF>>>(function)) return kBoundShared;
    }
    if constexpr (std::is_same_v<Signature, Open>) {
      if (Holds<sOpenCall<MF, RawObject<MF>>>(function)) return kOpenRaw;
      if (Holds<sOpenCall<MF, SharedObject<MF>>>(function)) return kOpenShared;
    }
    return 0;
  }

 private:
  // Two bindings of one shape differ only in the member they call.
  template <class Binding, class Signature>
  bool Holds(const std::function<Signature>& function) const {
    const Binding* const binding = function.template target<Binding>();
    return binding && binding->mMember == mMember;
  }

  template <class Signature>
  bool SaveCall(OutArchive& archive, const std::function<Signature>& function) const {
    if constexpr (!kSavedBinding<MF>) {
      return false;
    } else {
      const std::int32_t kind = KindOf(function);
      if (kind == 0) return false;
      WriteString(archive, GetName());
      WriteInt32(archive, kind);
      WriteInt32(archive, GetSize(kind));
      switch (kind) {
        case kOpenRaw:
          SavePointer(archive, function.template target<sOpenCall<MF, RawObject<MF>>>()->mObject);
          return true;
        case kOpenShared:
          SavePointer(archive,
                      function.template target<sOpenCall<MF, SharedObject<MF>>>()->mObject);
          return true;
        case kBoundRaw:
          SaveBound(archive, *function.template target<sBoundCall<MF, RawObject<MF>>>());
          return true;
        default:
          SaveBound(archive, *function.template target<sBoundCall<MF, SharedObject<MF>>>());
          return true;
      }
    }
  }

  template <class Binding>
  static void SaveBound(OutArchive& archive, const Binding& binding) {
    SavePointer(archive, binding.mObject);
    std::apply([&archive](const auto&... values) { (SaveValue(archive, values), ...); },
               binding.mValues);
  }

  // The binding goes into the callback first, and its object and values
  // are read into the slots it holds there.
  template <class Binding, class Signature>
  bool LoadCall(InArchive& archive, std::function<Signature>& function) const {
    function = Binding{mMember};
    Binding* const binding = function.template target<Binding>();
    LoadObject(archive, binding->mObject);
    if constexpr (requires(Binding & b) { b.mValues; }) {
      std::apply([&archive](auto&... values) { (LoadValue(archive, values), ...); },
                 binding->mValues);
    }
    return true;
  }

  MF mMember;
};

// The entry under that name when it registers a member of type MF.
template <class MF>
const cFunctionInfo<MF>* FindTypedFunctionInfo(const std::string& name) {
  return dynamic_cast<const cFunctionInfo<MF>*>(FindFunctionInfoByName(name));
}

// The registered name of the callback's binding; empty when no entry knows it.
template <class Signature>
std::string FindFunctionName(const std::function<Signature>& function) {
  // The registry only reads the callback.
  const sFunWrapperImpl<Signature> wrapper(const_cast<std::function<Signature>*>(&function));
  const cFunctionInfoBase* const entry = FindFunctionInfo(wrapper);
  return entry ? entry->GetName() : std::string();
}

// Writes one callback: an empty flag, then what its entry writes. A
// callback that holds a binding no entry knows is written as empty. False,
// with nothing written, for a binding whose entry has no saved form of its
// object or arguments: the archive could not be read back.
template <class Signature>
bool SaveFunction(OutArchive& archive, const std::function<Signature>& function) {
  const sFunWrapperImpl<Signature> wrapper(const_cast<std::function<Signature>*>(&function));
  const cFunctionInfoBase* entry = nullptr;
  if (function) {
    entry = FindFunctionInfo(wrapper);
    if (!entry) std::printf("Saving boost::function failed - There is no function info\n");
    if (entry && !entry->CanSave()) return false;
  }
  WriteFlag(archive, entry == nullptr);
  if (!entry) return true;
  return entry->Save(archive, wrapper);
}

// Reads one callback into the given one. An unknown name leaves the
// callback as it was and the rest of the record unread.
template <class Signature>
bool LoadFunction(InArchive& archive, std::function<Signature>& function) {
  if (ReadFlag(archive)) {
    function = nullptr;
    return true;
  }
  const std::string name = ReadString(archive);
  const cFunctionInfoBase* const entry = FindFunctionInfoByName(name);
  if (!entry) {
    std::printf("Loading boost::function failed - Can't find function info named '%s'\n",
                name.c_str());
    return false;
  }
  return entry->Load(archive, sFunWrapperImpl<Signature>(&function));
}

}  // namespace nsFunctionInfo
