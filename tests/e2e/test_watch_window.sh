#!/usr/bin/env bash
# Watching a battle from the launcher: two vendrix-bot sides play over
# loopback, the launcher's "Watch" with the host's name opens the watching
# window, which shows both sides while they play (screenshots) and, once the
# battle is over, gives the launcher back; closing that ends with status 0.
# Usage: test_watch_window.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_extra.sh"
e2e_init "$1" "$2"
BOT="$E2E_GAME_DIR/vendrix-bot"
[ -x "$BOT" ] || e2e_fail "no vendrix-bot beside the game (build the vendrix-bot target)"
ex_fresh_folder watch

BOTS=()
watch_cleanup() {
    local pid
    e2e_kill "${BOTS[@]}"
    for pid in "${BOTS[@]}"; do wait "$pid" 2>/dev/null || true; done
    e2e_cleanup
}
trap watch_cleanup EXIT

export VENDRIX_PORT_BASE=$((20000 + (RANDOM % 200) * 200))
e2e_log "port base $VENDRIX_PORT_BASE"
"$BOT" --host --mode c --level 1 --games 1 --speed 6 >"$E2E_TMP/host.log" 2>&1 &
BOTS+=($!)
sleep 0.3
"$BOT" --join 127.0.0.1 --level 1 >"$E2E_TMP/join.log" 2>&1 &
BOTS+=($!)

# The sound goes to a file, so that the test can hear whether there is any.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/sound.raw"
e2e_start_game
launcher=$(e2e_wait_window 332 256)
e2e_click "$launcher" 209 38  # "2 Player"
e2e_click "$launcher" 78 168  # the name box
xdotool keydown ctrl keydown a
sleep 0.1
xdotool keyup a keyup ctrl
xdotool type --delay 40 127.0.0.1
sleep 0.2
sleep 0.3
e2e_shot watch-launcher
e2e_click "$launcher" 131 198  # "Watch", beside "Join"

window=$(e2e_wait_window 800 600 20)
# Both halves come to hold a game (the bots pass their title pages first):
# neither stays one colour.
colours() { convert "$1" -crop "$2" +repage -unique-colors -format "%w" info:; }
for ((i = 0; i < 60; i++)); do
    shot=$(ex_window_shot "$window" watch-window)
    [ "$(colours "$shot" 400x300+0+150)" -gt 100 ] && [ "$(colours "$shot" 400x300+400+150)" -gt 100 ] && break
    sleep 1
done
[ "$i" -lt 60 ] || e2e_fail "the watching window did not show both sides' games"
e2e_log "both sides shown after about $i s"

# Silent until the watcher presses M; then the host side's game is heard.
loud() { od -An -v -tx1 "$SDL_DISKAUDIOFILE" 2>/dev/null | tr -s ' \n' '\n\n' | grep -vc '^\(00\)\?$' || true; }
[ "$(loud)" = 0 ] || e2e_fail "the watching window made a sound before M was pressed"
: >"$SDL_DISKAUDIOFILE"
xdotool keydown m
sleep 0.1
xdotool keyup m
for ((i = 0; i < 20; i++)); do
    [ "$(loud)" -gt 0 ] && break
    sleep 0.5
done
[ "$i" -lt 20 ] || e2e_fail "M did not turn the watching window's sound on"
e2e_shot watch-window-sound

# The battle ends: the window says so under the games and stays until the
# watcher closes it; then the launcher comes back.
for ((i = 0; i < 180; i++)); do
    kill -0 "${BOTS[0]}" 2>/dev/null || break
    sleep 1
done
[ "$i" -lt 180 ] || e2e_fail "the battle did not end"
sleep 5
window=$(e2e_wait_window 800 600 2)
shot=$(ex_window_shot "$window" watch-window-after)
[ "$(colours "$shot" 800x60+0+480)" -gt 2 ] || e2e_fail "the watching window says nothing of the end"
e2e_key Escape
launcher=$(e2e_wait_window 332 256 20)
e2e_close_window "$launcher"
e2e_wait_exit 10
[ "$E2E_RC" = 0 ] || e2e_fail "vendrix ended with $E2E_RC: $(cat "$E2E_TMP/vendrix.log")"
e2e_log "PASS"
