#!/usr/bin/env bash
# "Fullscreen", the launcher's default, on a display whose GL runs on the CPU
# (Xvfb's is Mesa's llvmpipe) under a window manager (openbox; without one
# the window cannot take the screen's size): the game window covers the
# 1280x1024 screen, the 800x600 picture is letterboxed into 1280x960 with
# black bars above and below, the title page is seen scaled, and the program
# presents through its own scaler, so it runs in one thread (SDL's GL
# renderer would bring Mesa's rasteriser threads).
# Usage: test_fullscreen.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
e2e_init "$1" "$2"
e1p_private_game
e2e_start_wm

e2e_start_game
launcher=$(e2e_wait_window 332 256)
# A window manager's frame puts off the origin that e2e_click reads.
xdotool mousemove --window "$launcher" $((108 + 37)) $((14 + 12))
sleep 0.2
e1p_press_button 1
game=$(e2e_wait_window 1280 1024)
e2e_log "full-screen window $game"

# The maker's page and then the title page, as the one-player test knows
# them, seen in the letterbox scaled back to 800x600.
scaled_shot() {
    import -window root "$E2E_SHOTS/fs-screen.png"
    convert "$E2E_SHOTS/fs-screen.png" -crop 1280x960+0+32 +repage -resize '800x600!' "$E2E_SHOTS/$1.png"
    echo "$E2E_SHOTS/$1.png"
}
is_scaled() {
    local file
    file=$(scaled_shot "$1")
    "$2" "$file"
}
end=$((SECONDS + 20))
until is_scaled fs-logo e1p_is_logo; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "no maker's page in the letterbox ($E2E_SHOTS/fs-logo.png)"
done
sleep 0.15
e2e_key space
end=$((SECONDS + 15))
until is_scaled fs-title e1p_is_title; do
    [ "$SECONDS" -lt "$end" ] || e2e_fail "no title page in the letterbox ($E2E_SHOTS/fs-title.png)"
done
for bar in 1280x32+0+0 1280x32+0+992; do
    read -r r g b < <(convert "$E2E_SHOTS/fs-screen.png" -crop "$bar" +repage -resize '1x1!' \
        -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]\n' info:)
    [ "$r$g$b" = 000 ] || e2e_fail "the bar $bar is not black ($r $g $b)"
done
threads=$(awk '/^Threads:/ {print $2}' "/proc/$E2E_GAME_PID/status")
[ "$threads" = 1 ] || e2e_fail "$threads threads: the picture goes through a GL renderer"
e2e_log "letterboxed title page, black bars, one thread"

e2e_close_window "$game"
e2e_wait_exit 10
[ "$E2E_RC" = 0 ] || e2e_fail "exit status $E2E_RC"
echo "PASS"
