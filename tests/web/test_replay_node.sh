#!/usr/bin/env bash
# Replays recorded by the desktop program play again in WebAssembly (the
# simulator under node) to the same end state as on the desktop: the rules
# built by emscripten's clang take every tick the way the desktop's do.
#   test_replay_node.sh WEB_DIR BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"
native_sim=$2/vendrix-sim
status=0
for f in "$src_dir"/fuzz/corpus/replay/*.vxr; do
  want=$("$native_sim" --replay "$f" | tail -n1)
  got=$(node "$web_dir/vendrix-sim.js" --replay "$f" | tail -n1) || { echo "FAIL $f: web re-play failed"; status=1; continue; }
  if [ "$want" != "$got" ]; then
    echo "FAIL $(basename "$f"): the web re-play ends elsewhere"
    diff <(echo "$want" | tr ',' '\n') <(echo "$got" | tr ',' '\n') | head -20
    status=1
  else
    echo "ok $(basename "$f")"
  fi
done
exit $status
