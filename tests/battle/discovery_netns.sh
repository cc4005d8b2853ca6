#!/usr/bin/env bash
# Finding games between computers: network namespaces made here, three on
# one bridge and one on a bridge of its own, with the real vendrix-bot
# hosting and joining and vendrix-sim --discover listening. Needs root; says
# so and is skipped otherwise. Everything it makes is removed on the way out,
# whatever happened.
#
#   discovery_netns.sh VENDRIX_BOT VENDRIX_SIM
set -euo pipefail

BOT=$1
SIM=$2
SKIP=77

if [ "$(id -u)" != 0 ]; then
    echo "SKIP: discovery between network namespaces needs root (ip netns)"
    exit $SKIP
fi
if ! command -v ip >/dev/null; then
    echo "SKIP: the ip command (iproute2) is not installed"
    exit $SKIP
fi

TAG=vxd$$
SW=${TAG}sw  # holds the two bridges, so nothing is added to this computer's own namespace
NS_HOST=${TAG}a NS_JOIN=${TAG}b NS_LOOK=${TAG}c NS_APART=${TAG}d
MADE=()
PIDS=()
OUT=$(mktemp -d)

# A namespace lives on while a process is in it, even once its name is
# deleted: whatever still runs in ours is ended first.
cleanup() {
    local pid ns i
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for ns in "${MADE[@]}"; do
        for pid in $(ip netns pids "$ns" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
    done
    for ((i = 0; i < 50; i++)); do
        pid=""
        for ns in "${MADE[@]}"; do pid+=$(ip netns pids "$ns" 2>/dev/null); done
        [ -z "$pid" ] && break
        sleep 0.1
    done
    for ns in "${MADE[@]}"; do
        for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null || true; done
    done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    for ns in "${MADE[@]}"; do ip netns del "$ns" 2>/dev/null || true; done
    rm -rf "$OUT"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$OUT"/*.err; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
    exit 1
}

# Test addresses of the documentation ranges, which exist only in here.
make_ns() {  # name bridge address
    ip netns add "$1"
    MADE+=("$1")
    ip -n "$1" link set lo up
    # No duplicate-address wait: the link-local IPv6 address is usable at once.
    ip netns exec "$1" sh -c 'for c in all default; do echo 0 >/proc/sys/net/ipv6/conf/$c/accept_dad; done'
    ip -n "$1" link add eth0 type veth peer name "p$1" netns "$SW"
    ip -n "$SW" link set "p$1" master "$2" up
    ip -n "$1" addr add "$3" brd + dev eth0
    ip -n "$1" link set eth0 up
}

if ! ip netns add "$SW"; then
    echo "SKIP: this machine does not let root make network namespaces"
    exit $SKIP
fi
MADE+=("$SW")
for br in br0 br1; do
    ip -n "$SW" link add "$br" type bridge
    ip -n "$SW" link set "$br" up
done
make_ns "$NS_HOST" br0 198.51.100.1/24
make_ns "$NS_JOIN" br0 198.51.100.2/24
make_ns "$NS_LOOK" br0 198.51.100.3/24
make_ns "$NS_APART" br1 203.0.113.1/24

# Inside the namespaces every interface may be used: they have only these.
CLEAN_ENV=(env -u VENDRIX_DISCOVERY_INTERFACES -u VENDRIX_DISCOVERY_PORT -u VENDRIX_PORT_BASE)
run_in() {  # namespace command...
    local ns=$1
    shift
    ip netns exec "$ns" "${CLEAN_ENV[@]}" "$@"
}

# The one game heard in `ns` whose state is `state`, as a JSON line, within a few tries.
heard() {  # ns state
    local i
    for i in 1 2 3 4 5 6 7 8; do
        run_in "$1" "$SIM" --discover --seconds 2 >"$OUT/heard" 2>>"$OUT/sim.err" || fail "vendrix-sim --discover in $1"
        if grep -q "\"state\":\"$2\"" "$OUT/heard"; then
            cat "$OUT/heard"
            return 0
        fi
    done
    fail "no $2 game heard in $1 (last heard: $(cat "$OUT/heard"))"
}

expect_game() {  # line state
    local line=$1
    for want in "\"state\":\"$2\"" '"position":21' '"port":47021' '"mode":"A"' '"address":"198.51.100.1"'; do
        case $line in *"$want"*) ;; *) fail "expected $want in $line" ;; esac
    done
    # Heard over IPv6 link-local multicast too, from the host's side of the link.
    case $line in *'"fe80::'*'%eth0"'*) ;; *) fail "not heard over IPv6: $line" ;; esac
}

hears_nothing() {  # ns
    run_in "$1" "$SIM" --discover --seconds 2 >"$OUT/apart" 2>>"$OUT/sim.err" || fail "vendrix-sim --discover in $1"
    [ ! -s "$OUT/apart" ] || fail "heard across the bridges: $(cat "$OUT/apart")"
}

ip netns exec "$NS_HOST" "${CLEAN_ENV[@]}" "$BOT" --host --announce --position 21 --timeout 60 >"$OUT/host.out" 2>"$OUT/host.err" &
PIDS+=($!)
line=$(heard "$NS_LOOK" waiting)
[ "$(wc -l <"$OUT/heard")" = 1 ] || fail "one game expected: $(cat "$OUT/heard")"
expect_game "$line" waiting
hears_nothing "$NS_APART"
echo "waiting host heard: $line"

ip netns exec "$NS_JOIN" "${CLEAN_ENV[@]}" "$BOT" --join 198.51.100.1 --position 21 --timeout 30 >"$OUT/join.out" 2>"$OUT/join.err" &
PIDS+=($!)
line=$(heard "$NS_LOOK" playing)
[ "$(wc -l <"$OUT/heard")" = 1 ] || fail "the battle is one game: $(cat "$OUT/heard")"
expect_game "$line" playing
hears_nothing "$NS_APART"
echo "running battle heard: $line"
echo "1 passed, 0 failed"
