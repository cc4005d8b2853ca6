#!/usr/bin/env bash
# The installed game as a player meets it: `cmake --install` into a
# temporary prefix, the tree moved elsewhere (it must still find its data),
# the desktop entry validated, --version, --help and a wrong option; then,
# run by an unprivileged user with a fresh HOME from another folder: the
# launcher, START, the game window, a key binding changed on the options
# screen lands in $HOME/.local/share/vendrix/keys.cfg, and the installed
# tree is left exactly as it was.
# Usage: test_installed.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
e2e_init "$1" "$2"
command -v setpriv >/dev/null || e2e_fail "setpriv is not installed (util-linux)"

# The unprivileged user reaches only what is meant for it.
chmod 711 "$E2E_TMP"
cmake --install "$E2E_BUILD_DIR" --prefix "$E2E_TMP/stage/usr" >"$E2E_TMP/install.log" ||
    e2e_fail "cmake --install failed: $(cat "$E2E_TMP/install.log")"
mkdir -p "$E2E_TMP/moved/opt"
mv "$E2E_TMP/stage/usr" "$E2E_TMP/moved/opt/vendrix"
P="$E2E_TMP/moved/opt/vendrix"
chmod -R a+rX "$E2E_TMP/moved"

for f in bin/vendrix share/vendrix/keys.dat share/vendrix/gfx share/vendrix/sound share/vendrix/music \
    share/applications/org.example.vendrix.desktop share/man/man6/vendrix.6.gz \
    share/icons/hicolor/48x48/apps/vendrix.png share/icons/hicolor/256x256/apps/vendrix.png; do
    [ -e "$P/$f" ] || e2e_fail "the install has no $f"
done
command -v desktop-file-validate >/dev/null || e2e_fail "desktop-file-validate is not installed (scripts/install-deps)"
desktop-file-validate "$P/share/applications/org.example.vendrix.desktop" || e2e_fail "the desktop entry does not validate"
e2e_log "installed and moved to $P; files in place"

# The command line: answers on stdout with status 0, a wrong option on stderr with 2.
out=$("$P/bin/vendrix" --version) || e2e_fail "--version failed"
[[ "$out" =~ ^vendrix\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || e2e_fail "--version printed \"$out\""
"$P/bin/vendrix" --help | grep -q -- "--data DIR" || e2e_fail "--help does not list --data"
rc=0
"$P/bin/vendrix" --no-such-option >"$E2E_TMP/bad.out" 2>"$E2E_TMP/bad.err" || rc=$?
[ "$rc" = 2 ] || e2e_fail "an unknown option gave status $rc, not 2"
[ ! -s "$E2E_TMP/bad.out" ] && grep -q "Usage:" "$E2E_TMP/bad.err" || e2e_fail "an unknown option's usage is not on stderr alone"
e2e_log "--version ($out), --help, a wrong option: status 2"

tree_state() { (cd "$P" && find . -printf '%p %s %m %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
before=$(tree_state)

PLAYER_HOME="$E2E_TMP/home"
mkdir -p "$PLAYER_HOME" "$E2E_TMP/elsewhere"
chown 65534:65534 "$PLAYER_HOME"
chmod 755 "$E2E_TMP/elsewhere"
# From a folder that is neither the program's nor the data's.
(cd "$E2E_TMP/elsewhere" && exec setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -u XDG_DATA_HOME HOME="$PLAYER_HOME" VENDRIX_NO_MESSAGEBOX=1 "$P/bin/vendrix") >"$E2E_TMP/vendrix.log" 2>&1 &
E2E_GAME_PID=$!
e2e_log "installed vendrix started as user 65534 ($E2E_GAME_PID)"

# The same way to the options screen as the one-player tests (sets of the
# installed data for recognising the game screen are not needed here).
E1P_WIN=$(e1p_launch_window_full)
e1p_wait_for "$E1P_WIN" inst-logo 20 e1p_is_logo >/dev/null
sleep 0.15
e2e_key space
e1p_wait_for "$E1P_WIN" inst-title 15 e1p_is_title >/dev/null
sleep 0.15
e2e_key space
e1p_wait_for "$E1P_WIN" inst-options 15 e1p_is_options >/dev/null
e2e_log "launcher, START, game window, title pages, options screen"

# "NEXT": click it, then press K (scan code 37) as the new binding.
e1p_point_into "$E1P_WIN" 417 240 657 269
e1p_press_button 1
sleep 0.3
e2e_key k
SAVED="$PLAYER_HOME/.local/share/vendrix/keys.cfg"
for ((i = 0; i < 50; i++)); do [ -s "$SAVED" ] && break; sleep 0.1; done
[ -s "$SAVED" ] || e2e_fail "no $SAVED after binding a key: $(grep -v ALSA "$E2E_TMP/vendrix.log")"
bytes=$(od -An -tu1 -v "$SAVED" | xargs)
[ "$bytes" = "0 200 0 208 0 203 0 205 0 184 0 157 0 25 0 37" ] || e2e_fail "keys.cfg holds \"$bytes\""
[ "$(stat -c %U "$SAVED")" = "$(id -nu 65534)" ] || e2e_fail "keys.cfg does not belong to the player"
e2e_log "the new binding is in $SAVED"

e1p_quit_program
[ "$before" = "$(tree_state)" ] || e2e_fail "the installed tree changed while the game ran"
if grep -v ALSA "$E2E_TMP/vendrix.log" | grep -q .; then
    e2e_fail "the program reported: $(grep -v ALSA "$E2E_TMP/vendrix.log")"
fi
e2e_log "the installed tree is unchanged"
echo "PASS"
