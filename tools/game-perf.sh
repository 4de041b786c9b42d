#!/bin/sh
# Measures what a game costs to run: CPU share of the playing screen on the real clock,
# instructions per frame against one full-screen blit (with the split by subsystem) and the
# start-up time.
#
#   tools/game-perf.sh [--build DIR] REPLAY FRAME
#
# REPLAY is an input file (the replay format of --input) that brings the game to the screen to
# measure by frame FRAME; the game is the one in DIR (default: build), which also holds
# quelmarind and bench/qmd-bench. The instruction counts are the difference between a run
# that stops at FRAME + 50 and one that stops at FRAME + 300, so start-up and shut-down cancel
# out and 250 frames of the steady state remain.
#   - CPU: user + system time over 10 s (250 frames at 25 frames per second) of one run,
#     sampled from /proc once the screen is up, as a share of one core, headless and (when
#     xvfb-run is installed) in an X11 window under Xvfb.
#   - Instructions: callgrind on the virtual clock, per frame, by shared object: Lua
#     (liblua5.1), GUI logic (libguichan and the engine's own code), drawing (libSDL*, the
#     image, TrueType and primitives libraries, and libc's memory copies); the baseline is
#     qmd-bench's full-screen 240 x 320 16-bit blit, counted the same way.
#   - Start-up: median wall time of 10 headless runs on the real clock from exec until the
#     first frame has been drawn (its screenshot exists).
set -eu

build=build
if [ "${1:-}" = "--build" ]; then
    build=$2
    shift 2
fi
if [ $# -ne 2 ]; then
    echo "usage: tools/game-perf.sh [--build DIR] REPLAY FRAME" >&2
    exit 2
fi
replay=$1
frame=$2
short=$((frame + 50))
long=$((frame + 300))
program="$build/quelmarind"
work=$(mktemp -d /tmp/qmd-perf-XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

# CPU share of the steady state: the CPU time of the whole process (every thread, from
# /proc/PID/task/*/schedstat, in nanoseconds) over 10 seconds once the screen to measure is up.
cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { print t + 0 }'
}
cpu_share() {
    "$@" --frames "$long" --input "$replay" >/dev/null 2>&1 &
    pid=$!
    sleep $(( (frame + 25) / 25 + 1 ))
    program_pid=$(pgrep -n -x quelmarind || echo "$pid")
    a=$(cpu_ns "$program_pid")
    sleep 10
    b=$(cpu_ns "$program_pid")
    wait "$pid" || true
    awk -v a="$a" -v b="$b" \
        'BEGIN { printf "%.2f %% of one core (%.1f ms CPU in 10 s)\n", (b - a) / 1e9 * 10, (b - a) / 1e6 }'
}

echo "CPU, 10 s (250 frames) at 25 frames per second:"
printf "  headless: "
cpu_share "$program" --headless "$build"
if command -v xvfb-run >/dev/null 2>&1; then
    printf "  X11 (Xvfb): "
    cpu_share xvfb-run -a -s "-screen 0 640x480x16" "$program" "$build"
fi

# Instructions by category from a callgrind file (self costs by shared object).
categories() {
    callgrind_annotate --threshold=100 "$1" 2>/dev/null | awk '
        /\[/ {
            gsub(",", "", $1)
            n = $1 + 0
            object = $0
            sub(/.*\[/, "", object)
            sub(/\].*/, "", object)
            fn = $0
            if (object ~ /liblua/) lua += n
            else if (object ~ /libSDL|libpng|libz|libfreetype|libjpeg|libtiff|libwebp/ || fn ~ /mem(cpy|move|set)/) draw += n
            else gui += n
        }
        END { printf "%d %d %d\n", lua, gui, draw }'
}

callgrind_run() {
    valgrind --tool=callgrind --callgrind-out-file="$1" "$program" --headless --virtual-clock \
        --frames "$2" --input "$replay" "$build" >/dev/null 2>&1 || true
}

echo "Instructions per frame (callgrind, virtual clock):"
callgrind_run "$work/short.cg" "$short"
callgrind_run "$work/long.cg" "$long"
set -- $(categories "$work/short.cg")
s_lua=$1 s_gui=$2 s_draw=$3
set -- $(categories "$work/long.cg")
l_lua=$1 l_gui=$2 l_draw=$3

# The blit's cost: the calls to SDL_UpperBlit made by the baseline's loop, with their inclusive
# counts (callgrind's "calls=" lines and the cost line after each).
valgrind --tool=callgrind --callgrind-out-file="$work/blit.cg" --toggle-collect='*widgetFrameBlit*' \
    "$build/bench/qmd-bench" --benchmark_filter=WidgetFrame/baseline \
    --benchmark_min_time=0.01 >/dev/null 2>&1
set -- $(awk '
    /^c?fn=\([0-9]+\) SDL_UpperBlit$/ { id = $1; sub(/^c?fn=/, "", id) }
    /^cfn=/ { c = $0; sub(/^cfn=/, "", c); sub(/ .*/, "", c); want = (id != "" && c == id); next }
    want && /^calls=/ { split($0, f, /[= ]/); calls += f[2]; getline; split($0, g, " "); cost += g[2]; want = 0 }
    END { print cost + 0, calls + 0 }' "$work/blit.cg")
blit_total=$1
blit_calls=$2
if [ "$blit_calls" -eq 0 ]; then
    echo "tools/game-perf.sh: no blit counted in the baseline" >&2
    exit 1
fi

awk -v sl="$s_lua" -v sg="$s_gui" -v sd="$s_draw" -v ll="$l_lua" -v lg="$l_gui" -v ld="$l_draw" \
    -v bt="$blit_total" -v bc="$blit_calls" 'BEGIN {
        lua = (ll - sl) / 250; gui = (lg - sg) / 250; draw = (ld - sd) / 250
        total = lua + gui + draw; blit = bt / bc
        printf "  frame: %d (Lua %d, GUI logic and engine %d, drawing %d)\n", total, lua, gui, draw
        printf "  one full-screen blit: %d; frame / blit = %.2f\n", blit, total / blit
    }'

echo "Start-up to the first drawn screen (median of 10 headless runs, real clock):"
# From exec until the screenshot of frame 1 exists: the screenshot is written when the loop
# ends, before the shut-down.
for i in 1 2 3 4 5 6 7 8 9 10; do
    shot="$work/first$i.bmp"
    start=$(date +%s%N)
    "$program" --headless --frames 1 --screenshot "$shot" "$build" >/dev/null 2>&1 &
    while [ ! -s "$shot" ] && kill -0 $! 2>/dev/null; do
        sleep 0.001
    done
    echo $(($(date +%s%N) - start))
    wait $! || true
done | sort -n | awk '{ v[NR] = $1 } END { printf "  %.1f ms\n", (v[5] + v[6]) / 2 / 1e6 }'
