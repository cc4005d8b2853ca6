#!/usr/bin/env bash
# Figures of a real run of the program under Xvfb: start-up times, CPU use
# over 30 s on the options screen and in a running game, and the peak
# resident memory of the game. Prints one "figure: value" line each.
# Usage: bench/run_figures.sh GAME_DIR BUILD_DIR [SECONDS]
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/lib.sh"
source "$here/../tests/e2e/lib_extra.sh"
e2e_init "$1" "$2"
SPAN=${3:-30}
CASE=figures
HZ=$(getconf CLK_TCK)

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# utime + stime of a process, in clock ticks.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# "name: percent of one core" for the program and for the X server that
# shows its frames, over SPAN seconds.
cpu_over_span() {
    local name=$1 g0 x0 g1 x1
    g0=$(cpu_ticks "$E2E_GAME_PID") x0=$(cpu_ticks "$E2E_XVFB_PID")
    sleep "$SPAN"
    g1=$(cpu_ticks "$E2E_GAME_PID") x1=$(cpu_ticks "$E2E_XVFB_PID")
    awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v hz="$HZ" -v s="$SPAN" -v n="$name" \
        'BEGIN { printf "cpu %s: %.1f%% of one core (Xvfb %.1f%%) over %d s\n", n, 100 * g / hz / s, 100 * x / hz / s, s }'
}

# Milliseconds since $3 until a visible window of W x H is up (polled every
# 5 ms; the program's own figures, when it prints them, are exact).
ms_until_window() {
    local size="$1 $2" since=$3 i
    for ((i = 0; i < 4000; i++)); do
        xdotool search --onlyvisible --name '^Vendrix$' getwindowgeometry --shell %@ 2>/dev/null |
            awk -F= -v want="$size" '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" && w " " $2 == want { found = 1 }
                END { exit !found }' && { echo $(($(now_ms) - since)); return 0; }
        sleep 0.005
    done
    e2e_fail "no $1x$2 window"
}

ex_fresh_folder figures
export VENDRIX_TIMING=1  # the program's own start-up figures, where it prints them
t0=$(now_ms)
e2e_start_game
echo "startup process start to launcher window shown: $(ms_until_window 332 256 "$t0") ms"
launcher=$(e2e_wait_window 332 256)
sleep 0.5
e2e_click "$launcher" 40 61  # "Window Full"
read -r ox oy < <(e2e_window_origin "$launcher")
xdotool mousemove $((ox + 145)) $((oy + 26))
sleep 0.2
xdotool mousedown 1
t1=$(now_ms)
sleep 0.1
xdotool mouseup 1
echo "startup START pressed to game window shown: $(ms_until_window 800 600 "$t1") ms"
EX_WIN=$(e2e_wait_window 800 600)

ex_title_to_options "$EX_WIN"
# The program's own lines, once the title has been drawn.
grep -h '^vendrix: timing' "$E2E_TMP/vendrix.log" | sed 's/^vendrix: timing /startup (program) /' || true
sleep 2  # the fade-in
cpu_over_span "options screen"
ex_options_start "$EX_WIN"
sleep 5  # the fade-out and the game's start
cpu_over_span "running game"
echo "memory peak resident (VmHWM) after the game: $(status_kb "$E2E_GAME_PID" VmHWM) kB"
echo "memory resident now (VmRSS): $(status_kb "$E2E_GAME_PID" VmRSS) kB"
ex_window_shot "$EX_WIN" figures-game >/dev/null
kill -TERM "$E2E_GAME_PID"
e2e_wait_exit 10
