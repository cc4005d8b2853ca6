#!/usr/bin/env bash
# CPU, threads and resident memory of the real program in "Fullscreen" under
# Xvfb 1280x1024 with a window manager (openbox: without one the window
# cannot take the screen's size). Stages: the title, the options screen, a
# running game of mode A and the name entry after it (a private copy of the
# game folder gets a high-score table that the game's score 0 enters).
# VENDRIX_RENDER=renderer measures the SDL renderer path,
# VENDRIX_RENDER=surface the program's own scaler; unset, the program chooses. XVFB_SCREEN=1920x1080x24 tries another screen.
# Usage: bench/fullscreen_cpu.sh GAME_DIR BUILD_DIR [SECONDS]
source "$(dirname "$0")/../tests/e2e/lib.sh"
source "$(dirname "$0")/../tests/e2e/lib_1p.sh"
E2E_SCREEN=${XVFB_SCREEN:-1280x1024x24}
e2e_init "$1" "$2"
SECS=${3:-15}
W=${E2E_SCREEN%%x*}
H=${E2E_SCREEN#*x}; H=${H%%x*}

e2e_start_wm

source "$(dirname "$0")/lib_cpu.sh"
measure() {
    local cpu
    cpu=$(cpu_percent)
    printf '%-9s %-10s cpu %5.1f%%  threads %-3s rss %4d MB\n' "${VENDRIX_RENDER:-auto}" "$1" \
        "$cpu" "$(field Threads)" $(($(field VmRSS) / 1024))
}
# A window manager's frame puts off the origin lib.sh reads; --window
# places the pointer inside the window itself.
click_in() { xdotool mousemove --window "$1" "$2" "$3"; sleep 0.2; press; sleep 0.2; }

e2e_private_game bench
hiscore_file dru >"$E2E_GAME_DIR/hiscores.dat"
e2e_start_game
launcher=$(e2e_wait_window 332 256)  # "Fullscreen" is the default
sleep 1
click_in "$launcher" $((108 + 37)) $((14 + 12))
game=$(e2e_wait_window "$W" "$H")
sleep 2
measure title
e2e_shot "fullscreen-${VENDRIX_RENDER:-auto}-title"
for ((i = 0; i < 3; i++)); do press; sleep 2.5; done
sleep 1
measure options
# The drawn pointer starts at (10, 10); START is around (410, 560) of 800x600.
for ((i = 0; i < 55; i++)); do xdotool mousemove_relative -- 0 10; sleep 0.01; done
for ((i = 0; i < 40; i++)); do xdotool mousemove_relative -- 10 0; sleep 0.01; done
sleep 0.3
press
sleep 5
measure game
e2e_shot "fullscreen-${VENDRIX_RENDER:-auto}-game"
e2e_key Escape  # the pause
sleep 0.5
e2e_key Escape  # the end of the game
sleep 3
measure "name entry"
e2e_shot "fullscreen-${VENDRIX_RENDER:-auto}-name-entry"
e2e_close_window "$game"
e2e_wait_exit 10
