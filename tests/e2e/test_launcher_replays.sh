#!/usr/bin/env bash
# The launcher's Replays as a player has them: the kept games listed, the
# newest chosen with its numbers and charts (worked out from the replay in
# the background), then Progress with the kept games of that mode charted
# over time; screenshots of both views.
# Usage: test_launcher_replays.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_extra.sh"
e2e_init "$1" "$2"
ex_fresh_folder replays

# Real recorded games under the names the program gives them; the program
# folder is writable, so it is the save folder.
corpus="$(cd "$(dirname "$0")/../.." && pwd)/fuzz/corpus/replay"
mkdir -p "$E2E_GAME_DIR/replays"
cp "$corpus/battle_host_lost.vxr" "$E2E_GAME_DIR/replays/20261218-100000-battle-modea-0001656.vxr"
cp "$corpus/solo_mode_a_cut.vxr" "$E2E_GAME_DIR/replays/20261218-101000-modea-0000000.vxr"
cp "$corpus/solo_mode_c_level5_lines.vxr" "$E2E_GAME_DIR/replays/20261218-102000-modec-0004247.vxr"
cp "$corpus/solo_mode_c_level5_lines.vxr" "$E2E_GAME_DIR/replays/20261218-103000-modec-0004247.vxr"

e2e_start_game
launcher=$(e2e_wait_window 332 256)
read -r ox oy < <(e2e_window_origin "$launcher")
shot() { import -window root -crop "332x256+$ox+$oy" +repage "$E2E_SHOTS/$1.png"; }

e2e_click "$launcher" 125 74  # Replays
sleep 2                       # the newest game (mode C) is played again for its numbers
shot launcher-replay-details
e2e_click "$launcher" 286 13  # Progress
sleep 1
shot launcher-replay-progress

# The details and the charts are there: the views differ, and the first
# chart of each has its line drawn (bright pixels inside the plot, right
# of its value scale).
changed=$(compare -metric AE "$E2E_SHOTS/launcher-replay-details.png" "$E2E_SHOTS/launcher-replay-progress.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 1000 ] || e2e_fail "Progress looks like the list ($changed pixels differ)"
bright() { convert "$1" -crop "$2" +repage -colorspace Gray -threshold 25% -format '%[fx:mean*w*h]' info:; }
for view in details:70x40+34+166 progress:270x22+40+80; do
    n=$(bright "$E2E_SHOTS/launcher-replay-${view%%:*}.png" "${view#*:}")
    awk -v n="$n" 'BEGIN { exit !(n > 40) }' || e2e_fail "no chart line in the ${view%%:*} view ($n bright pixels)"
done

e2e_click "$launcher" 286 239  # Close
sleep 0.3
e2e_close_window "$launcher"
e2e_wait_exit 15

# No replays at all: the list says what to do, in words across it.
rm -rf "$E2E_GAME_DIR/replays"
e2e_start_game
launcher=$(e2e_wait_window 332 256)
read -r ox oy < <(e2e_window_origin "$launcher")
e2e_click "$launcher" 125 74  # Replays
sleep 1
shot launcher-replay-empty
n=$(bright "$E2E_SHOTS/launcher-replay-empty.png" 300x40+14+28)
awk -v n="$n" 'BEGIN { exit !(n > 300) }' || e2e_fail "the empty list says nothing ($n bright pixels)"
e2e_close_window "$launcher"
e2e_wait_exit 15
echo "PASS"
