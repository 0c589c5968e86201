#include "app/core/cResInstance.h"

#include <utility>

#include "app/core/IGroupLoadHost.h"
#include "app/core/cResGroup.h"

namespace Kit {

cResInstance::cResInstance(std::shared_ptr<cResGroup> group) : mGroup(std::move(group)) {}

cResInstance::~cResInstance() { Release(); }

bool cResInstance::IsReady() const { return mGroup && mGroup->mLoaded.load(); }

bool cResInstance::QueueGroup() { return mGroup && mGroup->QueueLoad(); }

void cResInstance::LoadNow() {
  if (!mGroup || mGroup->mLoaded.load()) return;
  IGroupLoadHost* const host = GetGroupLoadHost();
  if (host == nullptr) return;
  host->LoadResourceGroup(mGroup->mName);
  mGroup->mLoaded.store(1);
  mGroup->mQueued.store(0);
}

// The unload is tried while this instance still counts as a holder, so only
// the last holder's release frees the group.
void cResInstance::Release() {
  if (!mGroup) return;
  mGroup->TryUnload();
  --mGroup->mHolders;
  mGroup.reset();
}

}  // namespace Kit
