/*
 * Keeps a map from address to size, file and line for live allocations, guarded by a lock, and
 * turns whatever remains into a text report. Its destructor writes that report when the switch is
 * on, to standard error and to a file. The two flags live outside the object, so the static
 * functions can be asked at any time, even before the tracker is constructed or after it's gone.
 */
#include "app/system/AllocationTracker.h"

#include <atomic>
#include <cstdio>
#include <ctime>

#include "app/system/WinServices.h"
#include "app/core/StringConversion.h"
#include "platform/files/AtomicFileWriter.h"

namespace Kit {

namespace {

std::atomic<bool> gTrackerAlive{false};
std::atomic<bool> gReportEnabled{false};

constexpr const char* kReportFile = "mem_leaks.txt";
constexpr const char* kRule = "-----------------------------------------------------------\n";

// The leak report's lines for whoever watches the process; there is no
// debugger channel on this platform, so they go to standard error.
void DebugOutput(const std::string& text) { std::fputs(text.c_str(), stderr); }

// The runtime library's own date text, which ends in a line feed.
std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  const std::tm* const local = std::localtime(&now);
  // The fallback keeps the line feed that the report's heading expects.
  return local ? std::asctime(local) : "\n";
}

}  // namespace

AllocationTracker gAllocationTracker;

AllocationTracker::AllocationTracker() {
  mLock.Init();
  // Set only once the lock is ready for use.
  gTrackerAlive.store(true);
}

AllocationTracker::~AllocationTracker() {
  // The order matters: WriteLeakReportTo refuses to run once the alive flag is off, and formatting
  // takes the lock, which therefore goes last.
  if (gReportEnabled.load()) WriteLeakReport();
  gTrackerAlive.store(false);
  mLock.Delete();
}

void AllocationTracker::AddAllocation(const void* address, int size, const char* file, int line) {
  const CriticalSectionGuard guard(mLock);
  // An address recorded again overwrites its old entry. A null file becomes an empty text, so the
  // report's %s always gets a valid string.
  mAllocations[address] = Allocation{size, file ? file : "", line};
}

void AllocationTracker::RemoveAllocation(const void* address) {
  const CriticalSectionGuard guard(mLock);
  // Removing an unknown address has no effect.
  mAllocations.erase(address);
}

std::string AllocationTracker::FormatLeakReport(const std::string& timeText) {
  const CriticalSectionGuard guard(mLock);
  std::string report = FormatString("Memory Leak Report for %s\n", timeText.c_str());
  // Wider than the int sizes it adds up, so a large sum doesn't overflow.
  long long total = 0;
  for (const auto& [address, allocation] : mAllocations) {
    report += FormatString("%s(%d) : Leak %d byte%s\n", allocation.mFile, allocation.mLine,
                           allocation.mSize, allocation.mSize > 1 ? "s" : "");
    total += allocation.mSize;
  }
  report += kRule;
  // The kilobytes are rounded down: 3000 bytes show as 2KB.
  report += FormatString("Total Unfreed: %lld bytes (%lldKB)\n\n", total, total / 1024);
  return report;
}

void AllocationTracker::WriteLeakReport() { WriteLeakReportTo(GetExecutableFolder()); }

bool AllocationTracker::WriteLeakReportTo(const std::string& folder) {
  if (!gTrackerAlive.load()) return false;
  const std::string report = FormatLeakReport(LocalTimeText());
  DebugOutput("\n" + report);
  // Written whole and renamed into place, so a crash leaves no half report.
  const std::string path = folder.empty() ? std::string(kReportFile) : folder + "/" + kReportFile;
  return WriteFileAtomically(path, report);
}

void AllocationTracker::SetReportEnabled(bool on) { gReportEnabled.store(on); }

bool AllocationTracker::IsReportEnabled() { return gReportEnabled.load(); }

bool AllocationTracker::IsAlive() { return gTrackerAlive.load(); }

}  // namespace Kit
