#!/usr/bin/env bash
# Makes the Debian packages of a build, checks them with lintian (no errors), installs them on
# this machine, plays the installed game headless as a player would (the shipped replay, to the
# level-complete window) and removes the packages again. Needs root (or sudo) for apt-get.
#
#   tools/package-check.sh [BUILD_DIR]     (default: build; it must be built already)
#
# The installed game runs as an ordinary user (nobody, when this runs as root), with a data
# directory of its own: it must end with status 0 at the level-complete window, show the same
# screen as the build's own game on the same replay, and keep its save in
# $XDG_DATA_HOME/quelmarind/quelmarind-spot/ (mode 0700), not in its read-only directory.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

rm -f "$build"/quelmarind*.deb
(cd "$build" && cpack >/dev/null)
debs=("$build"/quelmarind_*.deb "$build"/quelmarind-spot_*.deb)
for deb in "${debs[@]}"; do
    [ -f "$deb" ] || { echo "package-check: no package $deb" >&2; exit 1; }
    echo "-- $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
done
lintian --fail-on error --tag-display-limit 0 "${debs[@]}"

work=$(mktemp -d)
cleanup() {
    $SUDO apt-get remove -y -qq quelmarind-spot quelmarind >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
$SUDO apt-get install -y -qq "${debs[@]}" >/dev/null

replay=demo/replays/first-picture.txt
run_as_player() {
    if [ "$(id -u)" -eq 0 ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
    else
        "$@"
    fi
}
chmod 0755 "$work"
mkdir "$work/home"
[ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$work/home"
game_options=(--headless --virtual-clock --frames 90 --input "$PWD/$replay")
out=$(cd / && run_as_player env -i PATH=/usr/bin:/bin HOME="$work/home" \
    XDG_DATA_HOME="$work/home/data" QMD_GAME_SEED=7 \
    timeout 120 /usr/games/quelmarind-spot "${game_options[@]}" \
    --screenshot "$work/home/installed.bmp")
grep -q "^level complete: " <<<"$out" || {
    echo "package-check: the installed game did not reach the level-complete window" >&2
    grep -v '^m_Event' <<<"$out" >&2
    exit 1
}
grep '^level complete: ' <<<"$out"

# The same screen as the build's game, which runs from the build tree.
mkdir "$work/tree"
cp -r "$build"/sc "$build"/img "$build"/xml "$build"/sound "$work/tree/"
QMD_GAME_SEED=7 timeout 120 "$build/quelmarind" "${game_options[@]}" \
    --screenshot "$work/tree.bmp" "$work/tree" >/dev/null
cmp "$work/home/installed.bmp" "$work/tree.bmp" || {
    echo "package-check: the installed game's screen differs from the build's" >&2
    exit 1
}

save="$work/home/data/quelmarind/quelmarind-spot"
[ -f "$save/quelmarind.sav" ] || {
    echo "package-check: no save in $save" >&2
    exit 1
}
[ "$(stat -c %a "$save")" = 700 ] || {
    echo "package-check: $save has mode $(stat -c %a "$save"), not 700" >&2
    exit 1
}
[ ! -e /usr/share/games/quelmarind-spot/conf ] || {
    echo "package-check: the installed game wrote into its own directory" >&2
    exit 1
}
echo "-- installed game: level complete, same screen as the build's, saved in $save"

$SUDO apt-get remove -y -qq quelmarind-spot quelmarind >/dev/null
for path in /usr/games/quelmarind /usr/games/quelmarind-spot /usr/bin/qmd-pack \
    /usr/share/games/quelmarind-spot; do
    [ ! -e "$path" ] || { echo "package-check: $path is left after removal" >&2; exit 1; }
done
echo "-- removed"
