# What the relay's script tests share, sourced once OUT (their folder) and
# SIM (vendrix-sim) are set.

# Says what failed, with the end of every log the test kept, and stops.
fail() {
    echo "FAIL: $*" >&2
    for f in "$OUT"/*.err "$OUT"/*.out; do [ -s "$f" ] && { echo "--- $f" >&2; tail -n 30 "$f" >&2; }; done
    exit 1
}

# Waits up to SECONDS (10) for a line matching PATTERN in FILE.
wait_for_line() {  # FILE PATTERN [SECONDS]
    local i tries=$((${3:-10} * 20))
    for ((i = 0; i < tries; i++)); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# The invite code a hosting bot printed into FILE, once it has ("" when
# it prints none in 20 s).
host_code() {  # FILE
    wait_for_line "$1" '^code: ' 20 && sed -n 's/^code: //p' "$1"
}

# Every replay given plays again to its recorded end, and there are COUNT.
replays_play_again() {  # COUNT FILE...
    local want=$1 n=0 f
    shift
    for f in "$@"; do
        [ -f "$f" ] || fail "a replay is missing: $f"
        "$SIM" --replay "$f" >"$OUT/replay.out" 2>"$OUT/replay.err" || fail "$f does not play again"
        n=$((n + 1))
    done
    [ "$n" -eq "$want" ] || fail "expected $want replays, found $n"
}
