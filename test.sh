#!/usr/bin/env bash
# ./test.sh: builds the sanitizer test build (build/test) and runs every
# test, then the fuzz harnesses over their seeds; this is what CI runs.
# ./test.sh -R <pattern> [ctest words...]: the fast way to run one suite
# while working: an optimised build without sanitizers (build/dev) and only
# the tests whose names match, for example ./test.sh -R WholeNight.
set -euo pipefail
. "$(dirname "$0")/tools/setup.sh"
kit_install_missing
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
if [ "${1:-}" = "-R" ]; then
  [ $# -ge 2 ] || { echo "usage: ./test.sh -R <pattern> [ctest words...]" >&2; exit 2; }
  kit_configure "$KIT_ROOT/build/dev" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIT_TESTS=ON
  cmake --build "$KIT_ROOT/build/dev" -j "$KIT_JOBS"
  cd "$KIT_ROOT/build/dev"
  exec ctest --output-on-failure -j "$KIT_JOBS" --timeout 300 "$@"
fi
kit_configure "$KIT_ROOT/build/test" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKIT_SANITIZE=ON -DKIT_TESTS=ON
cmake --build "$KIT_ROOT/build/test" -j "$KIT_JOBS"
cd "$KIT_ROOT/build/test"
ctest --output-on-failure -j "$KIT_JOBS" --timeout 300
# The fuzz harnesses over their seeds, a short fixed run each: an input
# that once crashed stays a test.
"$KIT_ROOT/fuzz.sh" --regression
