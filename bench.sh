#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them; each result is printed as
# "figure <name> <value> <unit>".
set -euo pipefail
. "$(dirname "$0")/tools/setup.sh"
kit_install_missing
dir="$KIT_ROOT/build/bench"
kit_configure "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DKIT_TESTS=OFF -DKIT_BENCH=ON
cmake --build "$dir" -j "$KIT_JOBS"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
find "$dir/bench" -type f -name 'bench_*' -perm -u+x | sort | while read -r exe; do
  "$exe" --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    name = b["name"].replace("/", "_")
    print(f"figure {name} {b[\"real_time\"]:.3f} {b[\"time_unit\"]}")
    for key, value in b.items():
        if key.endswith("_per_second") or key in ("items_per_second", "bytes_per_second"):
            print(f"figure {name}_{key} {value:.0f} 1/s")
'
done
