#!/usr/bin/env bash
# Builds the release game and starts it from its own folder; the words given
# are passed on (for example: ./run.sh -null_renderer).
set -euo pipefail
. "$(dirname "$0")/tools/setup.sh"
kit_install_missing
kit_configure "$KIT_ROOT/build/release" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DKIT_TESTS=OFF
cmake --build "$KIT_ROOT/build/release" -j "$KIT_JOBS"
cd "$KIT_ROOT/build/release"
exec ./Gloamhall "$@"
