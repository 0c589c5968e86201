#pragma once

#include <functional>
#include <memory>
#include <string>

#include "clip/TCommand.h"

namespace Kit {

// A per-update callback bound to one object's member function, carrying
// the name that member is registered under, so that a saved command could
// name what it calls. The binding holds the object, so the command that
// runs it keeps the object alive.
struct sNamedUpdate {
  std::string mName;
  std::function<void(float)> mCall;

  void operator()(float dt) const { mCall(dt); }
};

// The one place controllers and path walkers bind their updates: the
// member is looked up under its registered name.
template <class T>
TCommand::UpdateCallback BindNamedUpdate(const char* name, const std::shared_ptr<T>& object,
                                         void (T::*member)(float)) {
  return sNamedUpdate{name, [object, member](float dt) { (object.get()->*member)(dt); }};
}

// The registered name a bound update carries; empty for any other callable.
inline std::string GetNamedUpdateName(const TCommand::UpdateCallback& callback) {
  const sNamedUpdate* const named = callback.target<sNamedUpdate>();
  return named ? named->mName : std::string();
}

}  // namespace Kit
