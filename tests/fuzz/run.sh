#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang's libFuzzer and the address and undefined-behaviour
# sanitizers (in build/fuzz, from the same CMake files as the normal build) and runs each on its seed
# corpus for SECONDS or until it has run FUZZ_RUNS inputs, FUZZ_JOBS targets at a time. An input that
# crashes, takes over a second or takes the process past 512 MB stops its target and is kept in
# build/fuzz/artifacts/TARGET/. The table at the end (also build/fuzz/summary.txt) gives each target's
# inputs run, seconds, crashes, hangs, slowest input and peak memory; the exit code is 1 when any target
# found something.
#
# Usage: tests/fuzz/run.sh [SECONDS] [TARGET...]   (default 240 seconds, every target)
#        FUZZ_JOBS=6 FUZZ_RUNS=10000000 tests/fuzz/run.sh 3600
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$ROOT/scripts/setup.sh"

usage() {
    echo "usage: tests/fuzz/run.sh [SECONDS] [TARGET...]   (FUZZ_JOBS, FUZZ_RUNS in the environment)"
}
case "${1:-}" in
-h | --help)
    usage
    exit 0
    ;;
-*)
    echo "tests/fuzz/run.sh: unknown option \"$1\"" >&2
    usage >&2
    exit 2
    ;;
esac
SECONDS_TO_RUN="${1:-240}"
shift || true
if ! [[ "$SECONDS_TO_RUN" =~ ^[0-9]+$ ]]; then
    echo "tests/fuzz/run.sh: SECONDS must be a whole number, not \"$SECONDS_TO_RUN\"" >&2
    usage >&2
    exit 2
fi
JOBS="${FUZZ_JOBS:-6}"
RUNS="${FUZZ_RUNS:-10000000}"
OUT="$ROOT/build/fuzz"

install_missing clang-14 libclang-rt-14-dev
if [ ! -f "$OUT/CMakeCache.txt" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$OUT" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEASONS_FUZZ=ON \
        -DSEASONS_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$OUT" --target fuzz_targets --parallel "$(( $(nproc) < 8 ? $(nproc) : 8 ))"

if [ $# -gt 0 ]; then
    TARGETS=("$@")
else
    TARGETS=()
    for source in "$ROOT"/tests/fuzz/*_fuzz.cpp; do
        name="$(basename "$source" _fuzz.cpp)"
        TARGETS+=("$name")
    done
fi

# One target: its log, its kept inputs, and a line of figures in $OUT/results/NAME.
run_one() {
    local name="$1"
    local corpus="$OUT/corpus/$name" artifacts="$OUT/artifacts/$name"
    rm -rf "$artifacts"
    mkdir -p "$corpus" "$artifacts" "$OUT/logs" "$OUT/results"
    local dict=()
    if [ -f "$ROOT/tests/fuzz/$name.dict" ]; then
        dict=(-dict="$ROOT/tests/fuzz/$name.dict")
    fi
    local start end status=0
    start=$(date +%s)
    # The sanitizer keeps freed memory aside to catch late uses; a small quarantine keeps the peak that is
    # measured close to what the game itself holds.
    ASAN_OPTIONS="quarantine_size_mb=16:allocator_may_return_null=0" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$OUT/tests/fuzz/${name}_fuzz" -max_total_time="$SECONDS_TO_RUN" -runs="$RUNS" -timeout=1 \
        -rss_limit_mb=512 -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "${dict[@]}" "$corpus" "$ROOT/tests/fuzz/corpus/$name" >"$OUT/logs/$name.log" 2>&1 || status=$?
    end=$(date +%s)
    local log="$OUT/logs/$name.log"
    figure() { grep -o "stat::$1: *[0-9.]*" "$log" | tail -1 | grep -o '[0-9.]*$' || echo "?"; }
    local crashes hangs
    crashes=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' \) | wc -l)
    hangs=$(find "$artifacts" -type f -name 'timeout-*' | wc -l)
    if [ "$status" -ne 0 ] && [ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ]; then
        crashes="exit$status"
    fi
    printf '%-18s %12s %8s %8s %6s %10s %8s\n' "$name" "$(figure number_of_executed_units)" "$((end - start))" \
        "$crashes" "$hangs" "$(figure slowest_unit_time_sec)" "$(figure peak_rss_mb)" >"$OUT/results/$name"
}

for name in "${TARGETS[@]}"; do
    [ -x "$OUT/tests/fuzz/${name}_fuzz" ] || { echo "no fuzz target $name" >&2; exit 2; }
done
rm -rf "$OUT/results"
for name in "${TARGETS[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do
        wait -n || true
    done
    run_one "$name" &
done
wait

{
    printf '%-18s %12s %8s %8s %6s %10s %8s\n' target inputs seconds crashes hangs slowest_s peak_mb
    for name in "${TARGETS[@]}"; do
        cat "$OUT/results/$name"
    done
} | tee "$OUT/summary.txt"
! awk 'NR > 1 && ($4 != "0" || $5 != "0") { found = 1 } END { exit !found }' "$OUT/summary.txt"
