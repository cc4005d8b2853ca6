#!/usr/bin/env bash
# "Let others watch" in a one-player game: ticked in the launcher, the game
# serves watchers on the watch port of the launcher's position. A headless
# watcher that comes while the options screen shows follows the game the
# player starts; once the player quits it, the watcher has written the very
# file the game kept and printed what --replay says of it, and when the
# program ends the watcher hears that it is over and ends with status 0.
# Usage: test_oneplayer_watch.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
e2e_init "$1" "$2"
SIM="$E2E_BUILD_DIR/vendrix-sim"
[ -x "$SIM" ] || e2e_fail "no vendrix-sim in $E2E_BUILD_DIR"

let_others_watch() {
    e2e_click "$1" 107 48  # the "Let others watch" box, under START
    sleep 0.2
    e2e_shot oneplayer-watch-launcher
}
# shellcheck disable=SC2034  # read by lib_1p.sh
E1P_LAUNCHER_CHOICES=let_others_watch

e1p_private_game
e1p_start_to_options
mkdir -p "$E2E_TMP/watched"
# The launcher's position is 47 unless moved.
"$SIM" --watch 127.0.0.1 --position 47 --watch-files "$E2E_TMP/watched" \
    >"$E2E_TMP/watch.out" 2>"$E2E_TMP/watch.err" &
WATCHER=$!
e2e_track "$WATCHER"
sleep 0.5
kill -0 "$WATCHER" 2>/dev/null || e2e_fail "the watcher could not watch: $(cat "$E2E_TMP/watch.err")"

e1p_start_game
for k in Left Left Down Right Up Down; do
    e2e_key "$k"
    sleep 0.25
done
e1p_quit_game
e1p_wait_for "$E1P_WIN" 1p-options-again 15 e1p_is_options >/dev/null
e1p_quit_program

rc=0
for ((i = 0; i < 100; i++)); do kill -0 "$WATCHER" 2>/dev/null || break; sleep 0.1; done
wait "$WATCHER" || rc=$?
e2e_untrack "$WATCHER"
[ "$rc" = 0 ] || e2e_fail "the watcher ended with $rc: $(cat "$E2E_TMP/watch.err")"
grep -q "the battle is over" "$E2E_TMP/watch.err" || e2e_fail "the watcher did not hear the end: $(cat "$E2E_TMP/watch.err")"

kept=("$E2E_GAME_DIR"/replays/*.vxr)
{ [ -f "${kept[0]}" ] && [ ${#kept[@]} = 1 ]; } || e2e_fail "the game did not keep one replay: ${kept[*]}"
cmp "${kept[0]}" "$E2E_TMP/watched/host-1.vxr" || e2e_fail "the watched game is not the kept file"
want=$("$SIM" --replay "${kept[0]}")
got=$(sed 's/,"side":"host"//' "$E2E_TMP/watch.out")
[ "$want" = "$got" ] || e2e_fail "the watcher's line differs from --replay of the kept file: $got"
e2e_log "the watched game is the kept one"
echo "PASS"
