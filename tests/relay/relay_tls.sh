#!/usr/bin/env bash
# A battle by code through a relay that speaks only TLS, on loopback, with a
# certificate made here: a player that trusts another certificate is refused
# in words and never gets to the room, the one that trusts the relay's plays,
# and both replays play again.
#
#   relay_tls.sh VENDRIX_BOT VENDRIX_SIM VENDRIX_RELAY
set -euo pipefail

BOT=$1
SIM=$2
RELAY=$3
SKIP=77
command -v openssl >/dev/null || { echo "SKIP: openssl is not installed"; exit $SKIP; }

OUT=$(mktemp -d)
PIDS=()
# shellcheck source=../own_child.sh
source "$(dirname "$0")/../own_child.sh"
cleanup() {
    local pid
    for pid in "${PIDS[@]}"; do if ours "$pid"; then kill "$pid" 2>/dev/null || true; fi; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$OUT"
}
trap cleanup EXIT

# shellcheck source=relay_lib.sh
source "$(dirname "$0")/relay_lib.sh"

certificate() {  # name subject-alt-names
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=$1" -addext "subjectAltName=$2" \
        -keyout "$OUT/$1.key" -out "$OUT/$1.pem" >/dev/null 2>&1 || fail "openssl made no certificate"
}
certificate relay DNS:localhost,IP:127.0.0.1
certificate stranger DNS:localhost,IP:127.0.0.1

"$RELAY" --listen 127.0.0.1:0 --cert "$OUT/relay.pem" --key "$OUT/relay.key" 2>"$OUT/relay.err" &
PIDS+=($!)
RELAY_PID=$!
wait_for_line "$OUT/relay.err" "listening on TCP" 10
PORT=$(sed -n 's/.*listening on TCP 127.0.0.1 port \([0-9]*\) with TLS$/\1/p' "$OUT/relay.err")
[ -n "$PORT" ] || fail "the relay is not listening with TLS"

mkdir -p "$OUT/a" "$OUT/b"
"$BOT" --host-online "tls://localhost:$PORT" --relay-ca "$OUT/relay.pem" --games 1 --speed 8 --timeout 120 \
    --replays "$OUT/a" >"$OUT/host.out" 2>"$OUT/host.err" &
HOST_PID=$!
PIDS+=($HOST_PID)
CODE=$(host_code "$OUT/host.out") || true
[ -n "$CODE" ] || fail "the host printed no code"

# Trusting another certificate, or only the system's: refused before any
# hello, and said why.
if "$BOT" --join-code "$CODE" --relay "tls://127.0.0.1:$PORT" --relay-ca "$OUT/stranger.pem" --timeout 30 \
    >"$OUT/stranger.out" 2>"$OUT/stranger.err"; then
    fail "a joiner that trusts another certificate got in"
fi
grep -q "the secure connection to the relay tls://127.0.0.1:$PORT failed: its certificate cannot be trusted" \
    "$OUT/stranger.err" || fail "the refusal does not say why: $(cat "$OUT/stranger.err")"
if "$SIM" --list-online --relay "tls://127.0.0.1:$PORT" >"$OUT/list.out" 2>"$OUT/list.err"; then
    fail "the list was given to a client that trusts only the system's certificates"
fi
grep -q "its certificate cannot be trusted (self-signed certificate)" "$OUT/list.err" ||
    fail "the list's refusal does not say why: $(cat "$OUT/list.err")"
if grep -q "calls room $CODE" "$OUT/relay.err"; then fail "a refused joiner reached the room"; fi

"$BOT" --join-code "$CODE" --relay "tls://127.0.0.1:$PORT" --relay-ca "$OUT/relay.pem" --games 1 --speed 8 \
    --timeout 120 --replays "$OUT/b" >"$OUT/join.out" 2>"$OUT/join.err" || fail "the joiner's battle failed"
wait "$HOST_PID" || fail "the host's battle failed"
grep -q '^game 1: ' "$OUT/host.out" || fail "the host played no game"
grep -q '^game 1: ' "$OUT/join.out" || fail "the joiner played no game"
grep -q "calls room $CODE as joiner$" "$OUT/relay.err" || fail "the joiner did not come through the relay"

replays_play_again 2 "$OUT"/a/*.vxr "$OUT"/b/*.vxr

kill -TERM "$RELAY_PID"
rc=0; wait "$RELAY_PID" || rc=$?
[ "$rc" = 0 ] || fail "the relay did not end cleanly on SIGTERM (status $rc)"
echo "PASS: a battle by code through a TLS relay, a stranger's certificate refused, both replays play again"
