#pragma once

// Where each object reference inside a binding rebuilt from an archive
// lives, so that a loader that replaces an object can point the binding at
// the new one. The holders are kept until exit.

#include <memory>

#include "app/core/System.h"

namespace nsFunctionInfo {

class sStoredPtrBase {
 public:
  // Point the slot at the new object when it holds the old one.
  virtual bool RetargetShared(const std::shared_ptr<void>& old,
                              const std::shared_ptr<void>& replacement) = 0;
  virtual bool RetargetRaw(const void* old, void* replacement) = 0;

 protected:
  // Owned and destroyed through the shared pointer that made it.
  ~sStoredPtrBase() = default;
};

template <class T>
class sStoredPtr final : public sStoredPtrBase {
 public:
  explicit sStoredPtr(T** slot) : mSlot(slot) {}
  bool RetargetShared(const std::shared_ptr<void>&, const std::shared_ptr<void>&) override {
    return false;
  }
  bool RetargetRaw(const void* old, void* replacement) override {
    if (*mSlot != old) return false;
    *mSlot = static_cast<T*>(replacement);
    return true;
  }

 private:
  T** mSlot;
};

template <class T>
class sStoredSPtr final : public sStoredPtrBase {
 public:
  explicit sStoredSPtr(std::shared_ptr<T>* slot) : mSlot(slot) {}
  bool RetargetShared(const std::shared_ptr<void>& old,
                      const std::shared_ptr<void>& replacement) override {
    if (mSlot->get() != old.get()) return false;
    *mSlot = std::static_pointer_cast<T>(replacement);
    return true;
  }
  bool RetargetRaw(const void*, void*) override { return false; }

 private:
  std::shared_ptr<T>* mSlot;
};

template <class T>
class sStoredWPtr final : public sStoredPtrBase {
 public:
  explicit sStoredWPtr(std::weak_ptr<T>* slot) : mSlot(slot) {}
  bool RetargetShared(const std::shared_ptr<void>& old,
                      const std::shared_ptr<void>& replacement) override {
    if (mSlot->lock().get() != old.get()) return false;
    *mSlot = std::static_pointer_cast<T>(replacement);
    return true;
  }
  bool RetargetRaw(const void*, void*) override { return false; }

 private:
  std::weak_ptr<T>* mSlot;
};

// Keeps the holder of a slot with the process's other global objects.
template <class T>
void KeepHolderOf(T** slot) {
  Kit::RegisterGlobalObject(std::make_shared<sStoredPtr<T>>(slot));
}
template <class T>
void KeepHolderOf(std::shared_ptr<T>* slot) {
  Kit::RegisterGlobalObject(std::make_shared<sStoredSPtr<T>>(slot));
}
template <class T>
void KeepHolderOf(std::weak_ptr<T>* slot) {
  Kit::RegisterGlobalObject(std::make_shared<sStoredWPtr<T>>(slot));
}

}  // namespace nsFunctionInfo
