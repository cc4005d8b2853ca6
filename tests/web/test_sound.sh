#!/usr/bin/env bash
# Sound plays in the page after the first click, and not before (sound.mjs).
#   test_sound.sh WEB_DIR BUILD_DIR
set -euo pipefail
. "$(dirname "$0")/lib.sh" "$1"
"${NODE[@]}" "$here/sound.mjs" "$web_dir"
