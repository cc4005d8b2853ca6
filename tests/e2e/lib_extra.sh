# More helpers for the window tests, on top of lib.sh: a game folder of its
# own per case, the way from the launcher to the options screen, and waiting
# for a text in the program's output.
#
# Source lib.sh first, then this, then call e2e_init.

# What a failure names: the case a test is at, else the test.
: "${CASE:=$E2E_NAME}"

# A fresh copy of the game folder for a case (e2e_private_game), with the
# pointer picture that the screenshots find. Prints nothing.
ex_fresh_folder() {
    e2e_private_game "case-$1"
    ex_pointer_picture "$E2E_GAME_DIR"
}

# True once the file holds a line matching the pattern, false if it does not
# within the time: a loaded machine can take seconds for what takes a tenth.
ex_file_within() {
    local file=$1 pattern=$2 timeout=${3:-10} i
    for ((i = 0; i < timeout * 10; i++)); do
        grep -qE -- "$pattern" "$file" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# True once the program's output holds a line matching the pattern, false
# if it does not within the time.
ex_output_within() { ex_file_within "$E2E_TMP/vendrix.log" "$1" "${2:-10}"; }

# Waits until the program's output holds a line matching the pattern.
ex_wait_output() {
    local pattern=$1 timeout=${2:-10}
    ex_output_within "$pattern" "$timeout" && return 0
    e2e_fail "no output matching /$pattern/ within ${timeout}s; the output: $(cat "$E2E_TMP/vendrix.log")"
}

# True while the program runs.
ex_running() { e2e_own "$E2E_GAME_PID"; }

# From a fresh start to the title: "Window Full" and START on the launcher;
# prints the game window's id. (Fullscreen, the default, cannot take the
# screen of an Xvfb without a window manager: SDL then draws for the whole
# screen into the 800x600 window, and the pointer rule no longer matches
# what is shown.)
ex_to_title() {
    local launcher
    launcher=$(e2e_wait_window 332 256)
    e2e_click "$launcher" 40 61                       # "Window Full"
    e2e_click "$launcher" $((108 + 37)) $((14 + 12)) # START
    e2e_wait_window 800 600
}

# Through both title pages onto the options screen: a held key passes both
# pages; the options screen is there once its pointer is drawn.
ex_title_to_options() {
    xdotool keydown space
    ex_wait_pointer "$1" 25
    xdotool keyup space
}

# Clicks START on the options screen.
ex_options_start() {
    ex_point_into "$1" 330 537 493 582
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
}

# The text without its leading and trailing blanks.
ex_trim() {
    local s=$1
    s=${s#"${s%%[![:space:]]*}"}
    echo "${s%"${s##*[![:space:]]}"}"
}

# ------------------------------------------------- the options screen's pointer
# The options screen draws its own pointer (mouse.tga at MouseX, MouseY) and
# moves it by the mouse's relative motion once per drawn frame, so it does
# not follow the mouse one for one. To steer it, the program's trace says
# where it is, and the case's folder gets a pointer that a screenshot shows
# where the trace says: a white 16x16 square (drawn additively, so it stays
# white over anything), at rows 12..27 of the picture so that the file's row
# order does not matter.
EX_POINTER_ROW=12
ex_pointer_picture() {
    convert -size 40x40 xc:black -fill white -draw "rectangle 0,$EX_POINTER_ROW 15,$((EX_POINTER_ROW + 15))" \
        -depth 8 -type TrueColor "TGA:$1/gfx/mouse.tga"
}

# ex_window_shot WINDOW NAME: the window's 800x600 picture; prints its path.
ex_window_shot() {
    local file="$E2E_SHOTS/$2.png" ox oy
    read -r ox oy < <(e2e_window_origin "$1")
    import -window root -crop "800x600+$ox+$oy" +repage "$file"
    echo "$file"
}

# ex_find_pointer FILE: "X Y" of the pointer (MouseX, MouseY) when the
# trace names it and the window picture FILE shows it drawn there in full
# light; else nothing. With EX_POINTER_FROM_TRACE set (the picture scripts,
# which show the shipped pointer) the trace alone says where it is.
ex_find_pointer() {
    local x y white
    read -r _ x y < <(grep '^pointer ' "$VENDRIX_TRACE" 2>/dev/null | tail -n 1; echo)
    [ -n "$y" ] || return 0
    if [ -n "${EX_POINTER_FROM_TRACE:-}" ]; then
        echo "$x $y"
        return 0
    fi
    white=$(convert "$1" -crop "4x4+$((x + 6))+$((y + EX_POINTER_ROW + 6))" +repage -separate \
        -evaluate-sequence min -format '%[fx:minima >= 0.99]' info: 2>/dev/null || echo 0)
    [ "$white" = 1 ] && echo "$x $y"
    return 0
}

# ex_wait_pointer WINDOW SECONDS: waits for the pointer to be drawn (the
# options screen is up and lit); sets EX_PX, EX_PY.
ex_wait_pointer() {
    local end=$((SECONDS + $2)) file
    while :; do
        ex_running || e2e_fail "$CASE: the program ended: $(grep -v ALSA "$E2E_TMP/vendrix.log")"
        file=$(ex_window_shot "$1" pointer)
        read -r EX_PX EX_PY < <(ex_find_pointer "$file"; echo)
        [ -n "$EX_PX" ] && return 0
        [ "$SECONDS" -lt "$end" ] || e2e_fail "$CASE: no options pointer on screen within $2 s ($file)"
        sleep 0.3
    done
}

# ex_point_into WINDOW X1 Y1 X2 Y2: steers the pointer strictly inside the
# rectangle, finding it after every move and going three quarters of what
# is left (it tends to run further than the mouse).
ex_point_into() {
    local id=$1 x1=$2 y1=$3 x2=$4 y2=$5 dx dy n i try
    for ((try = 0; try < 15; try++)); do
        ex_wait_pointer "$id" 5
        [ "$EX_PX" -gt "$x1" ] && [ "$EX_PX" -lt "$x2" ] && [ "$EX_PY" -gt "$y1" ] && [ "$EX_PY" -lt "$y2" ] && return 0
        dx=$((((x1 + x2) / 2 - EX_PX) * 3 / 4))
        dy=$((((y1 + y2) / 2 - EX_PY) * 3 / 4))
        n=$(((${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 6 + 1))
        for ((i = 1; i <= n; i++)); do
            xdotool mousemove_relative -- $((dx * i / n - dx * (i - 1) / n)) $((dy * i / n - dy * (i - 1) / n))
            sleep 0.02
        done
        sleep 0.15
    done
    e2e_fail "$CASE: the pointer does not reach ($x1..$x2, $y1..$y2); it is at $EX_PX,$EX_PY"
}
