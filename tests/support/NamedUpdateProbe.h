#pragma once

#include <memory>

#include "clip/TCommand.h"
#include "profile/FunctionInfo.h"

namespace Kit {

// Whether a command's update is the registry's binding of that member to a
// shared object, the shape a saved command names.
template <class T>
bool IsNamedUpdate(const TCommand::UpdateCallback& callback, void (T::*member)(float)) {
  using Binding = nsFunctionInfo::sOpenCall<void (T::*)(float), std::shared_ptr<T>>;
  const Binding* const binding = callback.target<Binding>();
  return binding && binding->mMember == member && binding->mObject;
}

}  // namespace Kit
