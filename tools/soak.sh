#!/usr/bin/env bash
# Soak run: plays a game for many frames on the virtual clock with random stylus and key input
# and watches its memory.
#
#   tools/soak.sh [options] APP_DIR
#     --frames N        frames to run (default 20000)
#     --every K         memory checkpoint every K frames (default 500)
#     --from F          where the growth is measured from (default 5000): the game has settled
#                       by then (screens built, caches filled)
#     --window W        frames over which the live heap's floor is taken (default 2500)
#     --margin KIB      fail when the live Lua heap grows by more than this many KiB from
#                       frame F to frame N (default 16, see below)
#     --seed S          seed of the random input (default 1); the same seed gives the same input
#     --width W, --height H
#                       the screen the input lands on (default 240 x 320)
#     --quelmarind EXE  the program (default: build/quelmarind beside this script's folder)
#     --keep FILE       also write the generated input replay file to FILE
#
# The input is an input replay file (the format of --input) with taps, drags (a press, moves
# over a few frames, a release), lone moves and key presses (arrows, return, space,
# backspace, letters) spread over the frames; no quit event. The game runs as
#   quelmarind --headless --virtual-clock --frames N --input FILE --memory-report K APP_DIR
# and every K frames reports the Lua heap in use, the Lua heap left after a full collection
# (the live heap) and the resident memory (VmRSS); the tool prints them as a table.
#
# It fails (exit status 1) when the program fails, ends before frame N, or the live heap
# grows: the floor of the live heap (its smallest value at the checkpoints) over frames
# F .. F+W is compared with its floor over frames N-W .. N. The floor, not a single
# checkpoint: after a collection the heap still holds the spare room of tables that grew
# (the interpreter's string table, the wide-string intern tables, a game's caches), and that
# room comes and goes with the moment of the checkpoint; a leak raises the floor. Resident
# memory is shown, not judged: the C library keeps freed memory.
#
# Calibration of the margin (20000 frames, checkpoints every 500, floors over 2500 frames):
# - the sample game (seed 1; random taps start, lose and restart games and open its windows):
#   the live heap moves between 230 and 237 KiB; the floors change by -0.3 KiB (234.3 -> 234.0);
# - a busy test game (a coroutine and a timer making tables, strings, wide strings and packed
#   data every frame, 50 cached strings): the live heap moves between 204 and 317 KiB from
#   one checkpoint to another; the floors grow by 7.1 KiB (233.7 -> 240.8);
# - the same game keeping one small table per second of play (25 frames): +256 KiB.
# 16 KiB is above the busy game's drift with room to spare and far below that leak (a leak of
# one 40-byte string per second, 24 KiB over the 15000 frames, is caught too). A game whose
# caches grow late may need a larger margin: measure it with this tool first.
set -euo pipefail

frames=20000
every=500
from=5000
window=2500
margin=16
seed=1
width=240
height=320
exe="$(cd "$(dirname "$0")/.." && pwd)/build/quelmarind"
keep=""
appDir=""

usage() {
    sed -n '5,17p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        --frames) frames="$2"; shift 2 ;;
        --every) every="$2"; shift 2 ;;
        --from) from="$2"; shift 2 ;;
        --window) window="$2"; shift 2 ;;
        --margin) margin="$2"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        --width) width="$2"; shift 2 ;;
        --height) height="$2"; shift 2 ;;
        --quelmarind) exe="$2"; shift 2 ;;
        --keep) keep="$2"; shift 2 ;;
        -h|--help) usage ;;
        -*) echo "soak: unknown option $1" >&2; usage ;;
        *) [ -z "$appDir" ] || usage; appDir="$1"; shift ;;
    esac
done
[ -n "$appDir" ] || usage
for value in "$frames" "$every" "$from" "$window" "$seed" "$width" "$height"; do
    [[ "$value" =~ ^[0-9]+$ ]] || { echo "soak: not a whole number: $value" >&2; exit 2; }
done
[[ "$margin" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "soak: bad margin: $margin" >&2; exit 2; }
if [ "$every" -eq 0 ] || [ $((from % every)) -ne 0 ] || [ $((frames % every)) -ne 0 ] ||
    [ $((from + window)) -gt $((frames - window)) ]; then
    echo "soak: --from and --frames must be multiples of --every, with two windows between them" >&2
    exit 2
fi
[ -x "$exe" ] || { echo "soak: no program at $exe" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
replay="$work/input.txt"

# The random input. awk's generator is seeded, so a seed always gives the same file.
awk -v frames="$frames" -v seed="$seed" -v w="$width" -v h="$height" '
function px() { return int(rand() * w) }
function py() { return int(rand() * h) }
BEGIN {
    srand(seed)
    split("273 274 275 276 13 32 8 97 98 99 100 101 120 121 122", keys, " ")
    nkeys = 15
    print "# soak input, seed " seed
    f = 1
    while (f <= frames) {
        r = rand()
        if (r < 0.04) {
            print f " tap " px() " " py()
        } else if (r < 0.05 && f + 12 <= frames) {
            x = px(); y = py()
            print f " down " x " " y
            steps = 2 + int(rand() * 9)
            for (i = 1; i <= steps; i++) {
                x += int(rand() * 21) - 10; y += int(rand() * 21) - 10
                if (x < 0) x = 0; if (x >= w) x = w - 1
                if (y < 0) y = 0; if (y >= h) y = h - 1
                print (f + i) " move " x " " y
            }
            print (f + steps + 1) " up " x " " y
            f += steps + 1
        } else if (r < 0.06) {
            k = keys[1 + int(rand() * nkeys)]
            print f " key " k " " (k >= 32 && k < 127 ? k : 0)
        } else if (r < 0.07) {
            print f " move " px() " " py()
        }
        f++
    }
}' > "$replay"
[ -z "$keep" ] || cp "$replay" "$keep"

echo "soak: $(grep -vc '^#' "$replay") input events, seed $seed, $frames frames, checkpoints every $every"
status=0
"$exe" --headless --virtual-clock --frames "$frames" --input "$replay" --memory-report "$every" \
    "$appDir" > /dev/null 2> "$work/err" || status=$?
grep -v '^quelmarind: memory ' "$work/err" >&2 || true

awk -v from="$from" -v frames="$frames" -v window="$window" -v margin="$margin" -v status="$status" '
function floorOf(first, last,    f, low) {
    low = -1
    for (f in live) if (f + 0 >= first && f + 0 <= last && (low < 0 || live[f] < low)) low = live[f]
    return low
}
BEGIN { printf "%8s %12s %14s %10s\n", "frame", "lua_kib", "lua_live_kib", "rss_kib" }
/^quelmarind: memory / {
    for (i = 3; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    printf "%8d %12.1f %14.1f %10d\n", v["frame"], v["lua_kib"], v["lua_live_kib"], v["rss_kib"]
    last = v["frame"]
    live[v["frame"]] = v["lua_live_kib"] + 0; rss[v["frame"]] = v["rss_kib"]
}
END {
    if (status != 0) { printf "soak: FAIL: the program ended with status %d\n", status; exit 1 }
    if (last != frames) { printf "soak: FAIL: the game ended before frame %d (last checkpoint: frame %d)\n", frames, last; exit 1 }
    early = floorOf(from, from + window); late = floorOf(frames - window, frames)
    grow = late - early
    printf "soak: live Lua heap floor %.1f KiB over frames %d-%d, %.1f KiB over frames %d-%d: %+.1f KiB (margin %s KiB)\n",
        early, from, from + window, late, frames - window, frames, grow, margin
    printf "soak: resident memory %d KiB at frame %d, %d KiB at frame %d: %+d KiB\n",
        rss[from], from, rss[frames], frames, rss[frames] - rss[from]
    if (grow > margin) { print "soak: FAIL: the Lua heap grows"; exit 1 }
    print "soak: ok"
}' "$work/err"
