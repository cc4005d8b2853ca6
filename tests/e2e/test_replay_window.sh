#!/usr/bin/env bash
# A recorded game watched in the window: `vendrix --replay FILE` opens the
# 800x600 game window without the launcher and plays the game under a plate
# that says so; Space pauses (the picture stands still), End skips to the
# game's last seconds, the right arrow held plays it faster, and the program
# ends by itself with status 0. A damaged file is refused with
# status 2 and a message, without a window; a file whose game plays out
# differently from its record is watched to its end, then said so, status 3.
# Usage: test_replay_window.sh GAME_DIR BUILD_DIR
. "$(dirname "$0")/lib.sh"
e2e_init "$1" "$2"
SOAK="$E2E_BUILD_DIR/vendrix-soak"
[ -x "$SOAK" ] || e2e_fail "no $SOAK (build the vendrix-soak target)"

# A real game to watch: one battle game between two headless players.
e2e_private_game replay
pos=$((1 + RANDOM % 99))
common=(--games 1 --tick-us 2000 --data "$E2E_GAME_DIR" --seed 3 --timeout 120)
"$SOAK" host "$pos" "${common[@]}" --replays "$E2E_TMP/rh" --out /dev/null 2>"$E2E_TMP/host.err" &
host=$!
"$SOAK" join localhost "$pos" "${common[@]}" --replays "$E2E_TMP/rj" --out /dev/null 2>"$E2E_TMP/join.err" ||
    e2e_fail "the joiner could not play: $(cat "$E2E_TMP/join.err")"
wait "$host" || e2e_fail "the host could not play: $(cat "$E2E_TMP/host.err")"
REPLAY=$(ls "$E2E_TMP"/rj/*.vxr | head -n 1)
[ -f "$REPLAY" ] || e2e_fail "no replay was kept"

brightness() { convert "$1" -format '%[fx:mean]' info:; }

e2e_start_game --replay "$REPLAY"
win=$(e2e_wait_window 800 600)
sleep 5  # past the fade-in and the countdown
e2e_shot replay-playing
awk -v b="$(brightness "$E2E_SHOTS/replay-playing.png")" 'BEGIN { exit !(b > 0.02) }' ||
    e2e_fail "the replay window stays dark"

e2e_key space
sleep 0.5
e2e_shot replay-paused-1
sleep 1
e2e_shot replay-paused-2
diff=$(compare -metric AE "$E2E_SHOTS/replay-paused-1.png" "$E2E_SHOTS/replay-paused-2.png" null: 2>&1 || true)
[ "${diff%% *}" = 0 ] || e2e_fail "the picture moved while paused ($diff pixels)"
# The plate along the bottom says it is a replay: its top edge is one line
# of one colour across the window, where the game's own picture has frames
# and stars.
import -window "$win" "$E2E_SHOTS/replay-window.png"
edge=$(convert "$E2E_SHOTS/replay-window.png" -crop 800x1+0+574 +repage -format '%[fx:standard_deviation] %[fx:mean]' info:)
awk -v sd="${edge% *}" -v m="${edge#* }" 'BEGIN { exit !(sd < 0.001 && m > 0.2) }' ||
    e2e_fail "no replay plate at the bottom (its edge row: deviation, mean $edge)"
e2e_key space

# End skips to the game's last seconds, so the program ends soon after
# (the game from the soak lasts about 25 s).
e2e_key End
e2e_wait_exit 12
[ "$E2E_RC" = 0 ] || e2e_fail "the replay skipped to its end ended with status $E2E_RC: $(cat "$E2E_TMP/vendrix.log")"

# One byte changed in the middle: refused, with the reason on stderr.
cp "$REPLAY" "$E2E_TMP/damaged.vxr"
size=$(stat -c %s "$REPLAY")
printf '\x7f' | dd of="$E2E_TMP/damaged.vxr" bs=1 seek=$((size / 2)) conv=notrunc status=none
e2e_start_game --replay "$E2E_TMP/damaged.vxr"
e2e_wait_exit 10
[ "$E2E_RC" = 2 ] || e2e_fail "a damaged replay ended with status $E2E_RC"
grep -q "Cannot play the replay" "$E2E_TMP/vendrix.log" || e2e_fail "no message for a damaged replay: $(cat "$E2E_TMP/vendrix.log")"

# The record's last number (the count of "qm" clears at the end) says 1
# where the game made none; the checksum made anew (gzip's trailer holds
# the CRC-32 of what it packed, low byte first), so only the re-play can tell.
body="$E2E_TMP/differs.body"
head -c $((size - 4)) "$REPLAY" >"$body"
printf '\x02' | dd of="$body" bs=1 seek=$((size - 5)) conv=notrunc status=none
{ cat "$body"; gzip -c "$body" | tail -c 8 | head -c 4; } >"$E2E_TMP/differs.vxr"
e2e_start_game --replay "$E2E_TMP/differs.vxr"
e2e_wait_window 800 600 >/dev/null
xdotool keydown Right
e2e_wait_exit 40
xdotool keyup Right
[ "$E2E_RC" = 3 ] || e2e_fail "a replay that plays differently ended with status $E2E_RC: $(cat "$E2E_TMP/vendrix.log")"
grep -q "played differently from its record: differs at tick .*ClearCounts qm 0, recorded 1" "$E2E_TMP/vendrix.log" ||
    e2e_fail "no word of the difference: $(cat "$E2E_TMP/vendrix.log")"
e2e_log "PASS: watched under its plate, paused, skipped to its end; a damaged replay refused; a differing one said so"
