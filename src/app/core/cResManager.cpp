/*
 * Hands out counted holds on named groups: a request finds or creates the group and raises its
 * holder count, which the instance's release lowers again.
 */
#include "app/core/cResManager.h"

#include "app/core/cResGroup.h"
#include "app/core/cResInstance.h"

#include <utility>

namespace Kit {

cResManager::cResManager(IResourceGroupOwner* owner) : mOwner(owner) {}

// Groups may outlive the manager in the hands of their instances; from now
// on their release frees nothing.
cResManager::~cResManager() {
  for (const std::shared_ptr<cResGroup>& group : mGroups) {
    if (group) group->DetachOwner();
  }
}

std::shared_ptr<cResGroup> cResManager::FindGroup(const std::string& name) const {
  for (const std::shared_ptr<cResGroup>& group : mGroups) {
    if (group && group->mName == name) return group;
  }
  return nullptr;
}

std::shared_ptr<cResGroup> cResManager::CreateGroup(const std::string& name) {
  if (FindGroup(name)) return nullptr;
  auto group = std::make_shared<cResGroup>(name, mOwner);
  mGroups.push_back(group);
  return group;
}

std::shared_ptr<cResGroup> cResManager::FindOrCreate(const std::string& name) {
  if (std::shared_ptr<cResGroup> group = FindGroup(name)) return group;
  // Not null here, since the lookup just failed, so callers use the result untested.
  return CreateGroup(name);
}

std::shared_ptr<cResInstance> cResManager::GetInstance(const std::string& name) {
  std::shared_ptr<cResGroup> group = FindOrCreate(name);
  // The cResInstance constructor does not count itself, so the hold is added here.
  ++group->mHolders;
  return std::make_shared<cResInstance>(std::move(group));
}

void cResManager::AssignInstance(cResInstance& instance, const std::string& name) {
  // Comes before the lookup, so even the same name goes through a release that may unload the
  // group.
  instance.Release();
  std::shared_ptr<cResGroup> group = FindOrCreate(name);
  ++group->mHolders;
  instance.mGroup = std::move(group);
}

}  // namespace Kit
