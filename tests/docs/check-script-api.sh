#!/usr/bin/env bash
# The script reference against the running engine: runs registry-names.lua as the game script
# of a fresh game directory (headless, virtual clock) and compares the names it prints with
# the names the reference pages document (tools/script-api.lua check-names).
set -u
quelmarind=$1 pack=$2 source=$3 outroot=$4
app="$outroot/registry-names"
rm -rf "$app" && mkdir -p "$app/sc" || exit 1
"$pack" scramble "$source/tests/docs/registry-names.lua" "$app/sc/game.sc" || exit 1
(cd "$app" && "$quelmarind" --headless --virtual-clock --frames 5 "$app" >names.txt 2>stderr.txt)
status=$?
if [ "$status" != 0 ]; then
    echo "FAIL: the engine ended with status $status"; cat "$app/stderr.txt"; exit 1
fi
grep -E '^(global|library|field|class|method|end)( |$)' "$app/names.txt" >"$app/registry.txt"
lua5.1 "$source/tools/script-api.lua" check-names "$source/docs" "$app/registry.txt"
