#!/usr/bin/env bash
# The real program in a real window: the launcher comes up, START opens the
# 800x600 game window, closing that window ends the program with status 0.
# Then the launcher closed before START, and "Window Half" ended by SIGTERM.
# Usage: test_launch.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"
e2e_private_game launch

# START and close the game window.
e2e_start_game
launcher=$(e2e_wait_window 332 256)
e2e_shot launch-launcher
e2e_click "$launcher" $((108 + 37)) $((14 + 12))  # START
game=$(e2e_wait_window 800 600)
sleep 1  # a few dozen ticks of the title
e2e_shot launch-game
others=$(xdotool search --onlyvisible --name "^Vendrix$" | grep -vx "$game" || true)
[ -z "$others" ] ||
    e2e_fail "the launcher is still shown after START (game [$game]): $others $(for w in $others; do xdotool getwindowgeometry $w; done)"
e2e_close_window "$game"
e2e_wait_exit 10
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC after closing the game window; output: $(cat "$E2E_TMP/vendrix.log")"
e2e_log "game window closed, exit status 0"

# Closing the launcher before START ends the program too.
e2e_start_game
launcher=$(e2e_wait_window 332 256)
e2e_close_window "$launcher"
e2e_wait_exit 10
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC after closing the launcher"
e2e_log "launcher closed, exit status 0"

# "Window Half" gives a 400x300 game window; SIGTERM ends it through the
# same close as the window's button.
e2e_start_game
launcher=$(e2e_wait_window 332 256)
e2e_click "$launcher" 40 77  # "Window Half", the third display item
e2e_click "$launcher" $((108 + 37)) $((14 + 12))
e2e_wait_window 400 300 >/dev/null
e2e_shot launch-half
kill -TERM "$E2E_GAME_PID"
e2e_wait_exit 10
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC after SIGTERM"
e2e_log "Window Half, SIGTERM, exit status 0"
echo "PASS"
