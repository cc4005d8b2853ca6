#!/usr/bin/env bash
# Two real programs battle each other over a loopback connection, each on a
# virtual screen of its own (so that the pointer and the keyboard of one
# never reach the other): one hosts, the other joins "localhost" through the
# launcher; both reach the options screen, one line of chat goes across, both
# click START, and both games take the same pieces. Closing one game window
# then ends the other program too.
# The programs write what they do to the files named by VENDRIX_TRACE.
# Usage: test_battle.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"

HOST_DISPLAY=$DISPLAY
e2e_start_xvfb
JOIN_DISPLAY=$E2E_XVFB_DISPLAY

# Each program in a folder of its own ("hostname.dat" and "keys.cfg" are written there).
start_side() {
    local name=$1 display=$2 dir="$E2E_TMP/$1" f
    mkdir -p "$dir"
    for f in gfx music sound keys.dat; do ln -s "$E2E_GAME_DIR/$f" "$dir/$f"; done
    (cd "$dir" && exec env DISPLAY="$display" VENDRIX_NO_MESSAGEBOX=1 \
        VENDRIX_TRACE="$E2E_TMP/$name.trace" "$E2E_GAME_DIR/vendrix" --data "$dir") >"$E2E_TMP/$name.log" 2>&1 &
}

# side_window DISPLAY PID W H: the id of the program's visible WxH window.
side_window() { DISPLAY=$1 e2e_wait_window "$3" "$4" 20 "$2"; }

side_click() {
    local display=$1 id=$2
    DISPLAY=$display e2e_click "$id" "$3" "$4"
    sleep 0.2
}

# Both mouse buttons of the logic see a press held for 100 ms.
side_press() {
    DISPLAY=$1 xdotool mousedown 1
    sleep 0.1
    DISPLAY=$1 xdotool mouseup 1
}

# wait_trace FILE PATTERN SECONDS
wait_trace() {
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        grep -q -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    e2e_fail "no '$2' in $(basename "$1") within $3 s; logs: $(cat "$E2E_TMP"/*.log | grep -v ALSA)"
}

# Launcher places (the dialog is 332x256): "2 Player", "Window Full", Host, the
# computer name, Join.
TWO_PLAYER="209 38"
WINDOW_FULL="19 60"
HOST_BUTTON="246 181"
NAME_BOX="78 168"
JOIN_BUTTON="76 198"

start_side host "$HOST_DISPLAY"
HOST_PID=$!
start_side join "$JOIN_DISPLAY"
JOIN_PID=$!
e2e_track $HOST_PID $JOIN_PID

host_launcher=$(side_window "$HOST_DISPLAY" $HOST_PID 332 256)
join_launcher=$(side_window "$JOIN_DISPLAY" $JOIN_PID 332 256)

side_click "$HOST_DISPLAY" "$host_launcher" $TWO_PLAYER
side_click "$HOST_DISPLAY" "$host_launcher" $WINDOW_FULL
side_click "$HOST_DISPLAY" "$host_launcher" $HOST_BUTTON

side_click "$JOIN_DISPLAY" "$join_launcher" $TWO_PLAYER
side_click "$JOIN_DISPLAY" "$join_launcher" $WINDOW_FULL
side_click "$JOIN_DISPLAY" "$join_launcher" $NAME_BOX
DISPLAY=$JOIN_DISPLAY xdotool keydown ctrl keydown a
sleep 0.1
DISPLAY=$JOIN_DISPLAY xdotool keyup a keyup ctrl
DISPLAY=$JOIN_DISPLAY xdotool type --delay 40 localhost
sleep 0.2
side_click "$JOIN_DISPLAY" "$join_launcher" $JOIN_BUTTON

host_game=$(side_window "$HOST_DISPLAY" $HOST_PID 800 600)
join_game=$(side_window "$JOIN_DISPLAY" $JOIN_PID 800 600)
e2e_log "connected; both game windows are up"
sleep 0.5
[ -s "$E2E_TMP/host.trace" ] || e2e_fail "the program writes no trace to \$VENDRIX_TRACE"

# Through the two title pages: a press moves a page on once it is shown.
for ((i = 0; i < 60; i++)); do
    grep -q '^screen options' "$E2E_TMP/host.trace" && grep -q '^screen options' "$E2E_TMP/join.trace" && break
    side_press "$HOST_DISPLAY" &
    side_press "$JOIN_DISPLAY"
    wait $!
    sleep 0.4
done
wait_trace "$E2E_TMP/host.trace" '^screen options' 1
wait_trace "$E2E_TMP/join.trace" '^screen options' 1
sleep 1.5  # the options screen fades in
e2e_log "both on the options screen"

# One line of chat from the host.
DISPLAY=$HOST_DISPLAY xdotool type --delay 80 hello
DISPLAY=$HOST_DISPLAY e2e_key Return
wait_trace "$E2E_TMP/join.trace" '^recv messageHELLO$' 5
e2e_log "the chat line arrived"

# point_at_start DISPLAY TRACE WINDOW: steers the drawn pointer (it starts at
# (10, 10)) onto START (x 330..493, y 537..582). The pointer does not always
# move exactly as far as asked, so this watches the trace for the item under
# it: rows are swept left and right, one lower after a row that met FADING or
# BORDERLINE (y 451..482), else one higher.
point_at_start() {
    local display=$1 trace=$2 window=$3 i row dx=10 seen ox oy
    # Put the real pointer over the drawn one first, so that no move below
    # runs into the edge of the screen. The jump there is far to the upper
    # left and would leave the surface, so the game drops it.
    read -r ox oy < <(DISPLAY=$display e2e_window_origin "$window")
    DISPLAY=$display xdotool mousemove $((ox + 10)) $((oy + 10))
    sleep 0.1
    for ((i = 0; i < 55; i++)); do DISPLAY=$display xdotool mousemove_relative -- 0 10; sleep 0.05; done
    for ((row = 0; row < 10; row++)); do
        seen=$(grep -c '^hover \(fading\|borderline\)' "$trace" || true)
        for ((i = 0; i < 85; i++)); do
            [ "$(grep '^hover ' "$trace" | tail -n 1)" = "hover start" ] && return 0
            DISPLAY=$display xdotool mousemove_relative -- $dx 0
            sleep 0.05
        done
        dx=$((-dx))
        if [ "$(grep -c '^hover \(fading\|borderline\)' "$trace" || true)" != "$seen" ]; then
            DISPLAY=$display xdotool mousemove_relative -- 0 40
        else
            DISPLAY=$display xdotool mousemove_relative -- 0 -15
        fi
        sleep 0.05
    done
    e2e_fail "the pointer did not reach START on $display: $(grep '^hover ' "$trace" | tr '\n' ' ')"
}
point_at_start "$HOST_DISPLAY" "$E2E_TMP/host.trace" "$host_game"
point_at_start "$JOIN_DISPLAY" "$E2E_TMP/join.trace" "$join_game"
sleep 0.3
e2e_shot battle-options
side_press "$HOST_DISPLAY"
sleep 1
side_press "$JOIN_DISPLAY"
wait_trace "$E2E_TMP/host.trace" '^screen maingame' 15
wait_trace "$E2E_TMP/join.trace" '^screen maingame' 15
e2e_log "both games started"

# The joiner plays the host's sequence of 1000 kinds.
host_seq=$(grep '^sent multistones' "$E2E_TMP/host.trace" | tail -n 1)
join_seq=$(grep '^recv multistones' "$E2E_TMP/join.trace" | tail -n 1)
[ -n "$host_seq" ] || e2e_fail "the host sent no piece sequence"
[ "${host_seq#sent }" = "${join_seq#recv }" ] || e2e_fail "the joiner did not receive the host's sequence"

# The first piece enters from the top: holding Down drops it until it locks
# and the next one comes in.
for display in "$HOST_DISPLAY" "$JOIN_DISPLAY"; do DISPLAY=$display xdotool keydown Down; done
sleep 6
for display in "$HOST_DISPLAY" "$JOIN_DISPLAY"; do DISPLAY=$display xdotool keyup Down; done
host_pieces=$(grep '^piece ' "$E2E_TMP/host.trace" || true)
join_pieces=$(grep '^piece ' "$E2E_TMP/join.trace" || true)
nh=$(echo "$host_pieces" | grep -c . || true)
nj=$(echo "$join_pieces" | grep -c . || true)
n=$((nh < nj ? nh : nj))
[ "$n" -ge 6 ] || e2e_fail "too few pieces: host $nh, joiner $nj"
[ "$(echo "$host_pieces" | head -n "$n")" = "$(echo "$join_pieces" | head -n "$n")" ] ||
    e2e_fail "the games took different pieces: $(diff <(echo "$host_pieces") <(echo "$join_pieces") | head)"
e2e_log "both games took the same $n pieces"
e2e_shot battle-game

# Closing the joiner's window ends the joiner, and the host with it.
DISPLAY=$JOIN_DISPLAY e2e_close_window "$join_game"
for ((i = 0; i < 100; i++)); do
    kill -0 $JOIN_PID 2>/dev/null || kill -0 $HOST_PID 2>/dev/null || break
    sleep 0.1
done
join_rc=0
host_rc=0
kill -0 $JOIN_PID 2>/dev/null && e2e_fail "the joiner did not end after its window was closed"
wait $JOIN_PID || join_rc=$?
e2e_untrack $JOIN_PID
kill -0 $HOST_PID 2>/dev/null && e2e_fail "the host did not end when the joiner went away"
wait $HOST_PID || host_rc=$?
e2e_untrack $HOST_PID
[ "$join_rc" = 0 ] || e2e_fail "the joiner's exit status is $join_rc"
grep -q 'connection' "$E2E_TMP/host.log" || e2e_fail "the host gave no reason: $(cat "$E2E_TMP/host.log")"
e2e_log "host ended with status $host_rc: $(grep -v ALSA "$E2E_TMP/host.log")"
echo "PASS"
