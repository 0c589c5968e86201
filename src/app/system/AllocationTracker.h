#pragma once

#include <map>
#include <string>

#include "app/core/CriticalSectionLock.h"

namespace Kit {

// A registry of live allocations that can write a leak report,
// "mem_leaks.txt" beside the executable, when the process ends. The one
// tracker is gAllocationTracker; its report is written at exit only while
// the report switch is on, and the switch starts off.
class AllocationTracker {
 public:
  AllocationTracker();
  ~AllocationTracker();
  AllocationTracker(const AllocationTracker&) = delete;
  AllocationTracker& operator=(const AllocationTracker&) = delete;

  // file is kept as given: a text that lives as long as the program.
  void AddAllocation(const void* address, int size, const char* file, int line);
  void RemoveAllocation(const void* address);

  // The report, dated with timeText (as asctime gives it, with its line
  // feed), allocations in address order.
  std::string FormatLeakReport(const std::string& timeText);
  // Writes the report into the executable's folder.
  void WriteLeakReport();
  // Writes the report into folder; false when the file couldn't be written.
  bool WriteLeakReportTo(const std::string& folder);

  static void SetReportEnabled(bool on);
  static bool IsReportEnabled();
  // True between the tracker's construction and destruction.
  static bool IsAlive();

 private:
  struct Allocation {
    int mSize = 0;
    const char* mFile = nullptr;
    int mLine = 0;
  };

  std::map<const void*, Allocation> mAllocations;
  CriticalSectionLock mLock;
};

extern AllocationTracker gAllocationTracker;

}  // namespace Kit
