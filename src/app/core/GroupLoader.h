#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CriticalSectionLock.h"

namespace Kit {

class Thread;
class cResGroup;

// One queued group. The shared pointer keeps the group alive until the
// loader has dealt with it.
struct PendingGroupRecord {
  std::string mName;
  std::shared_ptr<cResGroup> mGroup;
};

// The background loader: one thread at a time loads every queued group
// through the application. The main thread queues only while no load runs
// (gLoaderBusy 0) and sets the flag before the thread starts; the thread
// clears it last.
extern CriticalSectionLock gLoaderLock;
extern std::atomic<std::int32_t> gLoaderBusy;
extern std::atomic<std::int32_t> gLoadTotal;

// Starts the loader thread when groups are pending. When no thread can be
// started the pending groups are loaded on the calling thread instead, so
// the busy flag never stays set.
void StartGroupLoader();
// Waits until no load runs and the last loader thread has ended.
void WaitForGroupLoader();

// The loader thread's whole run.
void LoaderThreadMain();

// The pending list and the names of the groups in hand, each copied under
// the lists' lock.
std::vector<PendingGroupRecord> GetPendingGroups();
std::vector<std::string> GetGroupsInProgress();
void AppendPendingGroup(PendingGroupRecord record);
bool IsGroupInProgress(const std::string& name);

// How the loader thread is started; tests replace it to see a failed start.
using LoaderThreadStarter = std::function<std::unique_ptr<Thread>(std::function<void()>)>;
void SetLoaderThreadStarter(LoaderThreadStarter starter);

}  // namespace Kit
