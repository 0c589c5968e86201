#pragma once

#include <string>

namespace Kit {

// What the resource groups need of the resource manager that owns them:
// the size of a group for the load total, and the freeing of a group that
// its last holder let go.
class IResourceGroupOwner {
 public:
  virtual ~IResourceGroupOwner() = default;
  virtual int CountGroupResources(const std::string& group) = 0;
  virtual void UnloadGroup(const std::string& group) = 0;
};

}  // namespace Kit
