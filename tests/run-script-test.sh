#!/usr/bin/env bash
# Runs one script-level test: NAME.lua becomes sc/game.sc of a fresh application directory,
# which runs headless on the virtual clock. Directives in the script's leading comments:
#   -- cases: a b c          every case must print "ok <case>" exactly once, and no other
#                            "ok" line may appear (a test without it prints none)
#   -- exit: N               expected exit status (default 0)
#   -- args: ...             extra command-line options
#   -- stdout: TEXT          standard output must contain TEXT (may repeat)
#   -- stderr: TEXT          standard error must contain TEXT (may repeat); a test without
#                            this line must leave standard error empty
# A directory NAME.d beside the script is copied into the application directory first;
# files under its sc/ are scrambled like the game script. lib/testing.lua becomes sc/testing.lua:
# tests load it with lua_dofile("testing.lua") for check(name, cond, why) and
# expect(name, got, want).
# With QMD_SCRIPT_STORE=compile the scripts are stored as precompiled chunks (qmd-pack compile)
# instead of scrambled source.
set -u
quelmarind=$1 pack=$2 script=$3 outroot=$4
store=${QMD_SCRIPT_STORE:-scramble}
case "$store" in
scramble | compile) ;;
*) echo "FAIL: QMD_SCRIPT_STORE must be scramble or compile, not '$store'"; exit 1 ;;
esac
name=$(basename "$script" .lua)
src=$(dirname "$script")
app="$outroot/$name"
rm -rf "$app" && mkdir -p "$app/sc" || exit 1
if [ -d "$src/$name.d" ]; then
    cp -R "$src/$name.d/." "$app/"
    if [ -d "$src/$name.d/sc" ]; then
        for f in "$src/$name.d/sc/"*; do
            "$pack" "$store" "$f" "$app/sc/$(basename "$f")" || exit 1
        done
    fi
fi
"$pack" "$store" "$src/lib/testing.lua" "$app/sc/testing.lua" || exit 1
"$pack" "$store" "$script" "$app/sc/game.sc" || exit 1

directive() { sed -n "s/^-- $1: //p" "$script"; }
expected_exit=$(directive exit | head -n1); expected_exit=${expected_exit:-0}
args=$(directive args | head -n1)

cd "$app" || exit 1
# shellcheck disable=SC2086
"$quelmarind" --headless --virtual-clock $args "$app" >stdout.txt 2>stderr.txt
status=$?
cat stdout.txt | grep -v '^m_Event ' ; cat stderr.txt >&2

fail=0
if [ "$status" != "$expected_exit" ]; then
    echo "FAIL: exit status $status, expected $expected_exit"; fail=1
fi
if grep -q '^not ok' stdout.txt; then
    echo "FAIL: a case failed"; fail=1
fi
cases=$(directive cases | tr -s ' \t' '\n\n' | sed '/^$/d')
for c in $cases; do
    count=$(grep -cxF -- "ok $c" stdout.txt)
    [ "$count" = 1 ] || { echo "FAIL: case $c reported ok $count times, expected once"; fail=1; }
done
while IFS= read -r line; do
    printf '%s\n' "$cases" | grep -qxF -- "${line#ok }" ||
        { echo "FAIL: unexpected line: $line"; fail=1; }
done < <(grep -E '^ok( |$)' stdout.txt)
while IFS= read -r text; do
    [ -z "$text" ] && continue
    grep -qF -- "$text" stdout.txt || { echo "FAIL: stdout lacks: $text"; fail=1; }
done < <(directive stdout)
while IFS= read -r text; do
    [ -z "$text" ] && continue
    grep -qF -- "$text" stderr.txt || { echo "FAIL: stderr lacks: $text"; fail=1; }
done < <(directive stderr)
if [ -z "$(directive stderr)" ] && [ -s stderr.txt ]; then
    echo "FAIL: standard error is not empty"; fail=1
fi
exit $fail
