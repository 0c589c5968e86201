#pragma once

// The registry of named member functions. A callback bound to a registered
// member function can be saved as the member's name plus the bound object
// and values, and rebuilt from that name when it is read back. Every entry
// knows four binding shapes of its member (the object held raw or shared,
// every argument bound or every argument left open); a callback of any
// other shape matches no entry.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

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

}  // namespace nsFunctionInfo
