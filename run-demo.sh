#!/usr/bin/env bash
# Installs the dependencies, builds Quelmarind and starts the sample game: in a window when
# there is a display, otherwise headless through a recorded session, leaving a screenshot.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target quelmarind qmd-pack demo-game

# A window only when the display really opens: the program itself tries it (a stale DISPLAY,
# or a server that refuses the connection, gives the headless run instead). SDL's X11 driver is
# chosen unless the user named another, so that SDL never falls back to a text-mode driver.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-x11}"
display_ok() {
    [ -n "${DISPLAY:-}" ] && build/quelmarind --probe-display >/dev/null 2>&1
}

if display_ok; then
    exec build/quelmarind
fi
unset SDL_VIDEODRIVER
echo "No display that opens: playing the first picture headless from a recorded session."
QMD_GAME_SEED=7 build/quelmarind --headless --virtual-clock --frames 90 \
    --input demo/replays/first-picture.txt --screenshot build/screenshot.png >/dev/null
echo "Screenshot written to $PWD/build/screenshot.png"
