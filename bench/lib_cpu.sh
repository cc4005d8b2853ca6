# Helpers of the CPU benches, sourced after tests/e2e/lib.sh has started the
# game (E2E_GAME_PID): the game's CPU use over SECS seconds and its /proc
# status fields.
HZ=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$E2E_GAME_PID/stat"; }
field() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$E2E_GAME_PID/status"; }
# utime+stime over SECS seconds, as a percentage of one core.
cpu_percent() {
    local a b t0 t1
    a=$(cpu_ticks); t0=$(date +%s.%N)
    sleep "$SECS"
    b=$(cpu_ticks); t1=$(date +%s.%N)
    echo "($b - $a) * 100 / $HZ / ($t1 - $t0)" | bc -l
}
press() { xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; }
