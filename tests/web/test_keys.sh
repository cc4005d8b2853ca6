#!/usr/bin/env bash
# A game key bound anew on the page's options screen moves the piece, the
# old key does not, and the binding survives a reload (keys.mjs).
#   test_keys.sh WEB_DIR BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"
"${NODE[@]}" "$here/keys.mjs" "$web_dir" "$2/web-shots/keys"
