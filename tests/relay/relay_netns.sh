#!/usr/bin/env bash
# Playing over the internet: two home networks, each behind a router of its
# own that masquerades (nftables), no path between them, and the relay on
# a third network that both routers reach. A bot hosts in one home through
# the relay, a player in the other finds it on the relay's public list and
# joins it by its code, a watcher follows it by the code, and every game's
# replay plays again. Needs root; says so and is skipped otherwise.
# Everything it makes is removed on the way out, whatever happened.
#
#   relay_netns.sh VENDRIX_BOT VENDRIX_SIM VENDRIX_RELAY
set -euo pipefail

BOT=$1
SIM=$2
RELAY=$3
SKIP=77

if [ "$(id -u)" != 0 ]; then
    echo "SKIP: the relay between network namespaces needs root (ip netns)"
    exit $SKIP
fi
for c in ip nft; do
    if ! command -v $c >/dev/null; then
        echo "SKIP: $c is not installed (iproute2, nftables)"
        exit $SKIP
    fi
done

TAG=vxr$$
NS_RELAY=${TAG}n NS_RA=${TAG}ra NS_HA=${TAG}ha NS_RB=${TAG}rb NS_HB=${TAG}hb
MADE=()
PIDS=()
OUT=$(mktemp -d)

# shellcheck source=../netns_cleanup.sh
source "$(dirname "$0")/../netns_cleanup.sh"

# shellcheck source=relay_lib.sh
source "$(dirname "$0")/relay_lib.sh"

in_ns() { local ns=$1; shift; ip netns exec "$ns" "$@"; }

for ns in $NS_RELAY $NS_RA $NS_HA $NS_RB $NS_HB; do
    if ! ip netns add "$ns"; then
        echo "SKIP: this machine does not let root make network namespaces"
        exit $SKIP
    fi
    MADE+=("$ns")
    ip -n "$ns" link set lo up
done

wire() {  # ns1 if1 addr1 ns2 if2 addr2
    ip -n "$1" link add "$2" type veth peer name "$5" netns "$4"
    ip -n "$1" addr add "$3" dev "$2"
    ip -n "$4" addr add "$6" dev "$5"
    ip -n "$1" link set "$2" up
    ip -n "$4" link set "$5" up
}
# The internet: the relay's network, one link to each router. It forwards
# nothing, so the routers reach the relay and never each other.
wire "$NS_RA" wan 10.0.1.1/24 "$NS_RELAY" w1 10.0.1.10/24
wire "$NS_RB" wan 10.0.2.1/24 "$NS_RELAY" w2 10.0.2.10/24
# The homes behind their routers.
wire "$NS_HA" eth0 192.168.1.2/24 "$NS_RA" lan 192.168.1.1/24
wire "$NS_HB" eth0 192.168.2.2/24 "$NS_RB" lan 192.168.2.1/24
ip -n "$NS_HA" route add default via 192.168.1.1
ip -n "$NS_HB" route add default via 192.168.2.1
for r in "$NS_RA:10.0.1.10" "$NS_RB:10.0.2.10"; do
    ns=${r%%:*}
    ip -n "$ns" route add default via "${r#*:}"
    in_ns "$ns" sysctl -qw net.ipv4.ip_forward=1
    in_ns "$ns" nft add table ip nat
    in_ns "$ns" nft add chain ip nat post '{ type nat hook postrouting priority 100 ; }'
    in_ns "$ns" nft add rule ip nat post oifname wan masquerade
done

# No direct path: home B listens, home A cannot reach it (home B itself can).
in_ns "$NS_HB" python3 -c '
import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("0.0.0.0", 47047)); s.listen(); time.sleep(60)' &
PIDS+=($!)
# python3 can take seconds to start on a loaded machine: wait for its port
# rather than for a fixed time.
for _ in $(seq 100); do
    in_ns "$NS_HB" timeout 3 bash -c 'exec 3<>/dev/tcp/192.168.2.2/47047' 2>/dev/null && break
    sleep 0.1
done
in_ns "$NS_HB" timeout 3 bash -c 'exec 3<>/dev/tcp/192.168.2.2/47047' || fail "home B's own listener is not there"
if in_ns "$NS_HA" timeout 3 bash -c 'exec 3<>/dev/tcp/192.168.2.2/47047' 2>/dev/null; then
    fail "home A reaches home B directly"
fi
if in_ns "$NS_HA" timeout 3 bash -c 'exec 3<>/dev/tcp/10.0.2.1/47047' 2>/dev/null; then
    fail "home A reaches home B's router directly"
fi

# Started without the shell function, so that the signal below reaches the relay itself.
ip netns exec "$NS_RELAY" "$RELAY" --listen 0.0.0.0:47800 2>"$OUT/relay.err" &
PIDS+=($!)
RELAY_PID=$!
wait_for_line "$OUT/relay.err" "listening on TCP" 5 || fail "the relay is not listening"

mkdir -p "$OUT/a" "$OUT/b" "$OUT/w"
in_ns "$NS_HA" "$BOT" --host-online 10.0.1.10:47800 --public --games 1 --speed 8 --timeout 120 \
    --replays "$OUT/a" >"$OUT/host.out" 2>"$OUT/host.err" &
HOST_PID=$!
PIDS+=($HOST_PID)
CODE=$(host_code "$OUT/host.out") || true
[ -n "$CODE" ] || fail "the host printed no code"

# Home B finds the game on the relay's public list, by its other address.
in_ns "$NS_HB" "$SIM" --list-online --relay 10.0.2.10:47800 >"$OUT/list.out" 2>"$OUT/list.err" || fail "no list"
grep -q "\"code\":\"$CODE\".*\"state\":\"waiting\"" "$OUT/list.out" || fail "the list does not show $CODE"
LISTED=$(sed -n 's/.*"code":"\([^"]*\)".*/\1/p' "$OUT/list.out" | head -n 1)

# A watcher by the code, from home A's network.
in_ns "$NS_HA" "$SIM" --watch-code "$CODE" --relay 10.0.1.10:47800 --watch-files "$OUT/w" \
    >"$OUT/watch.out" 2>"$OUT/watch.err" &
WATCH_PID=$!
PIDS+=($WATCH_PID)
sleep 0.5

in_ns "$NS_HB" "$BOT" --join-code "$LISTED" --relay 10.0.2.10:47800 --games 1 --speed 8 --timeout 120 \
    --replays "$OUT/b" >"$OUT/join.out" 2>"$OUT/join.err" || fail "the joiner's battle failed"
wait "$HOST_PID" || fail "the host's battle failed"
for ((i = 0; i < 100; i++)); do
    kill -0 "$WATCH_PID" 2>/dev/null || break
    sleep 0.1
done
wait "$WATCH_PID" || fail "the watcher failed"

grep -q '^game 1: ' "$OUT/host.out" || fail "the host played no game"
grep -q '^game 1: ' "$OUT/join.out" || fail "the joiner played no game"
for side in host joiner; do
    [ -f "$OUT/w/$side-1.vxr" ] || fail "the watcher did not get the $side's game"
done
# Every replay plays again to its recorded end: both players' and the watcher's.
replays_play_again 4 "$OUT"/a/*.vxr "$OUT"/b/*.vxr "$OUT"/w/*.vxr
cmp -s "$OUT"/a/*.vxr "$OUT/w/host-1.vxr" || fail "the watcher's copy of the host's game differs from the host's"
cmp -s "$OUT"/b/*.vxr "$OUT/w/joiner-1.vxr" || fail "the watcher's copy of the joiner's game differs from the joiner's"

# The relay saw the routers, never the homes behind them.
grep -q '10.0.1.1 opened room' "$OUT/relay.err" || fail "the room was not opened from home A's router"
grep -q '10.0.2.1 calls room .* as joiner$' "$OUT/relay.err" || fail "the joiner did not come from home B's router"
if grep -q '192\.168\.' "$OUT/relay.err"; then fail "the relay saw a home's own address"; fi

kill -TERM "$RELAY_PID"
rc=0; wait "$RELAY_PID" || rc=$?
[ "$rc" = 0 ] || fail "the relay did not end cleanly on SIGTERM (status $rc)"
grep -q 'stopped' "$OUT/relay.err" || fail "the relay did not say it stopped"
echo "PASS: a battle by code between two homes behind NAT, watched, every replay plays again"
