#!/usr/bin/env bash
# Watching a battle over loopback: two vendrix-bot sides, one watcher there
# before the joiner and one that comes in the middle of the first game. Each
# watched game must be the very file its player kept, and the watcher's JSON
# lines what vendrix-sim --replay says of the kept files.
#
#   watch_battle.sh VENDRIX_BOT VENDRIX_SIM
set -euo pipefail

BOT=$1
SIM=$2
OUT=$(mktemp -d)
# shellcheck source=../own_child.sh
source "$(dirname "$0")/../own_child.sh"
PIDS=()
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do if ours "$pid"; then kill "$pid" 2>/dev/null || true; fi; done
    rm -rf "$OUT"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for f in "$OUT"/*.err; do echo "--- $f"; cat "$f"; done
    exit 1
}

run_battle() {
    rm -rf "${OUT:?}"/*
    mkdir -p "$OUT/host" "$OUT/join" "$OUT/early" "$OUT/late"
    # A base of our own, so that other runs on this computer do not meet ours.
    export VENDRIX_PORT_BASE=$((20000 + (RANDOM % 200) * 200))
    "$BOT" --host --position 7 --mode a --games 2 --speed 8 --replays "$OUT/host" >"$OUT/host.out" 2>"$OUT/host.err" &
    HOST=$!
    PIDS+=("$HOST")
    sleep 0.5
    "$SIM" --watch 127.0.0.1 --position 7 --watch-files "$OUT/early" >"$OUT/early.out" 2>"$OUT/early.err" &
    EARLY=$!
    PIDS+=("$EARLY")
    sleep 0.5
    "$BOT" --join 127.0.0.1 --position 7 --level 2 --replays "$OUT/join" >"$OUT/join.out" 2>"$OUT/join.err" &
    JOIN=$!
    PIDS+=("$JOIN")
    sleep 3
    "$SIM" --watch localhost --position 7 --watch-files "$OUT/late" >"$OUT/late.out" 2>"$OUT/late.err" &
    LATE=$!
    PIDS+=("$LATE")
    HOST_RC=0; wait "$HOST" || HOST_RC=$?
    JOIN_RC=0; wait "$JOIN" || JOIN_RC=$?
    EARLY_RC=0; wait "$EARLY" || EARLY_RC=$?
    LATE_RC=0; wait "$LATE" || LATE_RC=$?
}

run_battle
# Another run on this computer may hold the port: once more on other ports.
if grep -q "cannot host\|no watchers" "$OUT/host.err"; then run_battle; fi
[ "$HOST_RC" = 0 ] && [ "$JOIN_RC" = 0 ] || fail "the bots ended with $HOST_RC and $JOIN_RC"
[ "$EARLY_RC" = 0 ] && [ "$LATE_RC" = 0 ] || fail "the watchers ended with $EARLY_RC and $LATE_RC"

HOST_GAMES=$(compgen -G "$OUT/host/*.vxr" | wc -l)
for w in early late; do
    for side in host join; do
        # In the order they were written: two games ending within one second
        # have the same time in their names and then sort by their scores.
        mapfile -t kept < <(ls -1tr "$OUT/$side"/*.vxr 2>/dev/null)
        name=$([ $side = host ] && echo host || echo joiner)
        # None watched must count as none, not as the pattern itself.
        mapfile -t watched < <(compgen -G "$OUT/$w/$name-*.vxr" || true)
        [ ${#kept[@]} -ge 1 ] || fail "the $side kept no replay"
        if [ $side = join ]; then
            # The joiner plays every game the host plays, and keeps its last
            # one too when the host leaves first; that one ends after the
            # host, who passes the joiner's games on, has gone.
            [ ${#kept[@]} = "$HOST_GAMES" ] || fail "the joiner kept ${#kept[@]} games of $HOST_GAMES"
            [ ${#watched[@]} = ${#kept[@]} ] || [ ${#watched[@]} = $((${#kept[@]} - 1)) ] ||
                fail "$w watched ${#watched[@]} joiner games, ${#kept[@]} were kept"
        else
            [ ${#kept[@]} = ${#watched[@]} ] || fail "$w watched ${#watched[@]} $side games, ${#kept[@]} were kept"
        fi
        for i in "${!watched[@]}"; do
            if ! cmp -s "${kept[$i]}" "$OUT/$w/$name-$((i + 1)).vxr"; then
                # What differs, for whoever chases it: sizes and the first byte apart.
                ls -l "$OUT/$side" "$OUT/$w" >&2
                cmp "${kept[$i]}" "$OUT/$w/$name-$((i + 1)).vxr" >&2 || true
                fail "$w's $name game $((i + 1)) is not the kept file"
            fi
            want=$("$SIM" --replay "${kept[$i]}")
            got=$(grep "\"side\":\"$name\"" "$OUT/$w.out" | sed -n "$((i + 1))p" | sed 's/,"side":"[a-z]*"//')
            [ "$want" = "$got" ] || fail "$w's line for $name game $((i + 1)) differs from --replay"
        done
    done
    grep -q "the battle is over" "$OUT/$w.err" || fail "$w did not say the battle is over"
done
echo "PASS: watched from the start and from the middle, every game as kept"
