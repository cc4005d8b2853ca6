#!/usr/bin/env bash
# Re-makes the pictures of the README in docs/screenshots/: the launcher,
# the title page, the options screen and a game in progress in mode A and in
# mode C, each taken from the real program in a private Xvfb and driven with
# xdotool, as the window tests do. The program runs from a copy of the game
# folder, so the build's files stay as they are.
# Usage: scripts/screenshots.sh [GAME_DIR]   (default: build/game)
ROOT=$(cd "$(dirname "$0")/.." && pwd)
GAME_DIR=${1:-$ROOT/build/game}
OUT="$ROOT/docs/screenshots"
source "$ROOT/tests/e2e/lib.sh"
source "$ROOT/tests/e2e/lib_1p.sh"
e1p_script_start "$GAME_DIR"
WORK=$E1P_WORK
mkdir -p "$OUT"

# save SOURCE NAME: a PNG of at most 256 colours (the pictures are shown at
# their own size, and a full-colour 800x600 game screen would be ~1 MB).
save() {
    convert "$1" -dither FloydSteinberg -colors 256 "PNG8:$OUT/$2.png"
    e2e_log "$OUT/$2.png: $(($(wc -c <"$OUT/$2.png") / 1024)) KB"
}

# play: some seconds of a game after its count-down, with pieces steered and
# dropped so that the field is not empty.
play() {
    local k
    for k in Left Left Down Right Down Right Right Down Left Down Up Down Down Left Down; do
        xdotool keydown "$k"
        sleep 0.35
        xdotool keyup "$k"
        sleep 0.15
    done
}

GFXSET="419 374 596 405"

# The launcher as it opens on a 1280x1024 desktop: twice its layout.
export VENDRIX_LAUNCHER_SCALE=2
e2e_start_game
launcher=$(e2e_wait_window 664 512)
sleep 0.5
import -window "$launcher" "$WORK/launcher.png"
save "$WORK/launcher.png" launcher

e2e_click "$launcher" $((2 * 40)) $((2 * 61))  # "Window Full"
sleep 0.2
e2e_click "$launcher" $((2 * (108 + 37))) $((2 * (14 + 12)))  # START
E1P_WIN=$(e2e_wait_window 800 600)
e1p_wait_for "$E1P_WIN" logo 20 e1p_is_logo >/dev/null
sleep 0.15
e2e_key space
e1p_wait_for "$E1P_WIN" title 15 e1p_is_title >/dev/null
sleep 1
save "$(e1p_shot "$E1P_WIN" title)" title
e2e_key space
e1p_wait_for "$E1P_WIN" options 15 e1p_is_options >/dev/null

# Mode A in the first graphics set.
# shellcheck disable=SC2086
e1p_point_into "$E1P_WIN" $GFXSET
e1p_press_button 1
# shellcheck disable=SC2086
e1p_point_into "$E1P_WIN" $E1P_LEVEL
sleep 0.5
save "$(e1p_shot "$E1P_WIN" options)" options
e1p_start_game
play
save "$(e1p_shot "$E1P_WIN" game-a)" game-mode-a
e1p_quit_game
e1p_wait_for "$E1P_WIN" options-again 15 e1p_is_options >/dev/null

# Mode C in the next set. The pointer still stands on START, whose lit panel
# hides it from the search: first nudge it up into the gap above.
for _ in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove_relative -- 0 -4
    sleep 0.03
done
sleep 0.3
# shellcheck disable=SC2086
e1p_point_into "$E1P_WIN" $E1P_MODEC
e1p_press_button 1
# shellcheck disable=SC2086
e1p_point_into "$E1P_WIN" $GFXSET
e1p_press_button 1
e1p_start_game
play
save "$(e1p_shot "$E1P_WIN" game-c)" game-mode-c
e1p_quit_game
e1p_wait_for "$E1P_WIN" options-again 15 e1p_is_options >/dev/null
e1p_quit_program
