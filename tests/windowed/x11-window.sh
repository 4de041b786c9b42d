#!/usr/bin/env bash
# The sample game in a real X11 window: under an X server of its own (Xvfb, started with
# -noreset so that no connection is refused while the server would be resetting), the display
# probe says the display opens, and the first picture played from the recorded session draws
# exactly the pixels of the headless run. Without a server the probe says why and fails.
#
#   x11-window.sh QUELMARIND BUILD_DIR DEMO_DIR WORK_DIR
set -u
quelmarind=$1 build=$2 demo=$3 work=$4
if ! command -v Xvfb >/dev/null; then
    echo "skipped: Xvfb is not installed (Debian package xvfb)"
    exit 77
fi
rm -rf "$work" && mkdir -p "$work" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

# A display number no server uses.
display=
for n in $(seq 70 99); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
done
[ -n "$display" ] || fail "no free display number"

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
if DISPLAY=:$display "$quelmarind" --probe-display >"$work/probe.out" 2>"$work/probe.err"; then
    fail "the probe opened a display with no server"
fi
grep -q "quelmarind: the display cannot be opened: " "$work/probe.err" ||
    fail "no reason from the probe: $(cat "$work/probe.err")"

Xvfb ":$display" -noreset -nolisten tcp -screen 0 320x400x24 >"$work/xvfb.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
for _ in $(seq 1 100); do
    [ -S "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
export DISPLAY=:$display
"$quelmarind" --probe-display >"$work/probe.out" 2>&1 || fail "probe: $(cat "$work/probe.out")"

# One game directory per run, sharing the built game's scripts and assets, with no save.
play() {
    local game="$work/$1"
    mkdir -p "$game/conf"
    for part in sc img xml sound; do ln -sfn "$build/$part" "$game/$part"; done
    shift
    QMD_GAME_SEED=7 "$quelmarind" "$@" --virtual-clock --frames 90 \
        --input "$demo/replays/first-picture.txt" --screenshot "$game/shot.png" "$game" \
        >/dev/null 2>"$game/stderr.txt"
}
play window || fail "the windowed run failed: $(cat "$work/window/stderr.txt")"
SDL_VIDEODRIVER=dummy play headless --headless ||
    fail "the headless run failed: $(cat "$work/headless/stderr.txt")"
cmp -s "$work/window/shot.png" "$work/headless/shot.png" ||
    fail "the window's pixels differ from the headless run's"
echo "ok: the display probe and the windowed game"
