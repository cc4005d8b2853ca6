# Shared by the web tests: where the web build is, and the skip when it was
# switched off on purpose (VENDRIX_WEB=OFF). A web build that should be there
# and is not is a failure, not a skip.
#   . lib.sh WEB_DIR
web_dir=$1
if [ "${VENDRIX_WEB:-ON}" = "OFF" ]; then
  echo "SKIPPED: the web build is switched off (VENDRIX_WEB=OFF); make web builds it"
  exit 77
fi
if [ ! -f "$web_dir/vendrix.wasm" ] || [ ! -f "$web_dir/vendrix-sim.js" ]; then
  echo "FAIL: no web build in $web_dir (make web builds it; VENDRIX_WEB=OFF leaves the web tests out)"
  exit 1
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
src_dir=$(cd "$here/../.." && pwd)
# shellcheck source=../../scripts/web/env.sh
. "$src_dir/scripts/web/env.sh"
# node 20 has its WebSocket client behind a flag (node 22 without it).
NODE=(node)
if node -e 'process.exit(typeof WebSocket === "undefined" ? 0 : 1)'; then NODE=(node --experimental-websocket); fi
export NODE_NO_WARNINGS=1
