#!/usr/bin/env bash
# Takes the launcher in each of its states from the real program, in a
# private Xvfb driven with xdotool as the window tests do, into
# OUT_DIR/launcher/ beside the gallery's pictures: at rest, the computer
# two-player side chosen, the computer
# opponent's strengths open, hosting (waiting for a join), the kept games,
# and the games on the network. The launcher comes up at the size it takes
# on this desktop (LAUNCHER_SCALE, when set, asks for another one); the
# pictures are the window alone.
# Usage: scripts/launcher_gallery.sh OUT_DIR [GAME_DIR]   (default: build/game)
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 OUT_DIR [GAME_DIR]" >&2; exit 2; }
OUT="$1/launcher"
GAME_DIR=${2:-$ROOT/build/game}
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/lib_1p.sh"
mkdir -p "$OUT"
e1p_script_start "$GAME_DIR"
export VENDRIX_LAUNCHER_SCALE="${LAUNCHER_SCALE:-}"
# A port of its own, so that hosting here meets no other run.
export VENDRIX_PORT_BASE=$((20000 + RANDOM % 20000))
e2e_start_game
# The launcher's window, whatever its size: the one window the program has.
for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name '^Vendrix$' 2>/dev/null | head -n 1 || true)
    [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || e2e_fail "no launcher window"
eval "$(xdotool getwindowgeometry --shell "$win")"
# Clicks below are in the dialog's layout units, 332 across.
SCALE_NUM=$WIDTH SCALE_DEN=332
e2e_log "launcher ${WIDTH}x${HEIGHT}"
# shot NAME: the launcher window and what opens over it (inside it).
shot() {
    sleep 0.4
    import -window "$win" "$OUT/$1.png"
    e2e_log "$OUT/$1.png"
}
# click X Y: as e2e_click, with time for the dialog to see the pointer
# arrive before the button goes down and to answer after it comes up.
click() {
    local ox oy
    read -r ox oy < <(e2e_window_origin "$win")
    xdotool mousemove $((ox + $1 * SCALE_NUM / SCALE_DEN)) $((oy + $2 * SCALE_NUM / SCALE_DEN))
    sleep 0.3
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep 0.3
}
# The two-player box's controls, in window coordinates.
box_x=4 box_y=92
xdotool mousemove 0 0
shot 1-idle
click $((194 + 16)) 40  # Game: 2 Player
xdotool mousemove 0 0
shot 2-two-player
click $((box_x + 200 + 42)) $((box_y + 62 + 14))  # Host
xdotool mousemove 0 0
shot 3-hosting
click $((box_x + 200 + 42)) $((box_y + 62 + 14))  # Host again: stop
xdotool mousemove 0 0
click $((101 + 24)) $((62 + 12))  # Replays
xdotool mousemove 0 0
shot 4-replays
click $((249 + 37)) $((222 + 12))  # Close
click $((box_x + 138 + 9)) $((box_y + 66 + 10))  # games on this network
xdotool mousemove 0 0
shot 5-games-on-network
click $((249 + 37)) $((222 + 12))  # Close
click $((box_x + 278 + 20)) $((box_y + 94 + 12))  # the strength list
shot 6-computer-strengths
e2e_key Escape
kill "$E2E_GAME_PID" 2>/dev/null
wait "$E2E_GAME_PID" 2>/dev/null
E2E_GAME_PID=""
