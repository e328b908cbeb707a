#!/usr/bin/env bash
# Crash-injection trial: starts the game headless, kills it with SIGKILL at a random moment and
# checks what it left in its data folder. Not part of ./test.
#
#   scripts/crash-trial.sh N [GAME_BINARY]      (default binary: build/release/app/tattoo-salon)
#
# Two kinds of trial alternate:
#  - purchase: a script goes from the start screen to the pack bar and buys the pack "Third"
#    (price from the catalogue); half of these kills fall within a few milliseconds of the
#    moment the purchase was seen in a calibration run, so many land inside its save.
#  - autoplay: --autoplay --buy plays levels and is killed anywhere (level ends, award and
#    purchase saves).
# After each kill: prefs.json must be a whole store (the old state or one the game wrote: a
# readable file with our header and well-formed entries, nothing moved aside as corrupt); in a
# purchase trial the pack key "Third_Pack" must be set exactly when the money went down by the
# price (and the money must be unchanged otherwise). A kill that left a temporary file beside the
# store landed inside a save. Every tenth trial the game is started again on the folder and must
# start normally (exit 0) and keep the state.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-}
[[ $n =~ ^[0-9]+$ ]] && [ "$n" -gt 0 ] || { echo "usage: $0 N [GAME_BINARY]" >&2; exit 2; }
game=${2:-build/release/app/tattoo-salon}
[ -x "$game" ] || { echo "no game binary at $game (build it, or give one)" >&2; exit 2; }
game=$(realpath "$game")
command -v python3 >/dev/null || { echo "python3 is needed to read the store" >&2; exit 2; }

work=$(mktemp -d /tmp/ts-crash-trial.XXXXXX)
trap 'rm -rf "$work"' EXIT
money=1000
start_prefs='{"format":"tattoo-salon-prefs","version":1,"values":{"amount_money":{"int":'$money'},"level_number":{"int":1}}}'
cat > "$work/buy.script" <<'SCRIPT'
on log "Start screen shown (level 1)" +1.6 tap StartButton
on event OnSelectingTattooAreaStarted +2.5 tap LetsTattooButton
on log "Pack bar shown" +1.5 tap Third_BuyButton
after 2 quit
SCRIPT

# The pack's price, from the catalogue the binary reads (the content folder beside its build).
content=$(dirname "$(dirname "$game")")/content
price=$(python3 - "$content" <<'PY'
import json, sys, pathlib
p = pathlib.Path(sys.argv[1]) / "Assets/AddressableAssetsResources/Game/Scriptable_Objects/Tattoo_Packs.asset"
print(next(x["price"] for x in json.load(open(p))["packs"] if x["object"] == "Third"))
PY
)

# check DIR KIND: prints a verdict word and a reason; exit 0 when intact.
check() {
    python3 - "$1" "$2" "$money" "$price" <<'PY'
import json, sys, pathlib
d, kind, money0, price = pathlib.Path(sys.argv[1]), sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
aside = [p.name for p in d.glob("prefs.json.corrupt*")]
if aside: print("BROKEN moved-aside", aside); sys.exit(1)
try: doc = json.load(open(d / "prefs.json"))
except Exception as e: print("BROKEN unreadable", e); sys.exit(1)
if not isinstance(doc, dict) or doc.get("format") != "tattoo-salon-prefs" or not isinstance(doc.get("values"), dict):
    print("BROKEN header", str(doc)[:80]); sys.exit(1)
vals = {}
for k, v in doc["values"].items():
    if not isinstance(v, dict) or len(v) != 1 or next(iter(v)) not in ("int", "float", "string"):
        print("BROKEN entry", k, v); sys.exit(1)
    vals[k] = next(iter(v.values()))
m = vals.get("amount_money")
if kind == "purchase":
    bought = vals.get("Third_Pack") == 1
    if bought and m != money0 - price: print("BROKEN pack without its price", m); sys.exit(1)
    if not bought and m != money0: print("BROKEN money gone without the pack", m); sys.exit(1)
    print("intact", "bought" if bought else "not-bought")
else:
    print("intact", "money=%s" % m)
PY
}

# Calibration: when, after the start, the purchase reaches the log (milliseconds).
calibrate() {
    local dir=$work/cal
    rm -rf "$dir"; mkdir -p "$dir"; echo "$start_prefs" > "$dir/prefs.json"
    local t0 t1
    t0=$(date +%s%N)
    "$game" --headless --seconds 60 --data-dir "$dir" --script "$work/buy.script" --seed 1 >/dev/null 2>&1 &
    local pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        if grep -q "bought for" "$dir/logs/tattoo-salon.log" 2>/dev/null; then t1=$(date +%s%N); break; fi
        sleep 0.002
    done
    wait "$pid" || true
    [ -n "${t1:-}" ] || { echo "calibration: the purchase never happened (see $dir/logs)" >&2; exit 1; }
    echo $(( (t1 - t0) / 1000000 ))
}
buy_ms=$(calibrate)
full_ms=$(( buy_ms + 400 ))
echo "==> purchase seen ${buy_ms} ms after the start; pack Third costs $price; $n trials"

intact=0 inside=0 bought=0 restarts=0
for ((i = 1; i <= n; i++)); do
    dir=$work/t$i
    mkdir -p "$dir"; echo "$start_prefs" > "$dir/prefs.json"
    if (( i % 2 )); then
        kind=purchase
        if (( RANDOM % 2 )); then delay=$(( buy_ms - 25 + RANDOM % 50 )); else delay=$(( RANDOM % full_ms )); fi
        "$game" --headless --seconds 60 --data-dir "$dir" --script "$work/buy.script" --seed "$i" >/dev/null 2>&1 &
    else
        kind=autoplay
        delay=$(( RANDOM % 4000 ))
        "$game" --headless --autoplay --levels 3 --buy --data-dir "$dir" --seed "$i" >/dev/null 2>&1 &
    fi
    pid=$!
    (( delay < 0 )) && delay=0
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    ls "$dir"/prefs.json.tmp-* >/dev/null 2>&1 && inside=$((inside + 1))
    if verdict=$(check "$dir" "$kind"); then
        intact=$((intact + 1))
        [[ $verdict == *" bought"* ]] && bought=$((bought + 1))
    else
        echo "trial $i ($kind, kill at ${delay} ms): $verdict"
        cp -r "$dir" "/tmp/ts-crash-trial-failed-$i"
    fi
    if (( i % 10 == 0 )); then
        if "$game" --headless --seconds 1 --data-dir "$dir" >/dev/null 2>&1 && check "$dir" "$kind" >/dev/null; then
            restarts=$((restarts + 1))
        else
            echo "trial $i: the game did not start again on the killed folder"
        fi
    fi
    rm -rf "$dir"
done
echo "crash trial: $intact intact of $n ($inside killed inside a save, $bought with the pack bought whole); $restarts of $((n / 10)) restarts clean"
[ "$intact" -eq "$n" ] && [ "$restarts" -eq $((n / 10)) ]
