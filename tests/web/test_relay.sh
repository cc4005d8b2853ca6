#!/usr/bin/env bash
# The page plays through a relay that the test starts on loopback, over the
# relay's WebSocket port (relay.mjs): it joins, from the relay's list of
# public games, a battle that the desktop's computer player hosts there; it
# hosts a battle that the desktop's computer player joins by the code the
# page shows, watched from the desktop by the same code; and it watches by
# code a battle between two desktop computer players. Every replay, the
# watcher's copies included, plays again on the desktop, and the watcher's
# copies are the players' own.
#   test_relay.sh WEB_DIR BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"
build=$2
out=$build/web-shots/relay
rm -rf "$out"
mkdir -p "$out/join/bot" "$out/host/bot" "$out/host/watch" "$out/watch"
[ -x "$build/vendrix-relay" ] || { echo "FAIL: no $build/vendrix-relay"; exit 1; }

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT
fail() {
  echo "FAIL: $1"
  for f in "$out"/relay.err "$out"/*/*.txt "$out"/*/*.err; do [ -s "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }; done
  exit 1
}
replays_play() {
  for f in "$@"; do
    "$build/vendrix-sim" --replay "$f" >/dev/null 2>"$out/replay.err" || fail "$f does not play again to its recorded end"
    echo "ok: $(basename "$(dirname "$f")")/$(basename "$f") plays again on the desktop"
  done
}

"$build/vendrix-relay" --listen 127.0.0.1:0 --ws-listen 127.0.0.1:0 2>"$out/relay.err" &
pids+=($!)
for _ in $(seq 50); do
  grep -q 'listening on WebSocket' "$out/relay.err" && break
  sleep 0.1
done
port_of() { sed -n "s/.*listening on $1 127.0.0.1 port \([0-9]*\).*/\1/p" "$out/relay.err"; }
tcp=127.0.0.1:$(port_of TCP)
ws=127.0.0.1:$(port_of WebSocket)
[ "$tcp" != 127.0.0.1: ] && [ "$ws" != 127.0.0.1: ] || fail "the relay did not start"
# An address where no relay listens: a port free now.
in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
dead=$((20000 + RANDOM % 10000))
while in_use $dead; do dead=$((20000 + RANDOM % 10000)); done

# A desktop computer player hosting a mode C battle through the relay, its
# output in DIR/bot.txt and .err: sets bot (its process) and code (its room's).
#   host_online DIR [MORE OPTIONS]
host_online() {
  local dir=$1
  shift
  timeout 300 "$build/game/vendrix-bot" --host-online "$tcp" --mode c --level 1 --games 1 --data "$build/game" \
    "$@" >"$dir/bot.txt" 2>"$dir/bot.err" &
  bot=$!
  pids+=($bot)
  for _ in $(seq 100); do
    grep -q '^code: ' "$dir/bot.txt" && break
    sleep 0.1
  done
  code=$(sed -n 's/^code: //p' "$dir/bot.txt")
  [ -n "$code" ] || fail "the desktop host got no code"
}

# The page joins the desktop's room, a public one, from the relay's list.
host_online "$out/join" --public --replays "$out/join/bot"
"${NODE[@]}" "$here/relay.mjs" "$web_dir" "$ws" "$out/join" join "$code" || fail "the page's join"
wait $bot || fail "the desktop host ended with status $?"
grep -Eq '^game 1: (win|loss)' "$out/join/bot.txt" || fail "no result from the desktop host"
replays_play "$out/join/page.vxr" "$out"/join/bot/*.vxr

# The page hosts; a desktop watcher and then a desktop joiner come by its code.
"${NODE[@]}" "$here/relay.mjs" "$web_dir" "$ws" "$out/host" host "127.0.0.1:$dead" >"$out/host/page.txt" 2>&1 &
page=$!
pids+=($page)
for _ in $(seq 600); do
  [ -s "$out/host/code" ] && break
  kill -0 $page 2>/dev/null || break
  sleep 0.1
done
[ -s "$out/host/code" ] || { cat "$out/host/page.txt"; fail "the page showed no code"; }
code=$(cat "$out/host/code")
"$build/vendrix-sim" --watch-code "$code" --relay "$tcp" --watch-files "$out/host/watch" \
  >"$out/host/watch.txt" 2>"$out/host/watch.err" &
watcher=$!
pids+=($watcher)
sleep 0.5
timeout 300 "$build/game/vendrix-bot" --join-code "$code" --relay "$tcp" --level 1 --games 1 --data "$build/game" \
  --replays "$out/host/bot" >"$out/host/bot.txt" 2>"$out/host/bot.err" || fail "the desktop joiner's battle"
rc=0
wait $page || rc=$?
cat "$out/host/page.txt"
[ $rc = 0 ] || fail "the page's hosting"
for _ in $(seq 100); do
  kill -0 $watcher 2>/dev/null || break
  sleep 0.1
done
wait $watcher || fail "the desktop watcher ended with status $?"
replays_play "$out/host/page.vxr" "$out"/host/bot/*.vxr "$out/host/watch/host-1.vxr" "$out/host/watch/joiner-1.vxr"
cmp -s "$out/host/page.vxr" "$out/host/watch/host-1.vxr" || fail "the watcher's copy of the page's game differs from the page's"
cmp -s "$out"/host/bot/*.vxr "$out/host/watch/joiner-1.vxr" ||
  fail "the watcher's copy of the joiner's game differs from the joiner's"
echo "ok: the watcher's copies are the players' own"

# The page watches by code a battle between two desktop computer players.
host_online "$out/watch" --speed 6
"${NODE[@]}" "$here/relay.mjs" "$web_dir" "$ws" "$out/watch" watch "$code" >"$out/watch/page.txt" 2>&1 &
page=$!
pids+=($page)
# The joiner comes a little after the page has begun to watch (a page that
# comes later is shown the game so far, and passes too).
sleep 8
timeout 300 "$build/game/vendrix-bot" --join-code "$code" --relay "$tcp" --level 1 --games 1 --speed 6 \
  --data "$build/game" >"$out/watch/join.txt" 2>"$out/watch/join.err" || fail "the desktop joiner's battle"
rc=0
wait $page || rc=$?
cat "$out/watch/page.txt"
[ $rc = 0 ] || fail "the page's watching"
