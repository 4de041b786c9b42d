#!/bin/sh
# Runs the installed sample game: the engine beside this launcher, on the game's directory in
# ../share/games/quelmarind-spot, with the options given.
here=$(dirname "$(readlink -f "$0")")
exec "$here/quelmarind" "$@" "$here/../share/games/quelmarind-spot"
