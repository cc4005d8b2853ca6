# shellcheck shell=bash
# Helpers for the one-player window tests, on top of lib.sh: a private copy
# of the game folder, screenshots of the game window alone, average colours
# of a region, waiting for a screen by its colours, and steering the pointer
# that the options screen draws itself (lib_extra.sh's). Source it after
# lib.sh and e2e_init.

source "$(dirname "${BASH_SOURCE[0]}")/lib_extra.sh"

# For the scripts that take pictures of the real program (not tests):
# e1p_script_start GAME_DIR starts a private Xvfb with lib.sh's
# helpers over a scratch folder removed at exit, and a private game copy
# with the shipped pointer.
e1p_script_start() {
    E1P_WORK=$(mktemp -d)
    e2e_init "$1" "$E1P_WORK"
    trap 'e2e_cleanup; rm -rf "$E1P_WORK"' EXIT
    E1P_SHIPPED_POINTER=1 e1p_private_game
    EX_POINTER_FROM_TRACE=1
}

# A private copy of the game folder (e2e_private_game) with the pointer
# picture that screenshots find (unless E1P_SHIPPED_POINTER is set), and the
# sets' backgrounds that e1p_is_game compares with.
e1p_private_game() {
    e2e_private_game 1p
    [ -n "${E1P_SHIPPED_POINTER:-}" ] || ex_pointer_picture "$E2E_GAME_DIR"
    # The sets' backgrounds for e1p_is_game, rows in screen order.
    local set
    for set in "$E2E_GAME_DIR"/gfx/*/back.tga; do
        convert "$set" -auto-orient "$E2E_TMP/back-$(basename "$(dirname "$set")").png"
    done
}

# hiscore_file NAME5: the 126 bytes of three tables of five (score
# big-endian, three name bytes, a 0), mode A's fifth name being NAME5, then
# three line records of 0.
hiscore_file() {
    local mode entry
    for mode in A B C; do
        for entry in 20000:MoA 15000:Tor 10000:vek 5000:Kal 0:dru; do
            local score=${entry%%:*} name=${entry#*:}
            [ "$mode$score" = A0 ] && name=$1
            printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((score >> 24 & 255)) $((score >> 16 & 255)) \
                $((score >> 8 & 255)) $((score & 255)))%s\\000" "$name"
        done
    done
    printf '\000\000\000\000\000\000'
}

# Launcher: "Window Full", then START; prints the 800x600 window's id.
e1p_launch_window_full() {
    local launcher
    launcher=$(e2e_wait_window 332 256)
    # A test's own choices in the launcher first (a function given the
    # launcher's id; what it prints must not be taken for the window's id).
    [ -z "${E1P_LAUNCHER_CHOICES:-}" ] || "$E1P_LAUNCHER_CHOICES" "$launcher" >&2
    e2e_click "$launcher" 40 61  # "Window Full", the second display item
    sleep 0.2
    e2e_click "$launcher" $((108 + 37)) $((14 + 12))  # START
    e2e_wait_window 800 600
}

# e1p_shot WINDOW NAME: the 800x600 picture of the window alone, as
# $E2E_SHOTS/NAME.png; prints that path.
e1p_shot() {
    local id=$1 file="$E2E_SHOTS/$2.png" ox oy
    read -r ox oy < <(e2e_window_origin "$id")
    import -window root -crop "800x600+$ox+$oy" +repage "$file"
    echo "$file"
}

# e1p_mean FILE [X Y W H]: the average "R G B" (0..255) of a region, the
# whole picture without one.
e1p_mean() {
    local file=$1 crop=()
    [ $# -ge 5 ] && crop=(-crop "$4x$5+$2+$3" +repage)
    convert "$file" "${crop[@]}" -resize '1x1!' \
        -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]\n' info:
}

# e1p_poll WINDOW NAME SECONDS TEST [ARGS...]: screenshots one after the
# other (a few a second: the black between two screens lasts less than half
# a second) until `TEST FILE ARGS...` succeeds; the last one is kept as
# NAME.png. Returns 1 when the time runs out.
e1p_poll() {
    local id=$1 name=$2 timeout=$3 check=$4 file end
    shift 4
    end=$((SECONDS + timeout))
    while :; do
        e2e_own "$E2E_GAME_PID" || e2e_fail "vendrix ended while waiting for $name: $(grep -v ALSA "$E2E_TMP/vendrix.log")"
        file=$(e1p_shot "$id" "$name")
        "$check" "$file" "$@" && return 0
        [ "$SECONDS" -lt "$end" ] || return 1
    done
}

# e1p_wait_for: e1p_poll, failing the test with the colours last seen.
e1p_wait_for() {
    local file="$E2E_SHOTS/$2.png"
    e1p_poll "$@" || e2e_fail "no $2 screen within $3s (last picture $file, mean $(e1p_mean "$file"))"
}

# Screen tests, each on a window picture. The numbers leave room for the
# moving backgrounds and the drawing's small animations.
# Black, or the last steps of a fade to it: on a busy machine screenshots
# come too seldom to be sure of catching the black itself.
e1p_is_black() {
    local r g b
    read -r r g b < <(e1p_mean "$1")
    [ "$r" -le 6 ] && [ "$g" -le 6 ] && [ "$b" -le 6 ]
}

# The options screen in full light: dark blue tiles under light blue item
# panels, a picture that is far bluer than red.
e1p_is_options() {
    local r g b
    read -r r g b < <(e1p_mean "$1")
    [ "$b" -ge 110 ] && [ "$b" -ge $((r + 45)) ] && [ "$r" -ge 40 ]
}

# The title page, lit in full (a key only counts once a page has faded in):
# the big yellow name across the top.
e1p_is_title() {
    local r g b
    read -r r g b < <(e1p_mean "$1" 110 70 580 100)
    [ "$r" -ge 148 ] && [ "$r" -ge $((b + 80)) ]
}

# The maker's page, lit in full: a dark picture with the logo's light ring
# in the middle.
e1p_is_logo() {
    local r g b
    read -r r g b < <(e1p_mean "$1")
    [ "$r" -ge 5 ] && [ "$r" -le 30 ] && [ "$b" -le 40 ] &&
        read -r r g b < <(e1p_mean "$1" 288 220 8 20) && [ "$r" -ge 175 ]
}

# The game screen: the background picture of one of the graphics sets
# (each game picks its own, at random by default), seen beside the field
# where no panel covers it. It is drawn one pixel in from the corner.
E1P_GAME_REGION="100x180+690+205"
E1P_BACK_REGION="100x180+689+204"
e1p_is_game() {
    local back err
    for back in "$E2E_TMP"/back-*.png; do
        err=$(compare -metric RMSE "${1}[$E1P_GAME_REGION]" "${back}[$E1P_BACK_REGION]" null: 2>&1 || true)
        err=${err#*(}
        awk -v e="${err%)}" 'BEGIN { exit !(e < 0.03) }' && return 0
    done
    return 1
}

# The pause: the game screen with the two lines of the pause text over the
# middle of the field (where the grid is otherwise flat and dark).
e1p_is_paused() {
    e1p_is_game "$1" &&
        [ "$(convert "$1" -crop 140x45+330+280 +repage -colorspace gray -format '%[fx:round(255*standard_deviation)]' info:)" -ge 35 ]
}

# The name entry, lit: the table's light panels on the left, nothing but
# the dark tiles on the right (where the options screen has its items).
e1p_is_hiscore() {
    local r g b
    read -r r g b < <(e1p_mean "$1" 130 200 200 200)
    [ "$b" -ge 150 ] || return 1
    read -r r g b < <(e1p_mean "$1" 560 150 220 250)
    [ "$b" -le 90 ]
}

# e1p_region_changed FILE1 FILE2 X Y W H: whether the region differs in
# more than 80 pixels by more than a fifth of the range (the backgrounds
# move a little under the translucent panels).
e1p_region_changed() {
    local n
    n=$(compare -metric AE -fuzz 20% "$1[$5x$6+$3+$4]" "$2[$5x$6+$3+$4]" null: 2>&1 || true)
    [ "${n%%.*}" -gt 80 ]
}

# e1p_point_into WINDOW X1 Y1 X2 Y2: steers the drawn pointer strictly
# inside the rectangle (the menu's hit rule), as lib_extra.sh does.
e1p_point_into() { ex_point_into "$@"; }

# e1p_press_button BUTTON: held ~100 ms, so a 20 ms logic tick sees it.
e1p_press_button() {
    xdotool mousedown "$1"
    sleep 0.1
    xdotool mouseup "$1"
    sleep 0.1
}

# From the program's start to the options screen: the launcher in "Window
# Full", START, then each title page skipped with a key once it is lit.
# Sets E1P_WIN to the game window.
e1p_start_to_options() {
    e2e_start_game
    E1P_WIN=$(e1p_launch_window_full)
    e2e_log "game window $E1P_WIN"
    e1p_wait_for "$E1P_WIN" 1p-logo 20 e1p_is_logo >/dev/null
    sleep 0.15
    e2e_key space
    e1p_wait_for "$E1P_WIN" 1p-title 15 e1p_is_title >/dev/null
    sleep 0.15
    e2e_key space
    e1p_wait_for "$E1P_WIN" 1p-options 15 e1p_is_options >/dev/null
    e2e_log "logo page, title page and options screen seen"
}

# Options item rectangles (bounds exclusive), as "X1 Y1 X2 Y2".
# shellcheck disable=SC2034  # for the tests that source this
{
    E1P_START="330 537 493 582"
    E1P_MODEC="551 307 709 339"
    E1P_LEVEL="21 374 158 405"
}

# e1p_start_game: clicks START, sees the fade to black and the game screen,
# then waits out the count-down (165 ticks after the fade-in) during which
# the game takes neither moves nor Escape.
e1p_start_game() {
    # shellcheck disable=SC2086
    e1p_point_into "$E1P_WIN" $E1P_START
    e1p_press_button 1
    # The black between the two screens is short; on a busy machine it may
    # fall between two screenshots, and then the trace has to show that the
    # options screen gave way to the game.
    if e1p_poll "$E1P_WIN" 1p-start-fade 10 e1p_is_black; then
        e2e_log "START: fade to black"
    else
        grep -q '^screen maingame' "$VENDRIX_TRACE" ||
            e2e_fail "no 1p-start-fade screen within 10s (last picture $E2E_SHOTS/1p-start-fade.png, mean $(e1p_mean "$E2E_SHOTS/1p-start-fade.png"))"
        e2e_log "START: the fade to black came between two screenshots"
    fi
    e1p_wait_for "$E1P_WIN" 1p-game 15 e1p_is_game >/dev/null
    e2e_log "START: game screen"
    sleep 3.6
}

# e1p_quit_game: Escape pauses (the pause text is checked), Escape again
# ends the game; then the fade to black. A first Escape that a slow machine
# still spent on the count-down is repeated.
e1p_quit_game() {
    local try
    for try in 1 2 3; do
        e2e_key Escape
        e1p_poll "$E1P_WIN" 1p-pause 2 e1p_is_paused && break
        [ "$try" != 3 ] || e2e_fail "Escape does not pause the game ($E2E_SHOTS/1p-pause.png)"
    done
    sleep 0.3
    e2e_key Escape
    e1p_wait_for "$E1P_WIN" 1p-end-fade 15 e1p_is_black >/dev/null
    e2e_log "paused, quit, faded to black"
}

# e1p_quit_program: Escape on the options screen, the fade, exit status 0.
e1p_quit_program() {
    e2e_key Escape
    e2e_wait_exit 15
    [ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC after Escape on the options screen: $(grep -v ALSA "$E2E_TMP/vendrix.log")"
    e2e_log "Escape on the options screen: the program ended with status 0"
}
