# An installed copy played as a player meets it: an unprivileged user with a
# fresh HOME, from a folder that is neither the program's nor the data's.
# Source after lib.sh and lib_1p.sh.

# inst_start_as_player PLAYER_HOME COMMAND...: starts COMMAND as user 65534
# (HOME=PLAYER_HOME, no XDG_DATA_HOME, no trace: the test's folder is not the
# player's to write) from $E2E_TMP/elsewhere; output in
# $E2E_TMP/vendrix.log, the process in E2E_GAME_PID.
inst_start_as_player() {
    local home=$1
    shift
    mkdir -p "$home" "$E2E_TMP/elsewhere"
    chown 65534:65534 "$home"
    chmod 755 "$E2E_TMP/elsewhere"
    (cd "$E2E_TMP/elsewhere" && exec setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -u XDG_DATA_HOME -u VENDRIX_TRACE HOME="$home" VENDRIX_NO_MESSAGEBOX=1 "$@") >"$E2E_TMP/vendrix.log" 2>&1 &
    E2E_GAME_PID=$!
    e2e_log "started as user 65534 ($E2E_GAME_PID): $*"
}

# inst_play_and_save PLAYER_HOME COMMAND...: two runs of COMMAND as the
# player. First the launcher's "2 Player" host name box: a key typed there
# saves hostname.dat, which must land in PLAYER_HOME/.local/share/vendrix,
# owned by the player; the launcher is closed. Then "Window Full", START,
# the title pages and the options screen, where Escape ends the program.
inst_play_and_save() {
    local home=$1 saved="$1/.local/share/vendrix/hostname.dat" launcher i
    shift
    inst_start_as_player "$home" "$@"
    launcher=$(e2e_wait_window 332 256)
    sleep 0.5  # the dialog's first frames: a click before them is lost
    e2e_click "$launcher" 210 40  # "2 Player": the host name box opens
    sleep 0.3
    e2e_click "$launcher" 60 168  # into the box
    e2e_key End
    e2e_key x                     # every key release writes the file
    for ((i = 0; i < 50; i++)); do [ -s "$saved" ] && break; sleep 0.1; done
    [ -s "$saved" ] || e2e_fail "no $saved after typing a host name: $(grep -v ALSA "$E2E_TMP/vendrix.log")"
    [ "$(stat -c %U "$saved")" = "$(id -nu 65534)" ] || e2e_fail "hostname.dat does not belong to the player"
    e2e_log "the host name is saved in $saved"
    e2e_close_window "$launcher"
    e2e_wait_exit 10
    [ "$E2E_RC" = 0 ] || e2e_fail "closing the launcher gave status $E2E_RC"

    inst_start_as_player "$home" "$@"
    E1P_WIN=$(e1p_launch_window_full)
    e1p_wait_for "$E1P_WIN" inst-logo 20 e1p_is_logo >/dev/null
    sleep 0.15
    e2e_key space
    e1p_wait_for "$E1P_WIN" inst-title 15 e1p_is_title >/dev/null
    sleep 0.15
    e2e_key space
    e1p_wait_for "$E1P_WIN" inst-options 15 e1p_is_options >/dev/null
    e2e_log "launcher, START, game window, title pages, options screen"
    e1p_quit_program
}
