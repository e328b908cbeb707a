#!/usr/bin/env bash
# Soak: plays LEVELS autoplayed levels headless under AddressSanitizer with leak checking, and
# samples the game's resident memory (VmRSS) while it runs: at level 1 and every 50 levels
# (matched to the log's "Autoplay: level N" lines), and at the end.
#
#   scripts/soak.sh LEVELS [GAME_BINARY]   (default: build/asan/app/tattoo-salon, built when missing,
#                                           as ./test configures it)
#
# Prints one line per sample ("level N: RSS K KiB"), the exit code, the leak report's summary,
# and whether RSS stayed within 10% after level 100. Exit 0 when the run ended 0 with no leak.
set -euo pipefail
cd "$(dirname "$0")/.."
levels=${1:-}
[[ $levels =~ ^[0-9]+$ ]] && [ "$levels" -gt 0 ] || { echo "usage: $0 LEVELS [GAME_BINARY]" >&2; exit 2; }
game=${2:-build/asan/app/tattoo-salon}
if [ ! -x "$game" ] && [ -z "${2:-}" ]; then
    echo "==> Building the sanitized game in build/asan"
    export CCACHE_NOHASHDIR=true CCACHE_BASEDIR=$(pwd)
    cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTS_SANITIZE=ON -DTS_BUILD_BENCH=OFF >/dev/null
    cmake --build build/asan -j "${TS_SOAK_JOBS:-4}" --target tattoo-salon
fi
[ -x "$game" ] || { echo "no game binary at $game" >&2; exit 2; }

data=$(mktemp -d /tmp/ts-soak.XXXXXX)
out=${TS_SOAK_OUT:-$data.out}
mkdir -p "$out"
export ASAN_OPTIONS=detect_leaks=1:log_path=$out/asan
export UBSAN_OPTIONS=print_stacktrace=1
log=$data/logs/tattoo-salon.log
echo "==> $levels level(s); data in $data, reports in $out"

"$game" --headless --autoplay --levels "$levels" --seconds $((levels * 600)) --data-dir "$data" --seed 1 \
    >"$out/stdout.txt" 2>"$out/stderr.txt" &
pid=$!

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true; }
samples=$out/rss.txt
: >"$samples"
seen=0
bucket=-1  # the last multiple of 50 sampled (0 stands for level 1)
start=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
    if [ -f "$log" ]; then
        level=$(tail -c 65536 "$log" | grep -o 'Autoplay: level [0-9]* (' | tail -1 | grep -o '[0-9]*' || true)
        if [ -n "$level" ] && [ "$level" -ne "$seen" ]; then
            seen=$level
            # Levels can go by faster than the polling: the first level seen at or past each
            # multiple of 50 stands for it (its number is printed).
            if [ $((level / 50)) -gt "$bucket" ]; then
                bucket=$((level / 50))
                r=$(rss)
                [ -n "$r" ] && echo "level $level: RSS $r KiB ($(( $(date +%s) - start )) s)" | tee -a "$samples"
            fi
        fi
        last_rss=$(rss); [ -n "$last_rss" ] && final_rss=$last_rss
    fi
    sleep 0.2
done
rc=0
wait "$pid" || rc=$?
echo "end (after level ${seen}): last RSS ${final_rss:-?} KiB; exit code $rc; $(( $(date +%s) - start )) s"
finished=$(grep -c 'Autoplay: level [0-9]* finished' "$log" 2>/dev/null || true)
echo "levels finished: ${finished:-0} of $levels"
leaks=$(cat "$out"/asan.* 2>/dev/null | grep -E '^SUMMARY: (AddressSanitizer|LeakSanitizer)' || true)
echo "sanitizer: ${leaks:-no report}"
# Flat within 10% after level 100: the samples from level 100 on.
# The growth per level between the first and the last of those samples tells a slow creep that
# stays inside the 10% apart from a flat line.
awk '{ l = $2 + 0; r = $4 + 0; if (l >= 100) { n++; if (!min || r < min) min = r; if (r > max) max = r;
                                              if (!l0) { l0 = l; r0 = r } l1 = l; r1 = r } }
     END { if (n >= 2) printf "RSS after level 100: %d..%d KiB (%.1f%% spread, %+.1f KiB a level) %s\n", min, max,
           (max - min) * 100 / min, (l1 > l0 ? (r1 - r0) / (l1 - l0) : 0), ((max - min) * 10 <= min) ? "flat" : "NOT flat";
           else print "RSS after level 100: too few samples" }' "$samples"
tail -n 5 "$out/stdout.txt" || true
[ "$rc" -eq 0 ] && [ -z "$leaks" ]
