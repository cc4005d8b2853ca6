#!/usr/bin/env bash
# The installed game as a player meets it: `make install` of the build (no
# rebuild, no package installer, stripped programs) into a
# temporary prefix, the tree moved elsewhere (it must still find its data),
# the desktop entry validated, --version, --help and a wrong option; then,
# run by an unprivileged user with a fresh HOME from another folder: a host
# name typed in the launcher lands in $HOME/.local/share/vendrix, then the
# launcher, START, the game window, the title pages and the options screen,
# and the installed tree is left exactly as it was.
# Usage: test_installed.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
source "$(dirname "$0")/lib_installed.sh"
e2e_init "$1" "$2"
command -v setpriv >/dev/null || e2e_fail "setpriv is not installed (util-linux)"

# The unprivileged user reaches only what is meant for it.
chmod 711 "$E2E_TMP"
# `make install` of the build there is: no package installer, no rebuild.
make -C "$(dirname "$0")/../.." install BUILD="$E2E_BUILD_DIR" PREFIX="$E2E_TMP/stage/usr" >"$E2E_TMP/install.log" 2>&1 ||
    e2e_fail "make install failed: $(cat "$E2E_TMP/install.log")"
! grep -qE "install-deps|apt-get|Building CXX|Linking" "$E2E_TMP/install.log" ||
    e2e_fail "make install ran the package installer or built: $(cat "$E2E_TMP/install.log")"

# The manual page names the data folder of the prefix installed into, not
# the one the build was configured with.
zcat "$E2E_TMP/stage/usr/share/man/man6/vendrix.6.gz" | grep -qx "\.I $E2E_TMP/stage/usr/share/vendrix" ||
    e2e_fail "vendrix(6) does not name $E2E_TMP/stage/usr/share/vendrix: $(zcat "$E2E_TMP/stage/usr/share/man/man6/vendrix.6.gz" | grep -A1 '^\.TP' | grep share)"
for prog in vendrix vendrix-bot; do
    ! readelf -S "$E2E_TMP/stage/usr/bin/$prog" | grep -qE '\.symtab|\.debug_info' || e2e_fail "bin/$prog is not stripped"
done
mkdir -p "$E2E_TMP/moved/opt"
mv "$E2E_TMP/stage/usr" "$E2E_TMP/moved/opt/vendrix"
P="$E2E_TMP/moved/opt/vendrix"
chmod -R a+rX "$E2E_TMP/moved"

for f in bin/vendrix share/vendrix/keys.dat share/vendrix/gfx share/vendrix/sound share/vendrix/music \
    share/applications/org.example.vendrix.desktop share/man/man6/vendrix.6.gz share/man/man6/vendrix-bot.6.gz share/doc/vendrix/LICENSE \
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

inst_play_and_save "$E2E_TMP/home" "$P/bin/vendrix"
[ "$before" = "$(tree_state)" ] || e2e_fail "the installed tree changed while the game ran"
if grep -v ALSA "$E2E_TMP/vendrix.log" | grep -q .; then
    e2e_fail "the program reported: $(grep -v ALSA "$E2E_TMP/vendrix.log")"
fi
e2e_log "the installed tree is unchanged"
echo "PASS"
