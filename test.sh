#!/usr/bin/env bash
# Builds the sanitizer test build and runs every test.
set -euo pipefail
. "$(dirname "$0")/tools/setup.sh"
kit_install_missing
kit_configure "$KIT_ROOT/build/test" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKIT_SANITIZE=ON -DKIT_TESTS=ON
cmake --build "$KIT_ROOT/build/test" -j "$KIT_JOBS"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd "$KIT_ROOT/build/test"
ctest --output-on-failure -j "$KIT_JOBS" --timeout 300
# The fuzz harnesses over their seeds, a short fixed run each: an input
# that once crashed stays a test.
"$KIT_ROOT/fuzz.sh" --regression
