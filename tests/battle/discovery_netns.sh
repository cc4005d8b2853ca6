#!/usr/bin/env bash
# Finding games between computers: network namespaces made here, three on
# one bridge and one on a bridge of its own, with the real vendrix-bot
# hosting and joining and vendrix-sim --discover listening; then a flood of
# queries, and faked queries sent to a host on two links. Needs root; says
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
NS_HOST=${TAG}a NS_JOIN=${TAG}b NS_LOOK=${TAG}c NS_APART=${TAG}d NS_TWO=${TAG}e
MADE=()
PIDS=()
OUT=$(mktemp -d)

# shellcheck source=../netns_cleanup.sh
source "$(dirname "$0")/../netns_cleanup.sh"

fail() {
    echo "FAIL: $*" >&2
    for f in "$OUT"/*.err; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
    exit 1
}

# Test addresses of the documentation ranges, which exist only in here.
make_ns() {  # name bridge address [brd]
    ip netns add "$1"
    MADE+=("$1")
    ip -n "$1" link set lo up
    # No duplicate-address wait: the link-local IPv6 address is usable at once.
    ip netns exec "$1" sh -c 'for c in all default; do echo 0 >/proc/sys/net/ipv6/conf/$c/accept_dad; done'
    add_link "$1" eth0 "$2" "$3" "${4-brd +}"
}
add_link() {  # namespace interface bridge address [brd]
    ip -n "$1" link add "$2" type veth peer name "p$1$2" netns "$SW"
    ip -n "$SW" link set "p$1$2" master "$3" up
    # shellcheck disable=SC2086 # "brd +" is two words, or none
    ip -n "$1" addr add "$4" ${5-} dev "$2"
    ip -n "$1" link set "$2" up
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
# The host's address is given without a broadcast address ("brd"), as
# `ip addr add A/24` leaves it: its subnet's is worked out from the prefix.
make_ns "$NS_HOST" br0 198.51.100.1/24 ""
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
    for want in "\"state\":\"$2\"" '"position":21' '"port":47021' '"mode":"A"' '"198.51.100.1"'; do
        case $line in *"$want"*) ;; *) fail "expected $want in $line" ;; esac
    done
    # Heard over IPv6 link-local multicast too, from the host's side of the
    # link; Join takes whichever address was heard first.
    case $line in *'"fe80::'*'%eth0"'*) ;; *) fail "not heard over IPv6: $line" ;; esac
    case $line in *'"address":"198.51.100.1"'* | *'"address":"fe80::'*) ;; *) fail "a strange address: $line" ;; esac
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

# Ten thousand queries a second from beside the listener, to everybody on the
# link: the listener reads them all away and still hears the game each time.
run_in "$NS_JOIN" python3 - <<'PY' &
import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
end = time.time() + 12
while time.time() < end:
    for _ in range(100):
        s.sendto(b"VXD\x01Q", ("198.51.100.255", 47000))
    time.sleep(0.01)
PY
FLOOD=$!
PIDS+=("$FLOOD")
sleep 0.5
for run in 1 2 3; do
    run_in "$NS_LOOK" "$SIM" --discover --seconds 2 >"$OUT/flooded" 2>>"$OUT/sim.err" || fail "vendrix-sim --discover under a flood"
    grep -q '"state":"playing"' "$OUT/flooded" || fail "a query flood hid the game in run $run: $(cat "$OUT/flooded")"
done
kill -0 "$FLOOD" 2>/dev/null || fail "the flood ended before the listener was done"
kill "$FLOOD" 2>/dev/null || true
echo "the game heard through a flood of queries"

# A host on two links. A query faked with a sender of one link arriving on
# the other is not answered (the answer would cross to the first link); a
# real one is. The faked sender's address is taken by a listener on the
# first link, which would get any answer that crossed.
make_ns "$NS_TWO" br0 198.51.100.5/24
add_link "$NS_TWO" eth1 br1 203.0.113.5/24 "brd +"
run_in "$NS_TWO" sh -c 'for c in all default eth0 eth1; do echo 0 >/proc/sys/net/ipv4/conf/$c/rp_filter; done'
ip -n "$NS_APART" addr add 198.51.100.77/32 dev eth0
ip -n "$NS_LOOK" addr add 198.51.100.77/32 dev eth0
ip netns exec "$NS_TWO" "${CLEAN_ENV[@]}" "$BOT" --host --announce --position 22 --timeout 60 >"$OUT/two.out" 2>"$OUT/two.err" &
PIDS+=($!)
run_in "$NS_LOOK" python3 - >"$OUT/crossed" <<'PY' &
import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("198.51.100.77", 40077))
s.settimeout(0.2)
got, end = 0, time.time() + 6
while time.time() < end:
    try:
        s.recvfrom(256)
        got += 1
    except socket.timeout:
        pass
print(got)
PY
CROSSED=$!
PIDS+=("$CROSSED")
sleep 1.5
run_in "$NS_APART" python3 - <<'PY' || fail "the faked queries could not be sent"
import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("198.51.100.77", 40077))
for _ in range(200):
    s.sendto(b"VXD\x01Q", ("203.0.113.5", 47000))
    time.sleep(0.01)
PY
answered=$(run_in "$NS_LOOK" python3 - <<'PY'
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("198.51.100.3", 0))
s.settimeout(1)
s.sendto(b"VXD\x01Q", ("198.51.100.5", 47000))
try:
    print(len(s.recvfrom(256)[0]))
except socket.timeout:
    print(0)
PY
)
wait "$CROSSED" || true
[ "$answered" -gt 0 ] || fail "the host on two links did not answer a real query"
[ "$(cat "$OUT/crossed")" = 0 ] || fail "$(cat "$OUT/crossed") answers to faked queries crossed to the other link"
echo "faked queries unanswered, a real one answered"
echo "1 passed, 0 failed"
