#!/usr/bin/env bash
# A one-player game from start-up to its end in a real window: the launcher
# ("Window Full", START), both title pages skipped with a key, "MODE - C"
# and "LEVEL" clicked with the pointer the options screen draws, START, a
# few seconds of play with the arrow keys, Escape to pause and Escape to
# quit, the fade back to the options screen (a score of 0 stays below the
# tables' defaults), and Escape ends the program with status 0. Each stage
# is recognised on a screenshot of the window (in BUILD_DIR/e2e-shots/).
# Usage: test_oneplayer.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
e2e_init "$1" "$2"

e1p_private_game
e1p_start_to_options
idle=$(e1p_shot "$E1P_WIN" 1p-options-idle)

# "MODE - C": the item lights up under the pointer, and once clicked it is
# drawn in the chosen colour while "MODE - A" loses it.
# shellcheck disable=SC2086
e1p_point_into "$E1P_WIN" $E1P_MODEC
hover=$(e1p_shot "$E1P_WIN" 1p-hover-modec)
read -r _ _ idle_b < <(e1p_mean "$idle" 552 308 156 30)
read -r _ _ hover_b < <(e1p_mean "$hover" 552 308 156 30)
[ "$hover_b" -ge $((idle_b + 15)) ] || e2e_fail "MODE - C is not lit under the pointer (blue $idle_b -> $hover_b; $hover)"
e1p_press_button 1

# "LEVEL": the digit changes from 0 to 1 (both pictures taken under the
# pointer, so only the click differs).
# shellcheck disable=SC2086
e1p_point_into "$E1P_WIN" $E1P_LEVEL
before=$(e1p_shot "$E1P_WIN" 1p-level-before)
e1p_press_button 1
sleep 0.2
after=$(e1p_shot "$E1P_WIN" 1p-level-after)
e1p_region_changed "$before" "$after" 130 374 30 31 || e2e_fail "the LEVEL value did not change ($before, $after)"
read -r modec_r _ _ < <(e1p_mean "$after" 552 308 156 30)
read -r modea_r _ _ < <(e1p_mean "$after" 101 308 159 30)
[ "$modec_r" -ge $((modea_r + 20)) ] || e2e_fail "MODE - C is not the chosen mode (red C $modec_r, A $modea_r; $after)"
e2e_log "MODE - C chosen, LEVEL raised"

e1p_start_game
# A few seconds of play: the first piece comes in from the top and is
# steered and dropped, so that arm of the field looks different afterwards.
before=$(e1p_shot "$E1P_WIN" 1p-play-before)
for k in Left Left Right Down Up Left Down Right Right Down; do
    e2e_key "$k"
    sleep 0.25
done
after=$(e1p_shot "$E1P_WIN" 1p-play-after)
e1p_is_game "$after" || e2e_fail "no game screen after playing ($after)"
e1p_region_changed "$before" "$after" 310 30 180 180 || e2e_fail "nothing happened in the field's top arm while playing ($before, $after)"
e2e_log "played with the arrow keys"

e1p_quit_game
e1p_wait_for "$E1P_WIN" 1p-options-again 15 e1p_is_options >/dev/null
e2e_log "back on the options screen"
e1p_quit_program
# The game was kept as a replay in the (writable) program folder, and it
# plays again headless to the end it had.
replays=("$E2E_GAME_DIR"/replays/*-modec-*.vxr)
[ -f "${replays[0]}" ] || e2e_fail "no replay of the game in $E2E_GAME_DIR/replays"
"$E2E_BUILD_DIR/vendrix-sim" --replay "${replays[0]}" >/dev/null || e2e_fail "the replay does not play to its recorded end"
e2e_log "the game was kept as a replay that re-plays"
echo "PASS"
