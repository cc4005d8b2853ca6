#!/usr/bin/env bash
# The launcher at the size the desktop gives it: twice its layout on a
# 1280x1024 screen, and still whole on a 1024x768 one. At either size a
# click lands on the control under the pointer (the dialog's layout is
# scaled, the pointer must be too), and the status line says what to do
# instead of showing placeholder dots. Screenshots of the window alone.
# Usage: test_launcher_sizes.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"
export VENDRIX_LAUNCHER_SCALE=""

# launcher_at W H SCALE NAME: the launcher, WxH on this screen; clicks
# "2 Player" at its layout place times SCALE and checks that Host came alive.
launcher_at() {
    local w=$1 h=$2 scale=$3 name=$4 win before after
    e2e_private_game "$name"
    e2e_start_game
    win=$(e2e_wait_window "$w" "$h")
    sleep 0.8
    import -window "$win" "$E2E_SHOTS/$name-1player.png"
    # Host (layout 204..289 x 154..182) is disabled at 1 Player: dim.
    before=$(convert "$E2E_SHOTS/$name-1player.png" -crop "$(geom 214 160 60 16 "$scale")" +repage \
        -colorspace Gray -format '%[fx:mean]' info:)
    e2e_click "$win" "$(sc 209 "$scale")" "$(sc 38 "$scale")"  # Game: 2 Player
    sleep 0.8
    import -window "$win" "$E2E_SHOTS/$name-2player.png"
    after=$(convert "$E2E_SHOTS/$name-2player.png" -crop "$(geom 214 160 60 16 "$scale")" +repage \
        -colorspace Gray -format '%[fx:mean]' info:)
    awk -v b="$before" -v a="$after" 'BEGIN { exit !(a > b + 0.03) }' ||
        e2e_fail "$name: the click on 2 Player at ${scale}x did not enable Host (brightness $before -> $after)"
    e2e_close_window "$win"
    e2e_wait_exit 10
    [ "$E2E_RC" = 0 ] || e2e_fail "$name: exit status $E2E_RC"
    e2e_log "$name: ${w}x${h}, clicks land where they are drawn"
}
sc() { awk -v v="$1" -v s="$2" 'BEGIN { printf "%d", v * s + 0.5 }'; }
geom() { echo "$(sc "$3" "$5")x$(sc "$4" "$5")+$(sc "$1" "$5")+$(sc "$2" "$5")"; }

launcher_at 664 512 2 desktop-1280x1024

# The status line's text (not the dots): a run of lit pixels across the
# middle of its panel, wider than seven dots would make.
row=$(convert "$E2E_SHOTS/desktop-1280x1024-1player.png" -crop "$(geom 10 229 311 16 2)" +repage \
    -colorspace Gray -threshold 35% -scale "x1!" -threshold 1% -format '%[fx:mean*w]' info:)
awk -v n="$row" 'BEGIN { exit !(n > 250) }' || e2e_fail "the status line shows no text ($row columns lit)"

# A 1024x768 display: one and a half times, the whole window on the screen.
kill "$E2E_XVFB_PID" 2>/dev/null
E2E_SCREEN=1024x768x24 e2e_start_xvfb
export DISPLAY=$E2E_XVFB_DISPLAY
launcher_at 498 384 1.5 desktop-1024x768
echo "PASS"
