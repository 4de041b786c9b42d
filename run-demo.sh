#!/usr/bin/env bash
# Installs the dependencies, builds Quelmarind and starts the sample game: in a window when
# there is a display, otherwise headless through a recorded session, leaving a screenshot.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j2 --target quelmarind qmd-pack demo-game

display_ok() {
    local d="${DISPLAY:-}"
    [ -n "$d" ] || return 1
    case "$d" in
        :*) local n="${d#:}"; n="${n%%.*}"; [ -S "/tmp/.X11-unix/X$n" ] ;;
        *) return 0 ;;  # a remote display: let SDL try it
    esac
}

if display_ok; then
    exec build/quelmarind
fi
echo "No display found: playing the first picture headless from a recorded session."
QMD_GAME_SEED=7 build/quelmarind --headless --virtual-clock --frames 90 \
    --input demo/replays/first-picture.txt --screenshot build/screenshot.png >/dev/null
echo "Screenshot written to $PWD/build/screenshot.png"
