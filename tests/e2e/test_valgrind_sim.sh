#!/usr/bin/env bash
# The simulator plays long scripted games (a mode A game of some 7000 ticks
# with shifts, turns and pauses; a battle game with attacks and heights
# arriving) under valgrind's memcheck: no invalid access, no use of
# uninitialised memory, no leak.
# Usage: test_valgrind_sim.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init_headless "$1" "$2"
BUILD_DIR=$E2E_BUILD_DIR TMP=$E2E_TMP
SCENARIOS="$(cd "$(dirname "$0")/../tools/scenarios" && pwd)"
SIM="$BUILD_DIR/vendrix-sim"
if ! command -v valgrind >/dev/null; then
    echo "SKIP: valgrind is not installed"
    exit 0
fi
[ -x "$SIM" ] || { echo "FAIL: no $SIM" >&2; exit 1; }

for scenario in "$SCENARIOS"/long_*.json; do
    name=$(basename "$scenario" .json)
    rc=0
    valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
        --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes \
        --log-file="$TMP/$name.vg" "$SIM" "$scenario" >"$TMP/$name.out" || rc=$?
    if [ "$rc" != 0 ]; then
        echo "FAIL: $name: status $rc under valgrind" >&2
        cat "$TMP/$name.vg" >&2
        exit 1
    fi
    # A game that ended at once would prove little.
    last=$(tail -n 1 "$TMP/$name.out" | sed -n 's/^{"tick":\([0-9]*\),.*/\1/p')
    [ -n "$last" ] && [ "$last" -ge 2000 ] || { echo "FAIL: $name: the game lasted only ${last:-0} ticks" >&2; exit 1; }
    echo "$name: $last ticks, memcheck clean"
done
echo "PASS"
