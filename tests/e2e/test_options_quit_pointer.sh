#!/usr/bin/env bash
# The options screen draws its own pointer and hides the system one; once
# Escape starts the fade that ends the program, the system pointer is back
# over the window for the rest of the fade (about a second), and the program
# ends with status 0. The pointer's image is read from the X server itself.
# Usage: test_options_quit_pointer.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
e2e_init "$1" "$2"
e2e_build_cursor_state

e1p_private_game
e1p_start_to_options
xdotool mousemove --window "$E1P_WIN" 400 300
sleep 0.2
state=$("$E2E_CURSOR_STATE" "$E1P_WIN")
[ "$state" = blank ] || e2e_fail "the system pointer over the options screen is $state, not hidden"
e2e_log "options screen: the system pointer is hidden"

# Watched from beside the quit, until the window goes. SDL itself shows the
# pointer for an instant while it shuts down, so one sighting proves nothing
# about the fade: it has to be seen on several polls.
(
    end=$((SECONDS + 20))
    while [ "$SECONDS" -lt "$end" ]; do
        s=$("$E2E_CURSOR_STATE" "$E1P_WIN") || break
        echo "$s"
        [ "$s" != gone ] || break
        sleep 0.04
    done
) >"$E2E_TMP/cursor-states" &
watcher=$!
e1p_quit_program
wait "$watcher"

seen=$(uniq -c "$E2E_TMP/cursor-states" | awk '{ printf "%s%s x%s", sep, $2, $1; sep = ", " }')
e2e_log "pointer over the window from before Escape to the end: $seen"
visible=$(grep -cx visible "$E2E_TMP/cursor-states" || true)
[ "$visible" -ge 5 ] || e2e_fail "the system pointer did not come back during the quit fade (polls: $seen)"
echo "PASS"
