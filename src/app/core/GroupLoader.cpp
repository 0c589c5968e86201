#include "app/core/GroupLoader.h"

#include <mutex>
#include <utility>

#include "app/core/HighResTimer.h"
#include "app/core/IGroupLoadHost.h"
#include "app/core/ThreadTools.h"
#include "app/core/cResGroup.h"

namespace Kit {

CriticalSectionLock gLoaderLock;
std::atomic<std::int32_t> gLoaderBusy{0};
std::atomic<std::int32_t> gLoadTotal{0};

namespace {

struct LoaderLockLife {
  LoaderLockLife() { gLoaderLock.Init(); }
  ~LoaderLockLife() { gLoaderLock.Delete(); }
};
const LoaderLockLife gLoaderLockLife;

std::atomic<IGroupLoadHost*> gGroupLoadHost{nullptr};

// The lists shared by the main thread and the loader thread. The lock is
// held only while a list is changed, copied or searched, never across the
// loading of a group. The thread handle comes last so that at exit a
// running loader is waited for before the lists go.
struct LoaderState {
  std::mutex mListLock;
  std::vector<PendingGroupRecord> mPending;
  std::vector<std::string> mInProgress;
  LoaderThreadStarter mStarter = StartThread;
  std::mutex mThreadLock;
  std::unique_ptr<Thread> mThread;
};

LoaderState& State() {
  static LoaderState state;
  return state;
}

bool HasPendingGroups() {
  LoaderState& state = State();
  const std::lock_guard<std::mutex> lock(state.mListLock);
  return !state.mPending.empty();
}

// A finished loader thread is joined before the next one starts, so at most
// one handle is kept.
void JoinLastLoaderThread() {
  LoaderState& state = State();
  std::unique_ptr<Thread> last;
  {
    const std::lock_guard<std::mutex> lock(state.mThreadLock);
    last = std::move(state.mThread);
  }
  last.reset();
}

// Copies the pending names into the in-progress list and answers the
// pending records the run works through.
std::vector<PendingGroupRecord> TakeUpPendingGroups() {
  LoaderState& state = State();
  const std::lock_guard<std::mutex> lock(state.mListLock);
  state.mInProgress.clear();
  for (const PendingGroupRecord& record : state.mPending) state.mInProgress.push_back(record.mName);
  return state.mPending;
}

void ClearLoaderLists() {
  LoaderState& state = State();
  const std::lock_guard<std::mutex> lock(state.mListLock);
  state.mInProgress.clear();
  state.mPending.clear();
}

}  // namespace

void SetGroupLoadHost(IGroupLoadHost* host) { gGroupLoadHost.store(host); }

IGroupLoadHost* GetGroupLoadHost() { return gGroupLoadHost.load(); }

void StartGroupLoader() {
  WaitWhileSet(gLoaderBusy);
  if (!HasPendingGroups()) return;
  IGroupLoadHost* const host = GetGroupLoadHost();
  if (host == nullptr) return;
  InterlockedSet(gLoaderBusy, 1);
  host->StartBackgroundLoad(gLoadTotal.load());
  JoinLastLoaderThread();

  LoaderState& state = State();
  std::unique_ptr<Thread> thread = state.mStarter ? state.mStarter(LoaderThreadMain) : nullptr;
  if (!thread) {
    LoaderThreadMain();
    return;
  }
  const std::lock_guard<std::mutex> lock(state.mThreadLock);
  state.mThread = std::move(thread);
}

void WaitForGroupLoader() {
  WaitWhileSet(gLoaderBusy);
  JoinLastLoaderThread();
}

void LoaderThreadMain() {
  const CriticalSectionGuard guard(gLoaderLock);

  HighResTimer timer;
  timer.Reset();
  timer.Start();
  std::vector<PendingGroupRecord> pending = TakeUpPendingGroups();
  IGroupLoadHost* const host = GetGroupLoadHost();
  for (const PendingGroupRecord& record : pending) {
    cResGroup* const group = record.mGroup.get();
    if (group == nullptr || group->mLoaded.load()) continue;
    // A failed load or a quit does not stop the walk: the group counts as
    // loaded either way.
    if (host != nullptr) host->LoadResourceGroup(record.mName);
    group->mLoaded.store(1);
    group->mQueued.store(0);
  }
  ClearLoaderLists();
  pending.clear();
  timer.Stop();

  if (host != nullptr) host->OnLoaderFinished();
  gLoadTotal.store(0);
  InterlockedSet(gLoaderBusy, 0);
}

std::vector<PendingGroupRecord> GetPendingGroups() {
  LoaderState& state = State();
  const std::lock_guard<std::mutex> lock(state.mListLock);
  return state.mPending;
}

std::vector<std::string> GetGroupsInProgress() {
  LoaderState& state = State();
  const std::lock_guard<std::mutex> lock(state.mListLock);
  return state.mInProgress;
}

void AppendPendingGroup(PendingGroupRecord record) {
  LoaderState& state = State();
  const std::lock_guard<std::mutex> lock(state.mListLock);
  state.mPending.push_back(std::move(record));
}

bool IsGroupInProgress(const std::string& name) {
  LoaderState& state = State();
  const std::lock_guard<std::mutex> lock(state.mListLock);
  for (const std::string& held : state.mInProgress) {
    if (held == name) return true;
  }
  return false;
}

void SetLoaderThreadStarter(LoaderThreadStarter starter) {
  LoaderState& state = State();
  state.mStarter = starter ? std::move(starter) : LoaderThreadStarter(StartThread);
}

}  // namespace Kit
