#pragma once

#include <cstdint>

// The states of a hotel shift; 0 before set-up and after teardown.
namespace EHotelState {
enum TYPE : std::int32_t { None = 0, Briefing = 1, Play = 2, Paused = 3, Results = 4, Upgrade = 5 };
}
