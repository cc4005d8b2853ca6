#!/usr/bin/env bash
# Every damaged or missing file the program may meet, every bad environment
# (no display, a data folder without the game's files, nowhere to save), and
# a battle whose other side vanishes, tried against the real program in a
# real window. Each case runs in a copy of the game folder with one fault,
# drives the program as far as the fault matters, and checks the report (a
# line on stderr that names the file or the cause) and what comes after: the
# program goes on, stays on the options screen, or ends.
# Usage: test_failures.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_extra.sh"
e2e_init "$1" "$2"

# ------------------------------------------------------------------ faults
# Each runs inside the case's game folder, in the case's own shell: it may
# set the program's arguments (EX_ARGS), its environment, or the folder it
# is started from (E2E_GAME_DIR).
no_keys_dat() { rm keys.dat; }
keys_dat_without_joypad() { sed -i '/^JOYPAD/d' keys.dat; }
keys_dat_bad_number() { sed -i '1s/.*/one/' keys.dat; }
short_keys_cfg() { printf '\000\310\000\320\000' >keys.cfg; }
# Sixteen bytes once drawn at random: codes of joysticks that cannot exist.
random_keys_cfg() { printf '\216\037\123\240\007\322\351\101\074\220\021\053\360\146\232\005' >keys.cfg; }
no_gfx() { rm -r gfx; }
short_hiscores() { printf 'AB' >hiscores.dat; }
hostname_unwritable() { mkdir hostname.dat; }  # even root cannot write a folder as a file
garbage_title_picture() { head -c 3000 /dev/urandom >gfx/titel.tga; }
colour_mapped_title_picture() { printf '\000\001' | dd of=gfx/titel.tga bs=1 conv=notrunc status=none; }
no_options_picture() { rm gfx/mouse.tga; }
cut_options_picture() { truncate -s 3000 gfx/mouse.tga; }
every_set_config_bad() { sed -i '1s/.*/red/' gfx/*/config.txt; }
every_set_config_short() { for c in gfx/*/config.txt; do head -n 5 "$c" >"$c.cut" && mv "$c.cut" "$c"; done; }
every_set_tile_unreadable() { for d in gfx/*/; do head -c 100 /dev/urandom >"$d/tile01_1.tga"; done; }
data_folder_empty() { mkdir empty && EX_ARGS=(--data "$PWD/empty"); }
data_folder_a_file() { echo x >plain && EX_ARGS=(--data "$PWD/plain"); }
data_folder_missing() { EX_ARGS=(--data "$PWD/nowhere"); }
no_display() { unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; }
# A screen the X server does not have: SDL would fall back to drawing nowhere.
display_unreachable() { export DISPLAY="${DISPLAY%.*}.9"; }
# An installed copy whose player has no home to save in (a file where the
# home should be: not even root can make a folder there).
no_save_folder() {
    mkdir -p inst/bin inst/share/vendrix
    mv gfx sound music keys.dat inst/share/vendrix/
    mv vendrix inst/bin/
    find inst/share -exec touch -h -d 2000-01-01 {} +
    E2E_GAME_DIR=$PWD/inst/bin
    unset XDG_DATA_HOME
    export HOME=/dev/null
}

# ------------------------------------------------------------- how far to go
drive_start() { :; }  # the report comes before any window
drive_launcher() { e2e_wait_window 332 256 >/dev/null; }
drive_title() { EX_WIN=$(ex_to_title); sleep 1; }
# The options screen's own pictures: the report comes as it is entered.
drive_options() {
    EX_WIN=$(ex_to_title)
    xdotool keydown space
    ex_output_within "$pattern" 25 || true
    xdotool keyup space
}
# START on the options screen, once more if nothing came of it.
drive_game() {
    EX_WIN=$(ex_to_title)
    ex_title_to_options "$EX_WIN"
    local i
    for i in 1 2; do
        ex_options_start "$EX_WIN"
        ex_output_within "$pattern" 5 && return 0
    done
    return 0  # the wait for the report says what is missing
}
drive_hostname() {
    local launcher
    launcher=$(e2e_wait_window 332 256)
    e2e_click "$launcher" 210 40  # "2 Player": the host name box opens
    e2e_click "$launcher" 60 168  # into the box
    e2e_key x                     # every key release writes the file
    sleep 0.5
}

# ------------------------------------------------------------ what follows
# The program keeps running (and still ends cleanly on SIGTERM).
then_goes_on() {
    sleep 0.5
    ex_running || e2e_fail "$CASE: the program ended after the report: $(cat "$E2E_TMP/vendrix.log")"
    kill -TERM "$E2E_GAME_PID"
    e2e_wait_exit 10
    [ "$E2E_RC" = 0 ] || e2e_fail "$CASE: exit status $E2E_RC after SIGTERM"
}
# Refused at the start, before any window: status 1 at once.
then_ends_with_1() {
    e2e_wait_exit 5
    [ "$E2E_RC" = 1 ] || e2e_fail "$CASE: exit status $E2E_RC, not 1: $(cat "$E2E_TMP/vendrix.log")"
}
# Said once, and the game plays on; the installed data stays as it was.
then_goes_on_unsaved() {
    [ "$(grep -c "without saving" "$E2E_TMP/vendrix.log")" = 1 ] || e2e_fail "$CASE: not said once: $(cat "$E2E_TMP/vendrix.log")"
    then_goes_on
    [ -z "$(find "$E2E_GAME_DIR/../share/vendrix" -newermt 2001-01-01 -print -quit)" ] ||
        e2e_fail "$CASE: something was written into the installed data folder"
}
# No game started: the options screen is still up, so Escape there quits
# (in a game it would only pause or leave the game).
then_stays_on_options() {
    sleep 1
    ex_wait_pointer "$EX_WIN" 3
    e2e_key Escape
    e2e_wait_exit 10
    [ "$E2E_RC" = 0 ] || e2e_fail "$CASE: exit status $E2E_RC after Escape on the options screen"
}

#     case                        ; how far ; report (stderr, extended regex)            ; then
CASES=(
    "no_keys_dat                 ; title   ; keys\.dat                                   ; goes_on"
    "keys_dat_without_joypad     ; launcher; keys\.dat.*JOYPAD|JOYPAD.*keys\.dat         ; goes_on"
    "keys_dat_bad_number         ; launcher; keys\.dat.*not a number                     ; goes_on"
    "short_keys_cfg              ; title   ; keys\.cfg                                   ; goes_on"
    "random_keys_cfg             ; title   ; keys\.cfg\" is damaged.*default keys         ; goes_on"
    "no_gfx                      ; start   ; /gfx\" is missing                           ; ends_with_1"
    "short_hiscores              ; game    ; hiscores\.dat                               ; goes_on"
    "hostname_unwritable         ; hostname; Cannot write.*hostname\.dat                 ; goes_on"
    "garbage_title_picture       ; start   ; titel\.tga\" does not load                   ; ends_with_1"
    "colour_mapped_title_picture ; start   ; titel\.tga\" does not load \(Color-mapped    ; ends_with_1"
    "no_options_picture          ; start   ; gfx/mouse\.tga\" is missing                 ; ends_with_1"
    "cut_options_picture         ; start   ; gfx/mouse\.tga\" does not load              ; ends_with_1"
    "every_set_config_bad        ; game    ; config\.txt.*red                            ; stays_on_options"
    "every_set_config_short      ; game    ; config\.txt.*ends                           ; stays_on_options"
    "every_set_tile_unreadable   ; game    ; tile01_1\.tga                               ; stays_on_options"
    "data_folder_empty           ; start   ; empty/gfx\" is missing.*--data              ; ends_with_1"
    "data_folder_a_file          ; start   ; plain\" is not a folder                     ; ends_with_1"
    "data_folder_missing         ; start   ; nowhere\" does not exist                    ; ends_with_1"
    "no_display                  ; start   ; neither DISPLAY nor WAYLAND_DISPLAY          ; ends_with_1"
    "display_unreachable         ; start   ; no desktop could be reached                  ; ends_with_1"
    "no_save_folder              ; launcher; without saving                               ; goes_on_unsaved"
)

only=${FAILURE_CASES:-}  # a space-separated list to run only some

run_case() {
    # The subshell's own programs end with it; Xvfb belongs to the whole run.
    trap 'e2e_kill -KILL ${E2E_PIDS:-} ${E2E_GAME_PID:-}; true' EXIT
    ex_fresh_folder "$CASE"
    EX_ARGS=()
    pushd "$E2E_GAME_DIR" >/dev/null
    "$CASE"
    popd >/dev/null
    e2e_start_game "${EX_ARGS[@]}"
    "drive_$how"
    ex_wait_output "$pattern" 10
    "then_$after"
    e2e_log "$CASE: reported ($(grep -m1 -E -- "$pattern" "$E2E_TMP/vendrix.log")), $after"
}
for row in "${CASES[@]}"; do
    IFS=';' read -r CASE how pattern after <<<"$row"
    CASE=$(ex_trim "$CASE") how=$(ex_trim "$how") pattern=$(ex_trim "$pattern") after=$(ex_trim "$after")
    [ -z "$only" ] || [[ " $only " == *" $CASE "* ]] || continue
    # A case runs in a subshell, so that a failure ends only that attempt;
    # one more attempt tells a fault of the program (it fails again) from a
    # window that a loaded machine did not show in time.
    if ! (run_case); then
        e2e_log "$CASE: failed once, trying again"
        (run_case) || e2e_fail "$CASE failed twice"
    fi
done

# ------------------------------------------- a battle that loses its peer
# Two programs host and join on this machine; once both games run, the host
# is killed. The joiner must end at once, saying why.
battle_connection_lost() {
    CASE=battle_connection_lost
    ex_fresh_folder host
    e2e_start_game
    local host_pid=$E2E_GAME_PID host_log="$E2E_TMP/host.log" launcher joiner=""
    e2e_track "$host_pid"
    launcher=$(e2e_wait_window 332 256)
    sleep 0.5  # the dialog's first frames: a click before them is lost
    e2e_click "$launcher" 210 40   # "2 Player"
    sleep 0.3
    e2e_click "$launcher" 246 181  # Host
    [ -z "${EX_DEBUG:-}" ] || e2e_shot battle-host
    mv "$E2E_TMP/vendrix.log" "$host_log"

    ex_fresh_folder join
    e2e_start_game
    local id i try games=0
    for ((i = 0; i < 100; i++)); do
        [ -z "$joiner" ] || break
        for id in $(xdotool search --onlyvisible --name '^Vendrix$' 2>/dev/null || true); do
            [ "$id" != "$launcher" ] && joiner=$id
        done
        sleep 0.1
    done
    [ -n "$joiner" ] || e2e_fail "$CASE: no launcher window for the joiner"
    sleep 0.5
    e2e_click "$joiner" 210 40
    sleep 0.3
    e2e_click "$joiner" 60 168
    # Select what the box holds ("Enter Name"), as the battle test does,
    # then type the host's name over it (typed text is queued).
    xdotool keydown ctrl keydown a
    sleep 0.1
    xdotool keyup a keyup ctrl
    xdotool type --delay 60 localhost
    [ -z "${EX_DEBUG:-}" ] || e2e_shot battle-join
    # A join that finds nobody fails after 40 polls and may be tried again.
    for ((try = 0; try < 3 && games < 2; try++)); do
        e2e_click "$joiner" 76 198  # Join
        for ((i = 0; i < 60 && games < 2; i++)); do
            games=0
            for id in $(xdotool search --onlyvisible --name '^Vendrix$' 2>/dev/null || true); do
                local WIDTH=0 HEIGHT=0 X=0 Y=0 SCREEN=0 WINDOW=0
                eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null || true)"
                [ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] && games=$((games + 1))
            done
            sleep 0.1
        done
    done
    [ "$games" = 2 ] || e2e_fail "$CASE: the two programs did not both start a game; joiner: $(cat "$E2E_TMP/vendrix.log"), host: $(cat "$host_log")"
    sleep 1
    kill -KILL "$host_pid"
    wait "$host_pid" 2>/dev/null || true
    e2e_wait_exit 5
    grep -qi "connection" "$E2E_TMP/vendrix.log" ||
        e2e_fail "$CASE: the joiner ended without saying why: $(cat "$E2E_TMP/vendrix.log")"
    e2e_log "$CASE: the joiner ended with status $E2E_RC: $(grep -m1 -i connection "$E2E_TMP/vendrix.log")"
}
if [ -z "$only" ] || [[ " $only " == *" battle_connection_lost "* ]]; then
    if ! (battle_connection_lost); then
        e2e_log "battle_connection_lost: failed once, trying again"
        (e2e_new_ports again && battle_connection_lost) || e2e_fail "battle_connection_lost failed twice"
    fi
fi
echo "PASS"
