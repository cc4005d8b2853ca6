#!/usr/bin/env bash
# A battle against the computer from the launcher, as a player has it:
# "2 Player", "Window Full", strength 3, "vs Computer". The program hosts
# and starts vendrix-bot beside itself, which joins; past the title pages
# "MODE - C" and START on the options screen, and the human side drops
# every piece where it comes in until it tops out, so the game ends with the
# computer's win. Escape on the options screen then ends the program with
# status 0 and the computer's program with it. The program writes what it
# does to VENDRIX_TRACE.
# Usage: test_bot_launcher.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_extra.sh"
e2e_init "$1" "$2"
CASE="vs computer"
[ -x "$E2E_GAME_DIR/vendrix-bot" ] || e2e_fail "no vendrix-bot beside the game (build the vendrix-bot target)"
ex_fresh_folder bot

# parent_of PID: its parent's id, from /proc (after the name, which may
# hold blanks and brackets, come the state and the parent).
parent_of() {
    local stat ppid
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
    read -r _ ppid _ <<<"${stat##*) }"
    echo "$ppid"
}
# children_of PID: the ids of its children.
children_of() {
    local dir
    for dir in /proc/[0-9]*; do
        [ "$(parent_of "${dir#/proc/}")" = "$1" ] && echo "${dir#/proc/}"
    done
    return 0
}

BOT_PID=""
bot_cleanup() {
    # Only a computer player that is still our program's child is ours to end.
    [ -n "$BOT_PID" ] && [ -n "$E2E_GAME_PID" ] && [ "$(parent_of "$BOT_PID")" = "$E2E_GAME_PID" ] &&
        kill "$BOT_PID" 2>/dev/null
    e2e_cleanup
}
trap bot_cleanup EXIT

TRACE="$E2E_TMP/game.trace"
wait_trace() {
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        grep -q -- "$1" "$TRACE" 2>/dev/null && return 0
        ex_running || e2e_fail "the program ended while waiting for '$1': $(grep -v ALSA "$E2E_TMP/vendrix.log")"
        sleep 0.1
    done
    e2e_fail "no '$1' in the trace within $2 s; the trace ends: $(tail -n 5 "$TRACE" 2>/dev/null | tr '\n' '|')"
}

export VENDRIX_TRACE="$TRACE"
e2e_start_game
launcher=$(e2e_wait_window 332 256)
e2e_click "$launcher" 209 38 # "2 Player"
e2e_click "$launcher" 19 60  # "Window Full"
sleep 0.2
# The strength list opens above its box (there is no room below): its
# third entry, the second from the bottom.
e2e_click "$launcher" 300 199
sleep 0.3
e2e_shot bot-launcher-strengths
e2e_click "$launcher" 250 161
sleep 0.3
e2e_shot bot-launcher-chosen
e2e_click "$launcher" 221 199 # "vs Computer"

game=$(e2e_wait_window 800 600 20)
BOT_PID=$(children_of "$E2E_GAME_PID" | head -n 1)
[ -n "$BOT_PID" ] || e2e_fail "no computer player runs beside the program"
args=$(tr '\0' ' ' <"/proc/$BOT_PID/cmdline")
e2e_log "computer player $BOT_PID: $args"
[[ "$args" == *"/vendrix-bot --join localhost "*"--level 3 "* ]] || e2e_fail "not the chosen opponent: $args"

# A held key passes both title pages.
xdotool keydown space
wait_trace '^screen options' 25
xdotool keyup space
# The pointer starts under the chat line, which hides it from a screenshot.
for ((i = 0; i < 10; i++)); do xdotool mousemove_relative -- 10 10; sleep 0.05; done
# The host's choice of mode: C, where every piece comes from the top.
ex_point_into "$game" 551 307 709 339
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1
# START by way of the free space left of "P2-READY..", whose white letters
# would hide the pointer from the screenshots.
ex_point_into "$game" 150 490 300 535
ex_options_start "$game"
wait_trace '^screen maingame' 20
e2e_log "the battle runs"

# Nobody steers: every piece is dropped where it enters, so the stack
# reaches the top within seconds. (A soft drop held over from one piece
# holds the next one still, so it is let go now and then.)
for ((i = 0; i < 120; i++)); do
    grep -q '^sent kaputt' "$TRACE" && break
    ex_running || break
    xdotool keydown Down
    sleep 0.4
    xdotool keyup Down
    sleep 0.05
done
e2e_shot bot-battle-end
grep -q '^sent kaputt' "$TRACE" ||
    e2e_fail "the human side did not top out within 60 s: $(grep -v '^hover\|^piece' "$TRACE" | tail -n 8 | tr '\n' '|')"
kill -0 "$BOT_PID" 2>/dev/null || e2e_fail "the computer player ended with the first game"
e2e_log "topped out, the computer won"

# Back on the options screen, Escape ends the program, and the computer's
# program ends with the battle.
wait_trace '^screen options' 30
ex_wait_pointer "$game" 15
e2e_key Escape
e2e_wait_exit 15
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC: $(grep -v ALSA "$E2E_TMP/vendrix.log")"
for ((i = 0; i < 50; i++)); do
    [ -d "/proc/$BOT_PID" ] || break
    sleep 0.1
done
[ ! -d "/proc/$BOT_PID" ] || e2e_fail "the computer player $BOT_PID still runs after the program ended"
BOT_PID=""
echo "PASS"
