/*
 * Ties a recursive lock to a scope, so every way out, exceptions included, leaves it.
 */
#include "platform/threads/CriticalSection.h"

namespace Kit {

CriticalSectionScope::CriticalSectionScope(CriticalSection& section) : mSection(section) {
  mSection.Enter();
}

CriticalSectionScope::~CriticalSectionScope() { mSection.Leave(); }

}  // namespace Kit
