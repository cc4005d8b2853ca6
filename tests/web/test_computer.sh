#!/usr/bin/env bash
# vs Computer inside the page (computer.mjs): a battle starts against each
# of the four strengths, the one against strength 4 is played to its end,
# and the page's replay of it plays again on the desktop.
#   test_computer.sh WEB_DIR BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"
build=$2
out=$build/web-shots/computer
rm -rf "$out"
for s in 1 2 3; do "${NODE[@]}" "$here/computer.mjs" "$web_dir" $s "$out" start; done
"${NODE[@]}" "$here/computer.mjs" "$web_dir" 4 "$out"
"$build/vendrix-sim" --replay "$out/page.vxr" >/dev/null || { echo "FAIL: the page's replay does not play again to its recorded end"; exit 1; }
echo "ok: the page's replay of the battle plays again on the desktop"
