#!/bin/sh
# Makes the README's screenshots of the sample game: a headless run on the virtual clock with
# the seed and the replay of the first picture, stopped at the frame each picture shows.
#
#   tools/screenshots.sh [BUILD_DIR]      (default: build; writes docs/screenshots/*.png)
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/docs/screenshots"
mkdir -p "$out"
# A game directory of its own for each run, with no saved data: the game as a new player sees it.
game=$(mktemp -d /tmp/qmd-screenshots-XXXXXX)
trap 'rm -rf "$game"' EXIT
shot() {
    rm -rf "$game/conf" && mkdir -p "$game/conf"
    for part in sc img xml sound; do
        ln -sfn "$(cd "$build" && pwd)/$part" "$game/$part"
    done
    QMD_GAME_SEED=7 "$build/quelmarind" --headless --virtual-clock --frames "$1" \
        --input "$root/demo/replays/first-picture.txt" --screenshot "$out/$2" "$game" >/dev/null
    echo "$out/$2"
}
shot 8 title.png            # the title screen
shot 34 playing.png         # two differences found, a wrong tap, a hint shown
shot 90 level-complete.png  # every difference found
