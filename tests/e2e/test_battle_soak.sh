#!/usr/bin/env bash
# Two headless players battle over loopback for many games in a row through
# the real handshake and game form (vendrix-soak). Both sides must take the
# same pieces in every game, end without a fault, and their wins and losses
# must mirror each other.
# Usage: test_battle_soak.sh GAME_DIR BUILD_DIR [GAMES]
source "$(dirname "$0")/lib.sh"
e2e_init_headless "$1" "$2"
GAME_DIR=$E2E_GAME_DIR BUILD_DIR=$E2E_BUILD_DIR TMP=$E2E_TMP
GAMES=${3:-50}
# 2 ms ticks: ten times real time on both sides, so that the exchange keeps
# the pace of a real battle relative to the game.
TICK_US=${SOAK_TICK_US:-2000}
# Growth of resident memory allowed from game 5 to the last. A sanitizer
# build holds freed memory back on purpose: give it SOAK_RSS_GROWTH_KB=-1
# (no check) and let its leak check speak instead.
RSS_GROWTH_KB=${SOAK_RSS_GROWTH_KB:-2048}
SOAK="$BUILD_DIR/vendrix-soak"
[ -x "$SOAK" ] || { echo "FAIL: no $SOAK (build the vendrix-soak target)" >&2; exit 1; }

fail() {
    echo "FAIL: $*" >&2
    for f in host join; do
        echo "--- $f results" >&2; tail -n 5 "$TMP/$f.txt" >&2 || true
        echo "--- $f stderr" >&2; tail -n 20 "$TMP/$f.err" >&2 || true
    done
    exit 1
}

run_pair() {
    local pos=$((1 + RANDOM % 99)) seed=$((RANDOM))
    echo "soak: $GAMES games, port base $VENDRIX_PORT_BASE position $pos, seed $seed, tick ${TICK_US}us" >&2
    local common=(--games "$GAMES" --tick-us "$TICK_US" --data "$GAME_DIR" --seed "$seed" --timeout 290)
    rm -rf "$TMP/host.replays" "$TMP/join.replays"
    "$SOAK" host "$pos" "${common[@]}" --out "$TMP/host.txt" --trace "$TMP/host.trace" \
        --replays "$TMP/host.replays" 2>"$TMP/host.err" &
    HOST_PID=$!
    e2e_track $HOST_PID
    "$SOAK" join localhost "$pos" "${common[@]}" --out "$TMP/join.txt" --trace "$TMP/join.trace" \
        --replays "$TMP/join.replays" 2>"$TMP/join.err" &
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

# The pieces of game n, one "index:kind" per line, from a trace.
game_pieces() {
    awk -v want="$2" '
        /^screen / { ingame = ($2 == "maingame"); if (ingame) n++; next }
        /^piece / && ingame && n == want { print $2 ":" $3 }' "$1"
}
for ((n = 1; n <= GAMES; n++)); do
    game_pieces "$TMP/host.trace" "$n" >"$TMP/h"
    game_pieces "$TMP/join.trace" "$n" >"$TMP/j"
    hn=$(wc -l <"$TMP/h") jn=$(wc -l <"$TMP/j")
    [ "$hn" -gt 4 ] && [ "$jn" -gt 4 ] || fail "game $n: too few pieces taken (host $hn, joiner $jn)"
    # One side may have taken more before the game ended; the common part must agree.
    common=$((hn < jn ? hn : jn))
    cmp -s <(head -n "$common" "$TMP/h") <(head -n "$common" "$TMP/j") ||
        fail "game $n: the piece sequences differ: $(diff <(head -n "$common" "$TMP/h") <(head -n "$common" "$TMP/j") | head -n 4 | tr '\n' ' ')"
done

# Each game is a win on one side and a loss on the other; both topping out
# in the same half-second is a loss for both.
read -r hw hl jw jl both < <(paste -d' ' <(grep '^game ' "$TMP/host.txt") <(grep '^game ' "$TMP/join.txt") | awk '
    { dhw = $4 - phw; dhl = $6 - phl; djw = $12 - pjw; djl = $14 - pjl
      phw = $4; phl = $6; pjw = $12; pjl = $14
      if (dhw + dhl != 1 || djw + djl != 1) { print "bad", NR; exit }
      if (dhl && djl) both++
      else if (dhw != djl) { print "bad", NR; exit } }
    END { print phw + 0, phl + 0, pjw + 0, pjl + 0, both + 0 }')
[ "$hw" != bad ] || fail "game $hl: wins and losses do not mirror each other"
hgames=$(grep -c '^game ' "$TMP/host.txt") jgames=$(grep -c '^game ' "$TMP/join.txt")
[ "$hgames" = "$GAMES" ] && [ "$jgames" = "$GAMES" ] || fail "games played: host $hgames, joiner $jgames"
[ $((hw + hl)) = "$GAMES" ] && [ $((jw + jl)) = "$GAMES" ] || fail "wins+losses: host $hw+$hl, joiner $jw+$jl"
[ "$hw" = $((jl - both)) ] && [ "$jw" = $((hl - both)) ] ||
    fail "host $hw-$hl, joiner $jw-$jl, $both lost by both"

# Nothing that a game keeps should grow from game to game.
for f in host join; do
    grep -q "reports 0" "$TMP/$f.txt" || fail "$f reported a message"
    first=$(awk '$1 == "game" && $2 == 5 { print $8 }' "$TMP/$f.txt")
    last=$(awk -v n="$GAMES" '$1 == "game" && $2 == n { print $8 }' "$TMP/$f.txt")
    if [ "$RSS_GROWTH_KB" -ge 0 ] && [ -n "$first" ] && [ $((last - first)) -gt "$RSS_GROWTH_KB" ]; then
        fail "$f: resident memory grew from ${first} kB after game 5 to ${last} kB after game $GAMES"
    fi
done
# Each side kept a replay of every game, and each plays again headless to
# the score, lines and clears it recorded, the received battle text included.
for f in host join; do
    n=$(find "$TMP/$f.replays" -name '*.vxr' | wc -l)
    [ "$n" = "$GAMES" ] || fail "$f kept $n replays for $GAMES games"
    for r in "$TMP/$f.replays"/*.vxr; do
        "$BUILD_DIR/vendrix-sim" --replay "$r" >/dev/null 2>"$TMP/sim.err" ||
            fail "$f: $(basename "$r") does not re-play: $(cat "$TMP/sim.err")"
    done
done
echo "PASS: $GAMES games; host $hw wins $hl losses, joiner $jw wins $jl losses ($both lost by both)"
