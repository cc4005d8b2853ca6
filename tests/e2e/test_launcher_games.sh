#!/usr/bin/env bash
# Finding a game from the launcher, as a player has it: a computer player
# hosts on position 33 and announces itself (on the loopback interface, on a
# discovery port of this test's own); "2 Player", the "..." beside the name
# box, the game in "Games on this network", Choose, and Join connects to it
# without a name typed or the port bar touched: the game window opens.
# Usage: test_launcher_games.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_extra.sh"
e2e_init "$1" "$2"
[ -x "$E2E_GAME_DIR/vendrix-bot" ] || e2e_fail "no vendrix-bot beside the game (build the vendrix-bot target)"
ex_fresh_folder games

export VENDRIX_DISCOVERY_PORT=$((10000 + RANDOM % 10000))
e2e_log "discovery port $VENDRIX_DISCOVERY_PORT"
"$E2E_GAME_DIR/vendrix-bot" --host --announce --position 33 --timeout 60 >"$E2E_TMP/bot.log" 2>&1 &
BOT_PID=$!
e2e_track $BOT_PID

e2e_start_game
launcher=$(e2e_wait_window 332 256)
e2e_click "$launcher" 209 38  # "2 Player"
sleep 0.2
e2e_click "$launcher" 151 168 # "..." beside the name box
sleep 2
e2e_shot launcher-games
e2e_click "$launcher" 100 31  # the first game in the list
sleep 0.3
e2e_click "$launcher" 45 234  # Choose
sleep 0.3
e2e_shot launcher-games-chosen
e2e_click "$launcher" 76 198  # Join

game=$(e2e_wait_window 800 600 20)
e2e_log "joined the announced game: window $game"
grep -q '^127\.0\.0\.1' "$E2E_GAME_DIR/hostname.dat" 2>/dev/null ||
    e2e_fail "the name box did not keep the game's address: $(cat "$E2E_GAME_DIR/hostname.dat" 2>/dev/null)"
e2e_close_window "$game"
e2e_wait_exit 15
echo "PASS"
