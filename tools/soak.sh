#!/usr/bin/env bash
# Soak run: plays a game for many frames on the virtual clock with random stylus and key input
# and watches its memory.
#
#   tools/soak.sh [options] APP_DIR
#     --frames N        frames to run (default 20000)
#     --every K         memory checkpoint every K frames (default 1000)
#     --from F          the checkpoint the growth is measured from (default 5000): the game has
#                       settled by then (screens built, caches filled)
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
# (the live heap) and the resident memory (VmRSS). The tool prints them as a table and fails
# (exit status 1) when the program fails, ends before frame N, or the live Lua heap at frame N
# exceeds the one at frame F by more than the margin. Resident memory is shown, not judged:
# the C library keeps freed memory and SDL's dummy driver allocates lazily.
#
# Calibration of the margin (the sample game, 20000 frames, checkpoints every 1000): with
# seeds 1 to 5 the live heap is the same at every checkpoint from frame 1000 on (45.8 KiB; no
# change at all between frames 5000 and 20000). A leak of one small table per second of play
# (25 frames) would add about 40 KiB over those 15000 frames; 16 KiB lets a game keep a
# little more state late in a session (a longer score text, a grown table) without hiding a
# leak of that size.
set -euo pipefail

frames=20000
every=1000
from=5000
margin=16
seed=1
width=240
height=320
exe="$(cd "$(dirname "$0")/.." && pwd)/build/quelmarind"
keep=""
appDir=""

usage() {
    sed -n '4,20p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        --frames) frames="$2"; shift 2 ;;
        --every) every="$2"; shift 2 ;;
        --from) from="$2"; shift 2 ;;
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
for value in "$frames" "$every" "$from" "$seed" "$width" "$height"; do
    [[ "$value" =~ ^[0-9]+$ ]] || { echo "soak: not a whole number: $value" >&2; exit 2; }
done
[[ "$margin" =~ ^[0-9]+(\.[0-9]+)?$ ]] || { echo "soak: bad margin: $margin" >&2; exit 2; }
if [ "$from" -ge "$frames" ] || [ $((from % every)) -ne 0 ] || [ $((frames % every)) -ne 0 ]; then
    echo "soak: --from and --frames must be multiples of --every, --from below --frames" >&2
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

awk -v from="$from" -v frames="$frames" -v margin="$margin" -v status="$status" '
/^quelmarind: memory / {
    for (i = 3; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    printf "%8d %12.1f %14.1f %10d\n", v["frame"], v["lua_kib"], v["lua_live_kib"], v["rss_kib"]
    last = v["frame"]
    live[v["frame"]] = v["lua_live_kib"]; rss[v["frame"]] = v["rss_kib"]
}
BEGIN { printf "%8s %12s %14s %10s\n", "frame", "lua_kib", "lua_live_kib", "rss_kib" }
END {
    if (status != 0) { printf "soak: FAIL: the program ended with status %d\n", status; exit 1 }
    if (last != frames) { printf "soak: FAIL: the game ended at frame %d, before %d\n", last, frames; exit 1 }
    if (!(from in live)) { printf "soak: FAIL: no checkpoint at frame %d\n", from; exit 1 }
    grow = live[frames] - live[from]
    printf "soak: live Lua heap %.1f KiB at frame %d, %.1f KiB at frame %d: %+.1f KiB (margin %s KiB)\n",
        live[from], from, live[frames], frames, grow, margin
    printf "soak: resident memory %d KiB at frame %d, %d KiB at frame %d: %+d KiB\n",
        rss[from], from, rss[frames], frames, rss[frames] - rss[from]
    if (grow > margin) { print "soak: FAIL: the Lua heap grows"; exit 1 }
    print "soak: ok"
}' "$work/err"
