#pragma once

#include <memory>
#include <string>

#include "clip/TCommand.h"
#include "profile/FunctionInfo.h"

namespace Kit {

// The one place controllers and path walkers bind their updates: the
// binding is the named-function registry's shape of a shared object with
// the elapsed time left open, so a saved command can name what it calls.
// The binding holds the object, so the command that runs it keeps the
// object alive.
template <class T>
TCommand::UpdateCallback BindNamedUpdate(const std::shared_ptr<T>& object,
                                         void (T::*member)(float)) {
  return nsFunctionInfo::sOpenCall<void (T::*)(float), std::shared_ptr<T>>{member, object};
}

// The name the registry knows a bound update by; empty for any other
// callable, or before the registry is filled.
inline std::string GetNamedUpdateName(const TCommand::UpdateCallback& callback) {
  return nsFunctionInfo::FindFunctionName(callback);
}

}  // namespace Kit
