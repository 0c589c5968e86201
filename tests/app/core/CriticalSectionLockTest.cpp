/*
 * Checks that the lock throws std::logic_error from Enter, Leave and the guard's constructor
 * before Init, and from Enter again once Delete has run.
 */
#include "app/core/CriticalSectionLock.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Kit::CriticalSectionGuard;
using Kit::CriticalSectionLock;

TEST(CriticalSectionLockTest, UseBeforeInitOrAfterDeleteIsRefused) {
  CriticalSectionLock lock;
  EXPECT_THROW(lock.Enter(), std::logic_error);
  EXPECT_THROW(lock.Leave(), std::logic_error);
  EXPECT_THROW(CriticalSectionGuard{lock}, std::logic_error);
  lock.Init();
  lock.Delete();
  EXPECT_THROW(lock.Enter(), std::logic_error);
}

}  // namespace
