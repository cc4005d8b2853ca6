#!/usr/bin/env bash
# A scripted mode A game in the page (play.mjs): its screenshots at fixed
# ticks equal the desktop's drawing of the same ticks of the replay the page
# kept, and that replay plays again on the desktop to its recorded end.
#   test_play.sh WEB_DIR BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"
build=$2
out=$build/web-shots/play
rm -rf "$out"
"${NODE[@]}" "$here/play.mjs" "$web_dir" "$out"
args=()
while read -r ticks file; do args+=("$ticks:$file"); done <"$out/shots.txt"
"$build/vendrix-web-frames" "$build/game" "$out/game.vxr" "${args[@]}"
"$build/vendrix-sim" --replay "$out/game.vxr" >/dev/null || { echo "FAIL: the page's replay does not play again on the desktop to its recorded end"; exit 1; }
echo "ok: the page's replay plays again on the desktop to its recorded end"
