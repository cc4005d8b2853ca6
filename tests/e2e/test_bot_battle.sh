#!/usr/bin/env bash
# Two computer players battle one game over loopback at ten times real time:
# both end with status 0 and one side's win is the other's loss.
# Usage: test_bot_battle.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init_headless "$1" "$2"
GAME_DIR=$E2E_GAME_DIR TMP=$E2E_TMP
BOT="$GAME_DIR/vendrix-bot"
[ -x "$BOT" ] || { echo "FAIL: no $BOT (build the vendrix-bot target)" >&2; exit 1; }

fail() {
    echo "FAIL: $*" >&2
    for f in host join; do
        echo "--- $f" >&2; cat "$TMP/$f.txt" "$TMP/$f.err" >&2 || true
    done
    exit 1
}

run_pair() {
    local pos=$((1 + RANDOM % 99))
    echo "bot battle: port base $VENDRIX_PORT_BASE position $pos" >&2
    timeout 240 "$BOT" --host --position "$pos" --mode a --level 3 --games 1 --speed 10 >"$TMP/host.txt" 2>"$TMP/host.err" &
    HOST_PID=$!
    e2e_track $HOST_PID
    timeout 240 "$BOT" --join localhost --position "$pos" --level 1 --games 1 --speed 10 >"$TMP/join.txt" 2>"$TMP/join.err" &
    JOIN_PID=$!
    e2e_track $JOIN_PID
    HOST_RC=0 JOIN_RC=0
    wait "$HOST_PID" || HOST_RC=$?
    wait "$JOIN_PID" || JOIN_RC=$?
    e2e_untrack $HOST_PID $JOIN_PID
}

run_pair
# A port somebody else holds: try once more elsewhere.
if [ "$HOST_RC" != 0 ] && grep -q "cannot host" "$TMP/host.err"; then e2e_new_ports again && run_pair; fi
[ "$HOST_RC" = 0 ] || fail "host ended with status $HOST_RC"
[ "$JOIN_RC" = 0 ] || fail "joiner ended with status $JOIN_RC"
line='^game 1: (win|loss) lines [0-9]+ score [0-9]+$'
grep -Eq "$line" "$TMP/host.txt" || fail "no result line from the host"
grep -Eq "$line" "$TMP/join.txt" || fail "no result line from the joiner"
host=$(awk '{print $3}' "$TMP/host.txt")
join=$(awk '{print $3}' "$TMP/join.txt")
[ "$host" != "$join" ] || fail "both sides report a $host"
echo "PASS: host $host, joiner $join" >&2
