#!/usr/bin/env bash
# The Debian packages as a distribution would take them: built with
# dpkg-buildpackage (once), lintian (Debian 12's, default profile, pedantic
# and info tags shown) with no error and no warning, the metainfo and the
# desktop entry valid; then installed with apt-get on this machine, the game
# played by an unprivileged user from another folder through the desktop
# entry's Exec line, the same user without HOME told once that nothing is
# saved, and apt-get purge leaving /usr as it was, even when a step fails.
# Root only (apt-get); status 77 (skipped) otherwise.
# Usage: test_package.sh GAME_DIR BUILD_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib_1p.sh"
source "$(dirname "$0")/lib_installed.sh"
SRC=$(cd "$(dirname "$0")/../.." && pwd)
if [ "$(id -u)" != 0 ]; then
    echo "[e2e] installing packages needs root; skipped" >&2
    exit 77
fi
for tool in dpkg-buildpackage lintian appstreamcli desktop-file-validate setpriv; do
    command -v "$tool" >/dev/null || { echo "[e2e] FAIL: $tool is not installed (scripts/install-deps)" >&2; exit 1; }
done
for p in vendrix vendrix-data; do
    if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q installed; then
        echo "[e2e] FAIL: $p is installed already; this test would remove it" >&2
        exit 1
    fi
done
e2e_init "$1" "$2"

# ------------------------------------------------- what /usr looked like
usr_listing() { find /usr -xdev -printf '%p %y %s %m %l\n' 2>/dev/null | sort; }
STAMP="$E2E_TMP/stamp"
touch "$STAMP"
sleep 1
usr_listing >"$E2E_TMP/usr-before"
# The contents of what the desktop's triggers rebuild when packages come and
# go (icon caches, the MIME cache of the desktop entries).
trigger_sums() {
    find /usr/share/applications /usr/share/icons -xdev -type f -name '*.cache' -exec md5sum {} + 2>/dev/null | sort
}
trigger_sums >"$E2E_TMP/sums-before"
dpkg-query -W -f='${Package} ${Version}\n' | sort >"$E2E_TMP/pkgs-before"
# Whatever happens from here on, the packages go again.
package_cleanup() {
    if dpkg-query -W -f='${Status}' vendrix vendrix-data 2>/dev/null | grep -q installed; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -o DPkg::Lock::Timeout=300 -y -qq vendrix vendrix-data >"$E2E_TMP/purge.log" 2>&1 ||
            echo "[e2e] apt-get purge failed: $(cat "$E2E_TMP/purge.log")" >&2
    fi
    e2e_cleanup
}
trap package_cleanup EXIT

# ------------------------------------------------------------ the build
OUT="$E2E_BUILD_DIR/packages"
bash "$SRC/scripts/build-packages" "$OUT" "$(nproc)" >"$E2E_TMP/build.txt" 2>&1 ||
    e2e_fail "the package build failed: $(tail -n 30 "$E2E_TMP/build.txt")"
VERSION=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Version)
DEB="$OUT/vendrix_${VERSION}_$(dpkg --print-architecture).deb"
DATA_DEB="$OUT/vendrix-data_${VERSION}_all.deb"
[ -f "$DEB" ] && [ -f "$DATA_DEB" ] || e2e_fail "no packages in $OUT: $(ls "$OUT")"
e2e_log "built $(basename "$DEB") and $(basename "$DATA_DEB")"

lintian --pedantic --info "$OUT/vendrix_${VERSION}_$(dpkg --print-architecture).changes" >"$E2E_TMP/lintian.txt" 2>&1 || true
! grep -E '^[EW]: ' "$E2E_TMP/lintian.txt" || e2e_fail "lintian has errors or warnings (above)"
e2e_log "lintian: no error, no warning ($(grep -cE '^[IPX]: ' "$E2E_TMP/lintian.txt" || true) other tags)"

dpkg-deb -x "$DEB" "$E2E_TMP/deb"
dpkg-deb -x "$DATA_DEB" "$E2E_TMP/deb"
for f in usr/games/vendrix usr/games/vendrix-bot usr/share/games/vendrix/gfx/titel.tga usr/share/games/vendrix/keys.dat \
    usr/share/doc/vendrix/copyright usr/share/doc/vendrix/changelog.gz usr/share/doc/vendrix-data/copyright \
    usr/share/man/man6/vendrix.6.gz usr/share/man/man6/vendrix-bot.6.gz; do
    [ -e "$E2E_TMP/deb/$f" ] || e2e_fail "the packages hold no /$f"
done
dpkg-deb -f "$DEB" Built-Using | grep -q '^imgui (= ' || e2e_fail "Built-Using does not name imgui"
[ "$(dpkg-deb -f "$DATA_DEB" Architecture)" = all ] || e2e_fail "vendrix-data is not Architecture: all"
metainfo=$(ls "$E2E_TMP"/deb/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >"$E2E_TMP/appstream.txt" 2>&1 ||
    e2e_fail "appstreamcli: $(cat "$E2E_TMP/appstream.txt")"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
DESKTOP="$E2E_TMP/deb/usr/share/applications/$id.desktop"
[ -f "$DESKTOP" ] || e2e_fail "no desktop entry named after the metainfo's id $id"
desktop-file-validate "$DESKTOP" || e2e_fail "the desktop entry does not validate"
e2e_log "files in place; Built-Using, metainfo ($id) and desktop entry valid"

# ---------------------------------------------------- install, then play
# The packages go into the machine's own /usr: one such run at a time (the
# lock ends with this script), and apt waits for whoever else holds dpkg.
exec 9>/tmp/vendrix-package-test.lock
flock 9
DEBIAN_FRONTEND=noninteractive apt-get install -o DPkg::Lock::Timeout=300 -y -qq --no-install-recommends "$DEB" "$DATA_DEB" \
    >"$E2E_TMP/install.log" 2>&1 || e2e_fail "apt-get install failed: $(cat "$E2E_TMP/install.log")"
touch "$E2E_TMP/installed"
sleep 1
e2e_log "installed with apt-get"

# The Exec line run as a desktop would, with a player's PATH (the field
# codes a launcher fills in are dropped).
EXEC=$(sed -n 's/^Exec=//p' /usr/share/applications/"$id".desktop | sed 's/ *%[fFuUick]//g')
[ -n "$EXEC" ] || e2e_fail "the installed desktop entry has no Exec line"
chmod 711 "$E2E_TMP"
inst_play_and_save "$E2E_TMP/home" env PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games sh -c "exec $EXEC"
if grep -v ALSA "$E2E_TMP/vendrix.log" | grep -q .; then
    e2e_fail "the program reported: $(grep -v ALSA "$E2E_TMP/vendrix.log")"
fi
e2e_log "played through \"Exec=$EXEC\" as user 65534"

# No HOME: the account's home from the password database (nobody's cannot
# be made), said once, and the game goes on.
(cd "$E2E_TMP/elsewhere" && exec setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -u HOME -u XDG_DATA_HOME VENDRIX_NO_MESSAGEBOX=1 /usr/games/vendrix) >"$E2E_TMP/vendrix.log" 2>&1 &
E2E_GAME_PID=$!
e2e_wait_window 332 256 >/dev/null
nobody_home=$(getent passwd 65534 | cut -d: -f6)
[ "$(grep -c "without saving" "$E2E_TMP/vendrix.log")" = 1 ] && grep -q "\"$nobody_home/.local/share/vendrix\"" "$E2E_TMP/vendrix.log" ||
    e2e_fail "without HOME: not said once, naming $nobody_home: $(cat "$E2E_TMP/vendrix.log")"
kill -TERM "$E2E_GAME_PID"
e2e_wait_exit 10
e2e_log "without HOME: said once that nothing is saved in $nobody_home/.local/share/vendrix"

written=$(find /usr/share/games/vendrix -newer "$E2E_TMP/installed" -print -quit)
[ -z "$written" ] || e2e_fail "the game wrote into its data folder: $written"

# ------------------------------------------------------- purge: as before
DEBIAN_FRONTEND=noninteractive apt-get purge -o DPkg::Lock::Timeout=300 -y -qq vendrix vendrix-data >"$E2E_TMP/purge.log" 2>&1 ||
    e2e_fail "apt-get purge failed: $(cat "$E2E_TMP/purge.log")"
dpkg-query -W -f='${Package} ${Version}\n' | sort >"$E2E_TMP/pkgs-after"
diff "$E2E_TMP/pkgs-before" "$E2E_TMP/pkgs-after" >&2 || e2e_fail "the set of installed packages changed"
usr_listing >"$E2E_TMP/usr-after"
diff "$E2E_TMP/usr-before" "$E2E_TMP/usr-after" >&2 || e2e_fail "/usr differs after the purge (above)"
# Files whose place, kind, size and mode are as before but which were
# written meanwhile: only the triggers' caches, and those rebuilt as they were.
trigger_sums >"$E2E_TMP/sums-after"
diff "$E2E_TMP/sums-before" "$E2E_TMP/sums-after" >&2 || e2e_fail "a desktop cache under /usr differs after the purge (above)"
changed=$(find /usr -xdev -type f -newer "$STAMP" ! -name '*.cache' -print 2>/dev/null | head -n 20)
[ -z "$changed" ] || e2e_fail "files under /usr were rewritten: $changed"
e2e_log "purged; /usr as it was"
echo "PASS"
