#!/usr/bin/env bash
# The name entry at the end of a one-player game, in a real window: with a
# "hiscores.dat" whose mode A table ends with a score of 0, a mode A game
# quit at once (its score 0 is not below the lowest entry) leads to the name
# entry; "A", "B", "C" are typed (three characters complete the name), the
# fade brings back the options screen, Escape ends the program with status
# 0, and the file holds the name ABC at mode A's fifth place, every other
# byte as it was.
# Usage: test_oneplayer_hiscore.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
e2e_init "$1" "$2"

e1p_private_game
hiscore_file dru >"$E2E_GAME_DIR/hiscores.dat"
hiscore_file ABC >"$E2E_TMP/expected.dat"
[ "$(wc -c <"$E2E_GAME_DIR/hiscores.dat")" = 126 ] || e2e_fail "the prepared hiscores.dat is not 126 bytes"

e1p_start_to_options
e1p_start_game  # mode A, level 0: the start-up settings
e1p_quit_game
e1p_wait_for "$E1P_WIN" 1p-hiscore 10 e1p_is_hiscore >/dev/null
e2e_log "name entry shown"

# Keys typed while the screen fades in are ignored, so wait until it has
# stood still for a moment.
sleep 1.6
before=$(e1p_shot "$E1P_WIN" 1p-name-empty)
e2e_key a
sleep 0.1
e2e_key b
sleep 0.3
typed=$(e1p_shot "$E1P_WIN" 1p-name-ab)
# Place 5's name field: the typed letters in the highlight colour darken
# its light panel.
read -r r0 _ _ < <(e1p_mean "$before" 205 385 90 40)
read -r r1 _ _ < <(e1p_mean "$typed" 205 385 90 40)
[ "$r1" -le $((r0 - 20)) ] || e2e_fail "no name appears at place 5 (red $r0 -> $r1; $before, $typed)"
e2e_key c
# The fade's black is short: on a busy machine it may fall between two
# screenshots, and then the trace has to show the change of screen.
e1p_poll "$E1P_WIN" 1p-name-fade 10 e1p_is_black ||
    [ "$(grep '^screen ' "$VENDRIX_TRACE" | tail -n 1)" = "screen options" ] ||
    e2e_fail "no fade after the name (last picture $E2E_SHOTS/1p-name-fade.png)"
e1p_wait_for "$E1P_WIN" 1p-options-again 15 e1p_is_options >/dev/null
e2e_log "ABC typed, back on the options screen"
e1p_quit_program

cmp -l "$E2E_TMP/expected.dat" "$E2E_GAME_DIR/hiscores.dat" >&2 ||
    e2e_fail "hiscores.dat is not as expected: $(od -An -tu1 "$E2E_GAME_DIR/hiscores.dat" | tr -s ' \n' ' ')"
e2e_log "hiscores.dat holds ABC at mode A's place 5"
echo "PASS"
