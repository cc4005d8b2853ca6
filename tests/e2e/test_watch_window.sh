#!/usr/bin/env bash
# Watching a battle from the launcher: two vendrix-bot sides play over
# loopback, the launcher's "Watch" with the host's name opens the watching
# window, which shows both sides while they play (screenshots) as large as
# the window allows, follows a resize, and once the battle is over says so
# and gives the launcher back; closing that ends with status 0.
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

# The watching window: the Vendrix window that is not the launcher. Sets
# window, WIDTH and HEIGHT.
watch_window() {
    local id
    for ((j = 0; j < 200; j++)); do
        for id in $(xdotool search --onlyvisible --name '^Vendrix$' 2>/dev/null || true); do
            # A window going away as it is asked (the launcher) has no size.
            WIDTH=0 HEIGHT=0
            eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null || true)"
            [ "$WIDTH" -gt 0 ] || continue
            [ "$WIDTH" = 332 ] && [ "$HEIGHT" = 256 ] && continue
            window=$id
            return 0
        done
        sleep 0.1
    done
    e2e_fail "no watching window"
}
window_shot() { import -window "$window" "$E2E_SHOTS/$1.png"; echo "$E2E_SHOTS/$1.png"; }
watch_window
# Larger than the game's own window, and the two fields fill most of it.
[ "$WIDTH" -gt 1000 ] || e2e_fail "the watching window is only ${WIDTH}x${HEIGHT}"
# Both halves come to hold a game (the bots pass their title pages first):
# neither stays one colour. Each side's field is measured in the middle of
# its half above the plates that say what a side waits for, where it is
# at any window size.
colours() { convert "$1" -crop "$2" +repage -unique-colors -format "%w" info:; }
halves() {
    local q=$((WIDTH / 4)) y=$((HEIGHT * 26 / 100)) hh=$((HEIGHT / 5)) qw=$((WIDTH / 5))
    [ "$(colours "$1" "${qw}x${hh}+$((q - qw / 2))+$y")" -gt 100 ] &&
        [ "$(colours "$1" "${qw}x${hh}+$((3 * q - qw / 2))+$y")" -gt 100 ]
}
for ((i = 0; i < 60; i++)); do
    shot=$(window_shot watch-window)
    halves "$shot" && break
    sleep 1
done
[ "$i" -lt 60 ] || e2e_fail "the watching window did not show both sides' games"
e2e_log "both sides shown after about $i s in ${WIDTH}x${HEIGHT}"
# A smaller window: both fields again, scaled to fit.
xdotool windowsize "$window" 900 560
sleep 1
watch_window
[ "$WIDTH" = 900 ] || e2e_fail "the watching window did not take its new size (${WIDTH}x${HEIGHT})"
halves "$(window_shot watch-window-small)" || e2e_fail "the resized window does not show both sides"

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
watch_window
shot=$(window_shot watch-window-after)
# The end's plate lies across the middle, between the fields.
[ "$(colours "$shot" "$((WIDTH / 5))x$((HEIGHT / 4))+$((WIDTH * 2 / 5))+$((HEIGHT * 9 / 16))")" -gt 8 ] ||
    e2e_fail "the watching window says nothing of the end"
e2e_key Escape
launcher=$(e2e_wait_window 332 256 20)
e2e_close_window "$launcher"
e2e_wait_exit 10
[ "$E2E_RC" = 0 ] || e2e_fail "vendrix ended with $E2E_RC: $(cat "$E2E_TMP/vendrix.log")"
e2e_log "PASS"
