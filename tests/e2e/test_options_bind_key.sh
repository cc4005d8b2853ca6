#!/usr/bin/env bash
# Binding a key on the options screen: a click on a binding shows
# "PRESS-KEY", the next key held becomes the binding and is written to
# "keys.cfg", the screen is the menu again and Escape still ends the program.
# Usage: test_options_bind_key.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
e2e_init "$1" "$2"

e1p_private_game
rm -f "$E2E_GAME_DIR/keys.cfg"
e1p_start_to_options

# "Next" (the eighth binding), then the picture where PRESS-KEY is written.
e1p_point_into "$E1P_WIN" 417 240 657 269
before=$(e1p_shot "$E1P_WIN" bind-before)
e1p_press_button 1
sleep 0.5
during=$(e1p_shot "$E1P_WIN" bind-during)
e1p_region_changed "$before" "$during" 250 250 300 60 || e2e_fail "no PRESS-KEY after the click ($during)"
[ ! -e "$E2E_GAME_DIR/keys.cfg" ] || e2e_fail "keys.cfg written before a key was pressed"

e2e_key a  # scan code 30
for ((i = 0; i < 20; i++)); do
    [ -s "$E2E_GAME_DIR/keys.cfg" ] && break
    sleep 0.2
done
[ -s "$E2E_GAME_DIR/keys.cfg" ] || e2e_fail "no keys.cfg after the key"
next=$(od -An -tx1 -j14 -N2 "$E2E_GAME_DIR/keys.cfg" | tr -d ' ')
[ "$next" = 001e ] || e2e_fail "keys.cfg binds Next to $next, not 001e (A)"
e2e_log "Next bound to A and saved"

sleep 0.3
after=$(e1p_shot "$E1P_WIN" bind-after)
e1p_region_changed "$during" "$after" 250 250 300 60 || e2e_fail "PRESS-KEY stayed after the key ($after)"
e1p_quit_program
echo "PASS"
