#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them: ./bench.sh [filter]
# Google Benchmark's table is shown as it runs; every result is then printed
# as "figure <name> <value> <unit>", and the benchmarks add their own
# headline figures (ratios against a yardstick) in the same form.
set -euo pipefail
. "$(dirname "$0")/tools/setup.sh"
kit_install_missing
dir="$KIT_ROOT/build/bench"
kit_configure "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DKIT_TESTS=OFF -DKIT_BENCH=ON
cmake --build "$dir" -j "$KIT_JOBS"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
filter=${1:-.}
json=$(mktemp)
trap 'rm -f "$json"' EXIT
find "$dir/bench" -type f -name 'bench_*' -perm -u+x | sort | while read -r exe; do
  "$exe" --benchmark_color=false --benchmark_filter="$filter" --benchmark_out="$json" --benchmark_out_format=json
  python3 - "$json" <<'PY'
import json, sys
try:
    runs = json.load(open(sys.argv[1])).get("benchmarks", [])
except (OSError, ValueError):
    runs = []
for b in runs:
    name = b["name"].replace("/", "_")
    print(f"figure {name} {b['real_time']:.3f} {b['time_unit']}")
    for key, value in b.items():
        if key.endswith("_per_second"):
            print(f"figure {name}_{key} {value:.0f} 1/s")
        elif key.startswith("figure_"):
            print(f"figure {key[7:]} {value:.3f} ratio")
PY
done
