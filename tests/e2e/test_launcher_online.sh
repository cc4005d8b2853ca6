#!/usr/bin/env bash
# Playing over the internet from the launcher, as a player has it: a relay
# on loopback and a computer player hosting through it; "Internet", the
# relay's address typed (and kept in the save folder), the bot's game on
# "Games on the internet", a wrong code refused in words, then the listed
# code chosen and "Join code": the game window opens.
# Usage: test_launcher_online.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_extra.sh"
e2e_init "$1" "$2"
RELAY=$E2E_BUILD_DIR/vendrix-relay
[ -x "$RELAY" ] || e2e_fail "no vendrix-relay in the build (build the vendrix-relay target)"
[ -x "$E2E_GAME_DIR/vendrix-bot" ] || e2e_fail "no vendrix-bot beside the game (build the vendrix-bot target)"
ex_fresh_folder online
rm -f "$E2E_GAME_DIR/relay.dat"

# A port of this test's own: the last of its two hundred.
RELAY_PORT=$((VENDRIX_PORT_BASE + 199))
"$RELAY" --listen 127.0.0.1:$RELAY_PORT 2>"$E2E_TMP/relay.log" &
e2e_track $!
"$E2E_GAME_DIR/vendrix-bot" --host-online 127.0.0.1:$RELAY_PORT --public --timeout 90 >"$E2E_TMP/bot.log" 2>&1 &
e2e_track $!
for ((i = 0; i < 100; i++)); do grep -q '^code: ' "$E2E_TMP/bot.log" && break; sleep 0.1; done
grep -q '^code: ' "$E2E_TMP/bot.log" || e2e_fail "the bot printed no code: $(cat "$E2E_TMP/bot.log")"
CODE=$(sed -n 's/^code: //p' "$E2E_TMP/bot.log")
e2e_log "the bot's code: $CODE"

e2e_start_game
launcher=$(e2e_wait_window 332 256)
e2e_click "$launcher" 304 74   # "Internet"
sleep 0.3
e2e_click "$launcher" 190 35   # the relay's address
xdotool type --delay 30 "127.0.0.1:$RELAY_PORT"
e2e_key Tab
ex_file_within "$E2E_GAME_DIR/relay.dat" "^127.0.0.1:$RELAY_PORT" ||
    e2e_fail "the relay's address was not saved: $(cat "$E2E_GAME_DIR/relay.dat" 2>/dev/null)"

# A wrong code is refused, and said so.
e2e_click "$launcher" 100 60   # the code box
xdotool type --delay 30 "0000-0000"
e2e_click "$launcher" 166 90   # "Join code"
ex_file_within "$E2E_TMP/relay.log" 'gave a code that opens nothing' || e2e_fail "the wrong code did not reach the relay"
sleep 0.5
e2e_shot launcher-online-refused

e2e_click "$launcher" 40 238   # "Refresh": the bot's game on the list
sleep 3
e2e_click "$launcher" 100 133  # its row: the code into the box
sleep 0.3
e2e_shot launcher-online-listed
e2e_click "$launcher" 166 90   # "Join code"
game=$(e2e_wait_window 800 600 20)
e2e_log "joined $CODE through the relay: window $game"
grep -q "calls room $CODE as joiner" "$E2E_TMP/relay.log" || e2e_fail "the join did not go through the relay"
e2e_close_window "$game"
e2e_wait_exit 15
echo "PASS"
