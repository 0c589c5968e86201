#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class IResourceGroupOwner;

// One named resource group: whether its resources are loaded or waiting for
// the background loader, and how many instances hold it. The loader thread
// writes the two flags while the main thread reads them.
class cResGroup : public std::enable_shared_from_this<cResGroup> {
 public:
  cResGroup(std::string name, IResourceGroupOwner* owner);
  ~cResGroup();
  cResGroup(const cResGroup&) = delete;
  cResGroup& operator=(const cResGroup&) = delete;

  // Main thread: adds the group to the pending list unless it is loaded or
  // already queued. Waits first for a running load to end.
  bool QueueLoad();
  // Main thread: frees the group's resources when nobody else holds it and
  // no load has it in hand; answers whether it is now unloaded.
  bool TryUnload();
  // The owning resource manager is going away: nothing is freed through it
  // any more.
  void DetachOwner() { mOwner.store(nullptr); }

  std::string mName;
  std::atomic<std::uint8_t> mLoaded{0};
  std::atomic<std::uint8_t> mQueued{0};
  std::int32_t mHolders = 0;

 private:
  std::atomic<IResourceGroupOwner*> mOwner;
};

}  // namespace Kit
