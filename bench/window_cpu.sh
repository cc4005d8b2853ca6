#!/usr/bin/env bash
# CPU use of the real program under Xvfb, stage by stage: the launcher left
# alone, the title, the options screen and a running game of mode A, in one
# display mode. Prints utime+stime over SECONDS as a percentage of one core,
# and the thread count. VENDRIX_RENDER=renderer measures the SDL-renderer path.
# Usage: bench/window_cpu.sh GAME_DIR BUILD_DIR full|half [SECONDS]
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_init "$1" "$2"
MODE=$3
SECS=${4:-20}

source "$(dirname "$0")/lib_cpu.sh"
measure() {
    local cpu
    cpu=$(cpu_percent)
    printf '%-6s %-10s cpu %6.1f%%  threads %s\n' "$MODE" "$1" "$cpu" "$(field Threads)"
}

e2e_start_game
launcher=$(e2e_wait_window 332 256)
sleep 2
measure launcher
case $MODE in
    half) e2e_click "$launcher" 40 77 ;;
    full) e2e_click "$launcher" 19 60 ;;
esac
e2e_click "$launcher" $((108 + 37)) $((14 + 12))
if [ "$MODE" = half ]; then game=$(e2e_wait_window 400 300); else game=$(e2e_wait_window 800 600); fi
[ -n "${VENDRIX_RENDER:-}" ] && MODE="$MODE-$VENDRIX_RENDER"
sleep 2
measure title
e2e_shot "cpu-$MODE-title"
# Through the two title pages: a press moves a page on once it is shown.
for ((i = 0; i < 3; i++)); do press; sleep 2.5; done
sleep 1
measure options
e2e_shot "cpu-$MODE-options"
# The drawn pointer starts at (10, 10); START is around (410, 560).
for ((i = 0; i < 55; i++)); do xdotool mousemove_relative -- 0 10; sleep 0.01; done
for ((i = 0; i < 40; i++)); do xdotool mousemove_relative -- 10 0; sleep 0.01; done
sleep 0.3
e2e_shot "cpu-$MODE-options-start"
press
sleep 5
measure game
e2e_shot "cpu-$MODE-game"
e2e_close_window "$game"
e2e_wait_exit 10
