#pragma once
// A count of the frames the program has presented, for measuring it from
// outside: when KIT_PRESENT_COUNT_FILE names a file, every present writes
// the count so far into it (one line, rewritten in place), so that another
// program can read how many frames were shown between two moments.

namespace Kit {

// Called by each device once a frame has been handed to the window.
void CountPresent();

}  // namespace Kit
