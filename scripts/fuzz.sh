#!/usr/bin/env bash
# Builds the libFuzzer programs of tests/fuzz with clang (AddressSanitizer + UndefinedBehavior-
# Sanitizer) into build/fuzz and runs them.
#
#   scripts/fuzz.sh TARGET SECONDS     one target (prefs, script, png, ... = tests/fuzz/*Fuzz.cpp),
#                                      or several: prefs,png
#   scripts/fuzz.sh all SECONDS        every target, TS_FUZZ_PARALLEL (default 4) at a time
#   scripts/fuzz.sh list               the target names
#
# Each run starts from the committed seeds (tests/fuzz/corpus/TARGET) plus what earlier runs
# found (build/fuzz/corpus/TARGET); crashes go to build/fuzz/artifacts/TARGET, the log to
# build/fuzz/logs/TARGET.log. A run goes on past a crash (fork mode) so one finding does not hide
# the next. The last line per target gives executions, coverage and crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build/fuzz
jobs=${TS_FUZZ_JOBS:-4}
parallel=${TS_FUZZ_PARALLEL:-4}

targets() {
    for f in tests/fuzz/*Fuzz.cpp; do
        n=$(basename "$f" .cpp); n=${n%Fuzz}; echo "${n,,}"
    done
}

usage() { echo "usage: $0 TARGET|all SECONDS   (targets: $(targets | tr '\n' ' '))" >&2; exit 2; }

[ "${1:-}" = list ] && { targets; exit 0; }
[ $# -eq 2 ] || usage
what=$1 seconds=$2
[[ $seconds =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || usage
if [ "$what" = all ]; then
    # Those that build from the engine alone first, so their runs start while the rest build.
    mapfile -t chosen < <(targets | awk '{ print (/^(prefs|png)$/ ? 0 : /^(design|catalogue|palette|cameraarea)$/ ? 1 : /^(script|options)$/ ? 3 : 2), $0 }' | sort -n | cut -d" " -f2)
else
    IFS=, read -ra chosen <<<"$what"
    for t in "${chosen[@]}"; do targets | grep -qx -- "$t" || usage; done
fi
command -v clang++ >/dev/null || { echo "clang++ is missing: apt-get install clang" >&2; exit 2; }

export CCACHE_NOHASHDIR=true CCACHE_BASEDIR=$root
# -fno-sanitize=function: clang 14 copies a coroutine's function-type prologue (an offset from the
# function's own start) into its resume/destroy clones; the coverage counters give every function
# its own section, so that offset then spans two sections and the assembler stops ("Cannot
# represent a difference across sections"). Every other UndefinedBehavior check and the full
# coverage stay on.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer -gline-tables-only"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTS_BUILD_BENCH=OFF -DTS_FUZZ=ON \
    -DCMAKE_C_FLAGS_RELEASE="-O3 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
mkdir -p "$build/logs"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
    local t=$1 work=$build/corpus/$1 art=$build/artifacts/$1/
    mkdir -p "$work" "$art"
    # The seeds go first so a fresh run has them; found inputs accumulate beside them.
    cp -n "tests/fuzz/corpus/$t/"* "$work/" 2>/dev/null || true
    (cd "$build" && "$build/fuzz/fuzz_$t" "$work" -max_total_time="$seconds" -fork=1 -ignore_crashes=1 \
        -ignore_timeouts=1 -ignore_ooms=1 -timeout=20 -rss_limit_mb=2048 -max_len=16384 \
        -artifact_prefix="$art" -print_final_stats=1) >"$build/logs/$t.log" 2>&1 || true
    local last crashes
    last=$(grep -E '^#[0-9]+' "$build/logs/$t.log" | tail -1)
    crashes=$(find "$art" -type f | wc -l)
    echo "fuzz $t: ${seconds}s; ${last:-no stats (see $build/logs/$t.log)}; artifacts: $crashes"
}

# Each target is built, then run in the background (at most $parallel at once) while the next
# one builds.
for t in "${chosen[@]}"; do
    cmake --build "$build" -j "$jobs" --target "fuzz_$t" >"$build/logs/$t.build.log" 2>&1 ||
        { echo "fuzz $t: the build failed (see $build/logs/$t.build.log)"; continue; }
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
    run_one "$t" &
done
wait
