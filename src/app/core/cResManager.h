#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Kit {

class IResourceGroupOwner;
class cResGroup;
class cResInstance;

// The named resource groups of one resource manager, in creation order;
// groups are never removed.
class cResManager {
 public:
  explicit cResManager(IResourceGroupOwner* owner);
  ~cResManager();
  cResManager(const cResManager&) = delete;
  cResManager& operator=(const cResManager&) = delete;

  // Exact name, letter case included; empty when there is none.
  std::shared_ptr<cResGroup> FindGroup(const std::string& name) const;
  // Empty when a group of that name exists.
  std::shared_ptr<cResGroup> CreateGroup(const std::string& name);
  // A new hold on the named group, made when it does not exist.
  std::shared_ptr<cResInstance> GetInstance(const std::string& name);
  void AssignInstance(cResInstance& instance, const std::string& name);

  std::vector<std::shared_ptr<cResGroup>> mGroups;

 private:
  std::shared_ptr<cResGroup> FindOrCreate(const std::string& name);

  IResourceGroupOwner* mOwner;
};

}  // namespace Kit
