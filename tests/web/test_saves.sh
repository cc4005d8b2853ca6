#!/usr/bin/env bash
# Saves survive a reload of the page (saves.mjs).
#   test_saves.sh WEB_DIR BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"
"${NODE[@]}" "$here/saves.mjs" "$web_dir"
