#!/usr/bin/env bash
# A browser joins a battle that the desktop's computer player hosts, through
# websockify (a WebSocket-to-TCP bridge beside the host), and plays it to
# its end (join.mjs); both sides' replays play again on the desktop.
# Loopback only.
#   test_join.sh WEB_DIR BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"
build=$2
out=$build/web-shots/join
rm -rf "$out"
mkdir -p "$out/bot"
command -v websockify >/dev/null || { echo "FAIL: no websockify (scripts/web/build-deps installs it)"; exit 1; }

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

# A port base of this run's own (the host's watchers take the hundred above
# its battle ports), and the bridge above those,
# both free now.
in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
position=47
for _ in $(seq 20); do
  base=$((30000 + (RANDOM % 250) * 100))
  bridge_port=$((base + 250))
  in_use $((base + position)) || in_use $bridge_port || break
done
VENDRIX_PORT_BASE=$base timeout 400 "$build/game/vendrix-bot" --host --position $position --mode c --level 1 \
  --games 1 --data "$build/game" --replays "$out/bot" >"$out/bot.txt" 2>"$out/bot.err" &
bot=$!
pids+=($bot)
websockify 127.0.0.1:$bridge_port 127.0.0.1:$((base + position)) >"$out/websockify.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  in_use $bridge_port && break
  sleep 0.1
done

"${NODE[@]}" "$here/join.mjs" "$web_dir" "ws://127.0.0.1:$bridge_port/" "$out" ||
  { echo "--- bot"; cat "$out/bot.txt" "$out/bot.err"; echo "--- websockify"; tail -20 "$out/websockify.log"; exit 1; }
rc=0
wait $bot || rc=$?
[ $rc = 0 ] || { echo "FAIL: the host ended with status $rc"; cat "$out/bot.err"; exit 1; }
grep -Eq '^game 1: (win|loss)' "$out/bot.txt" || { echo "FAIL: no result from the host"; cat "$out/bot.txt"; exit 1; }
echo "host: $(cat "$out/bot.txt")"
for f in "$out/page.vxr" "$out"/bot/*.vxr; do
  "$build/vendrix-sim" --replay "$f" >/dev/null || { echo "FAIL: $f does not play again to its recorded end"; exit 1; }
  echo "ok: $(basename "$f") plays again on the desktop"
done
