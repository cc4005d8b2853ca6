#!/usr/bin/env bash
# "Fullscreen" with no window manager to carry it out: the window keeps its
# 800x600 while SDL believes it has the 1280x1024 screen. The picture must be
# fitted to the window as it really is (the whole maker's page, not its top
# left corner), and follow when the window is made smaller afterwards
# (letterboxed, black bars beside it). Both ways to the screen: the
# program's own scaler and SDL's renderer.
# Usage: test_fullscreen_nowm.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
e2e_init "$1" "$2"
e1p_private_game

# shot_fitted WINDOW NAME W H X Y PW PH: the window's WxH pixels as
# NAME-raw.png, and the picture expected at X,Y (PWxPH) in them scaled back
# to 800x600 as NAME.png; prints the latter.
shot_fitted() {
    local id=$1 name=$2 w=$3 h=$4 x=$5 y=$6 pw=$7 ph=$8 ox oy
    read -r ox oy < <(e2e_window_origin "$id")
    import -window root -crop "${w}x${h}+$ox+$oy" +repage "$E2E_SHOTS/$name-raw.png"
    convert "$E2E_SHOTS/$name-raw.png" -crop "${pw}x${ph}+$x+$y" +repage -resize '800x600!' "$E2E_SHOTS/$name.png"
    echo "$E2E_SHOTS/$name.png"
}

for path in surface renderer; do
    export VENDRIX_RENDER=$path
    e2e_start_game
    launcher=$(e2e_wait_window 332 256)
    sleep 0.3
    e2e_click "$launcher" $((108 + 37)) $((14 + 12))  # START, "Fullscreen" being the default
    game=$(e2e_wait_window 800 600)
    end=$((SECONDS + 20))
    until e1p_is_logo "$(shot_fitted "$game" "nowm-$path-logo" 800 600 0 0 800 600)"; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "$path: the maker's page is not fitted to the 800x600 window ($E2E_SHOTS/nowm-$path-logo.png)"
        sleep 0.3
    done
    e2e_log "$path: the whole picture in the 800x600 window SDL thinks full screen"

    # Made smaller: 640x360 letterboxes to 480x360 at x 80.
    xdotool windowsize "$game" 640 360
    end=$((SECONDS + 10))
    until e1p_is_logo "$(shot_fitted "$game" "nowm-$path-small" 640 360 80 0 480 360)"; do
        [ "$SECONDS" -lt "$end" ] || e2e_fail "$path: the picture does not follow the window to 640x360 ($E2E_SHOTS/nowm-$path-small-raw.png)"
        sleep 0.3
    done
    read -r r g b < <(e1p_mean "$E2E_SHOTS/nowm-$path-small-raw.png" 0 0 80 360)
    [ "$r$g$b" = 000 ] || e2e_fail "$path: the bar beside the letterbox is not black ($r $g $b)"
    e2e_log "$path: letterboxed into the window made 640x360"

    e2e_close_window "$game"
    e2e_wait_exit 10
    [ "$E2E_RC" = 0 ] || e2e_fail "$path: exit status $E2E_RC"
done
echo "PASS"
