/*
 * Queues and unloads one resource group, using its two flags and its holder count to refuse
 * repeated or early work.
 */
#include "app/core/cResGroup.h"

#include <utility>

#include "app/core/GroupLoader.h"
#include "app/core/IResourceGroupOwner.h"
#include "app/core/ThreadTools.h"

namespace Kit {

cResGroup::cResGroup(std::string name, IResourceGroupOwner* owner)
    : mName(std::move(name)), mOwner(owner) {}

cResGroup::~cResGroup() {
  // With no holders left, the count cannot make TryUnload refuse.
  mHolders = 0;
  TryUnload();
}

bool cResGroup::QueueLoad() {
  WaitWhileSet(gLoaderBusy);
  if (mLoaded.load() || mQueued.load()) return true;
  if (IResourceGroupOwner* const owner = mOwner.load())
    gLoadTotal += owner->CountGroupResources(mName);
  AppendPendingGroup({mName, shared_from_this()});
  mQueued.store(1);
  return true;
}

bool cResGroup::TryUnload() {
  if (IsGroupInProgress(mName)) return false;
  if (!mLoaded.load()) return true;
  // One holder passes, because cResInstance::Release calls this before it lowers the count.
  if (mHolders > 1 || mQueued.load()) return false;
  if (IResourceGroupOwner* const owner = mOwner.load()) owner->UnloadGroup(mName);
  mLoaded.store(0);
  return true;
}

}  // namespace Kit
