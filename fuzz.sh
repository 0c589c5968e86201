#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (build/fuzz) and runs
# them, KIT_JOBS at a time.
#   ./fuzz.sh [seconds]    a campaign: every harness for that long (default 5);
#                          what it finds new is kept in build/fuzz/corpus/
#   ./fuzz.sh --regression every harness over its seeds, then a short fixed
#                          run from them (what ./test.sh does)
# A crash, a leak, a run over 2 s or an allocation over 1 GiB fails the run;
# the input is left in build/fuzz/artifacts/. Once the fault is mended, the
# input goes into fuzz/seeds/<harness>/ so it stays found.
set -euo pipefail
. "$(dirname "$0")/tools/setup.sh"

MODE=campaign
SECONDS_EACH=5
case "${1:-}" in
  --regression) MODE=regression; SECONDS_EACH=3 ;;
  "") ;;
  *[!0-9]*) echo "usage: $0 [seconds] | --regression" >&2; exit 2 ;;
  *) SECONDS_EACH=$1 ;;
esac

BUILD=$KIT_ROOT/build/fuzz
HARNESSES=(xml text pak manifest atlas tga gif png jpeg dds font texttable wav au ogg profile trophy
           scene particle musiclist level hosave hotelprofile boardinghouse shift)

# The seeds of a harness beyond its own folder: the game's data and the
# test fixtures of its format.
extra_seeds() {
  local data=$KIT_ROOT/dataGM tests=$KIT_ROOT/tests/data
  case $1 in
    xml) find "$data" "$tests" -name '*.xml' ;;
    text) find "$data" -type f ;;
    manifest) find "$data" -name 'ResourceManifest*.xml' ;;
    texttable) find "$data" -path '*localized*' -name '*.xml' ;;
    trophy) find "$data" -name '*.lua' ;;
    png) find "$tests" -name '*.png' ;;
    scene) find "$data" -path '*menu*' -name '*.xml' ;;
    musiclist) find "$data" -name 'MusicSetList.xml' ;;
    level) find "$data" -path '*level*' -name '*.xml' ;;
    boardinghouse) find "$data" "$tests" -name 'BoardingHouse*.xml' ;;
    shift) find "$data" -path '*level*' -name 'Level_*.xml' ;;
  esac
}

# libFuzzer comes with clang's runtime (Debian's libclang-rt-14-dev).
has_libfuzzer() {
  command -v clang++ >/dev/null || return 1
  local probe
  probe=$(mktemp -d)
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    > "$probe/p.cpp"
  clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1
  local ok=$?
  rm -rf "$probe"
  return $ok
}

kit_install_missing
if ! has_libfuzzer; then
  echo "fuzz: SKIPPED - clang++ with libFuzzer (clang, libclang-rt-14-dev) is not installed;" \
    "no harness was built or run" >&2
  [ "$MODE" = regression ] && exit 0
  exit 1
fi

kit_configure "$BUILD" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKIT_FUZZ=ON -DKIT_TESTS=OFF
cmake --build "$BUILD" -j "$KIT_JOBS" --target fuzzers

# Runs one harness; its output goes to build/fuzz/logs/<name>.log.
run_one() {
  local name=$1
  local seeds=$BUILD/seeds/$name work=$BUILD/corpus/$name
  rm -rf "$seeds"
  mkdir -p "$seeds" "$work" "$BUILD/artifacts" "$BUILD/logs"
  [ -d "$KIT_ROOT/fuzz/seeds/$name" ] && cp "$KIT_ROOT/fuzz/seeds/$name"/* "$seeds"/ 2>/dev/null || true
  local i=0
  while IFS= read -r file; do
    cp "$file" "$seeds/extra-$i-$(basename "$file")"
    i=$((i + 1))
  done < <(extra_seeds "$name")
  if [ "$MODE" = regression ]; then
    # New inputs go to a scratch folder: the regression run keeps nothing.
    rm -rf "$work"
    mkdir -p "$work"
  fi
  local flags=(-rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=2 -max_total_time="$SECONDS_EACH"
               -artifact_prefix="$BUILD/artifacts/$name-" -print_final_stats=1)
  [ "$MODE" = regression ] && flags+=(-seed=1)
  # Scene files reach their nesting and count limits only when they are
  # large: a few hundred levels of elements, thousands of siblings.
  [ "$name" = scene ] && flags+=(-max_len=262144)
  if "$BUILD/fuzz/${name}_fuzzer" "${flags[@]}" "$work" "$seeds" >"$BUILD/logs/$name.log" 2>&1; then
    echo "fuzz: $name passed ($(grep -a -m1 -o 'stat::number_of_executed_units: *[0-9]*' \
      "$BUILD/logs/$name.log" | grep -o '[0-9]*$') runs)"
  else
    echo "fuzz: $name FAILED - see $BUILD/logs/$name.log" >&2
    grep -a -A12 'ERROR: \|==ERROR\|runtime error\|Test unit written' "$BUILD/logs/$name.log" \
      | head -40 >&2
    return 1
  fi
}

# The artifacts of this run only.
rm -rf "$BUILD/artifacts"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
failed=0
pids=()
for name in "${HARNESSES[@]}"; do
  run_one "$name" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$KIT_JOBS" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done

if [ $failed -ne 0 ]; then
  echo "fuzz: FAILED (inputs in $BUILD/artifacts/)" >&2
  exit 1
fi
echo "fuzz: all ${#HARNESSES[@]} harnesses passed ($MODE, ${SECONDS_EACH}s each)"
