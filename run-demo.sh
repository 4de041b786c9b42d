#!/usr/bin/env bash
# Installs the dependencies, builds Quelmarind and starts the sample game: in a window when
# there is a display, otherwise headless for 250 frames, leaving a screenshot.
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
echo "No display found: running the sample game headless for 250 frames on the virtual clock."
build/quelmarind --headless --virtual-clock --frames 250 --screenshot build/screenshot.bmp >/dev/null
echo "Screenshot written to $PWD/build/screenshot.bmp"
