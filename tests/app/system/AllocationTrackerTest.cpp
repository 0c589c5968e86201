/*
 * Checks the leak report of the allocation tracker, of which the process has one, shared by all
 * these tests. The fixture notes each address it enters and removes them again afterwards, so one
 * test's entries don't show up in the next one's report. The addresses are plain variables and the
 * sizes are made-up numbers, as nothing is really allocated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/system/AllocationTracker.h"
#include "support/TempFolder.h"
#include "support/TextFiles.h"

using Kit::AllocationTracker;

namespace {

// The date brings its own line break, so the extra one that Body adds makes the blank line after
// the heading.
const char* const kDate = "Sat Dec 19 04:30:00 2026\n";
const char* const kRule = "-----------------------------------------------------------\n";

// The report without its dated first lines.
std::string Body(const std::string& report) {
  const std::string head = std::string("Memory Leak Report for ") + kDate + "\n";
  // This has to be EXPECT, because the ASSERT macros return without a value and can't be used in a
  // function that returns a string.
  EXPECT_EQ(report.compare(0, head.size(), head), 0) << report;
  return report.substr(head.size());
}

// The process's one tracker, emptied again after each test.
class AllocationTrackerTest : public ::testing::Test {
 protected:
  void TearDown() override { ForgetAll(); }
  void ForgetAll() {
    // Addresses a test has already removed are removed again here, which relies on the tracker
    // ignoring addresses it doesn't know.
    for (const void* address : mAdded) tracker.RemoveAllocation(address);
    mAdded.clear();
  }
  void Add(const void* address, int size, const char* file, int line) {
    tracker.AddAllocation(address, size, file, line);
    mAdded.push_back(address);
  }

  AllocationTracker& tracker = Kit::gAllocationTracker;
  std::vector<const void*> mAdded;
};

}  // namespace

TEST_F(AllocationTrackerTest, ReportListsLeaksInAddressOrderWithTotals) {
  // A second size of 0 means that the case has only one allocation. Kilobytes are whole ones,
  // rounded down: 1023 bytes give 0KB and 2048 give 2KB.
  struct Case {
    const char* name;
    int sizes[2];
    std::string body;
  };
  const Case cases[] = {
      {"one byte is singular",
       {1, 0},
       std::string("a.cpp(10) : Leak 1 byte\n") + kRule + "Total Unfreed: 1 bytes (0KB)\n\n"},
      {"2048 bytes are plural and 2KB",
       {2048, 0},
       std::string("a.cpp(10) : Leak 2048 bytes\n") + kRule +
           "Total Unfreed: 2048 bytes (2KB)\n\n"},
      {"1023 bytes are 0KB",
       {1000, 23},
       std::string("a.cpp(10) : Leak 1000 bytes\nb.cpp(20) : Leak 23 bytes\n") + kRule +
           "Total Unfreed: 1023 bytes (0KB)\n\n"},
  };
  // Elements of one array have a fixed address order, which separate variables would not have, so
  // the expected order of the lines is certain.
  static char block[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetAll();
    // Entered out of order: the report goes by address.
    if (c.sizes[1]) Add(&block[1], c.sizes[1], "b.cpp", 20);
    Add(&block[0], c.sizes[0], "a.cpp", 10);
    EXPECT_EQ(Body(tracker.FormatLeakReport(kDate)), c.body);
  }
}

TEST_F(AllocationTrackerTest, FreedAllocationsLeaveTheReport) {
  int a = 0;
  int b = 0;
  Add(&a, 4, "x.cpp", 1);
  Add(&b, 8, "y.cpp", 2);
  tracker.RemoveAllocation(&a);
  // The second removal finds no entry and changes nothing.
  tracker.RemoveAllocation(&a);
  EXPECT_EQ(Body(tracker.FormatLeakReport(kDate)),
            std::string("y.cpp(2) : Leak 8 bytes\n") + kRule + "Total Unfreed: 8 bytes (0KB)\n\n");
  tracker.RemoveAllocation(&b);
  EXPECT_EQ(Body(tracker.FormatLeakReport(kDate)),
            std::string(kRule) + "Total Unfreed: 0 bytes (0KB)\n\n");
}

TEST_F(AllocationTrackerTest, ReportFileIsWrittenIntoTheGivenFolder) {
  const KitTest::TempFolder folder;
  int a = 0;
  Add(&a, 3, "z.cpp", 7);
  ASSERT_TRUE(tracker.WriteLeakReportTo(folder.Path()));
  // The date in the file isn't known to the test, so only the fixed start and the lines about the
  // leak are compared.
  const std::string report = KitTest::ReadFileBytes(folder.File("mem_leaks.txt"));
  EXPECT_EQ(report.rfind("Memory Leak Report for ", 0), 0u) << report;
  EXPECT_NE(report.find("z.cpp(7) : Leak 3 bytes\n"), std::string::npos);
  EXPECT_NE(report.find("Total Unfreed: 3 bytes (0KB)\n\n"), std::string::npos);

  // The folder "missing" was never made, so the file can't be written and the call returns false.
  EXPECT_FALSE(tracker.WriteLeakReportTo(folder.File("missing")));
}

TEST_F(AllocationTrackerTest, TheProcessTrackerIsAliveAndItsReportSwitchOff) {
  EXPECT_TRUE(AllocationTracker::IsAlive());
  EXPECT_FALSE(AllocationTracker::IsReportEnabled());
}
